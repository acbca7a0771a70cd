# test targets of this area
