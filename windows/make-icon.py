#!/usr/bin/env python3
"""Packs the desktop icons into one Windows icon file for the exe's
resources, so that Explorer, the taskbar and Alt+Tab show the game at any
size they ask for.

    make-icon.py OUTPUT.ico ICON.png...

Each PNG becomes one image of the icon, stored as it is: Windows reads
PNG-compressed icon images since Vista. The images are ordered by size.
"""

import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, path):
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        sys.exit(f"make-icon: {path} is not a PNG image")
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    if width != height or not 1 <= width <= 256:
        sys.exit(f"make-icon: {path} is {width} x {height}; icon images are square, at most 256")
    if depth != 8 or colour != 6:
        sys.exit(f"make-icon: {path} is not 8-bit RGBA")
    return width


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make-icon.py OUTPUT.ico ICON.png...")
    images = []
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            data = f.read()
        images.append((png_size(data, path), data))
    images.sort(key=lambda image: image[0])

    # The header, one directory entry for each image, then the images. A
    # width or height of 256 is written as 0.
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = len(out) + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
