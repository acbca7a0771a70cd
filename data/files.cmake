# The files the game reads from data/ at run time, made by
# scripts/make-assets: the window icon and the three sounds.
set(GLIDONAUT_DATA_FILES icon.bmp collect.ogg jump.ogg jump2.ogg)
