#!/usr/bin/env python3
"""Draws the program's picture (picture.bmp, 88 x 96, 24-bit) and icon
(vantrel.ico, 32 x 32, 16 colours): a sheet of paper entering a slot and
leaving it as strips. Run it from this folder; the output is byte-for-byte
the same on every run."""
import struct

# The 16 colours of the icon (the standard VGA palette), as (r, g, b).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DARK_RED, GREY, DARK_GREY, RED, WHITE, SILVER = 0, 1, 7, 8, 9, 15, 7


def draw(width, height, scale):
    """The motif on a width x height grid of palette indices; scale = pixels per unit."""
    px = [[None] * width for _ in range(height)]  # None: background

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(width, x1)):
                px[y][x] = colour

    s = scale
    cx = width // 2
    sheet_w = 18 * s
    left = cx - sheet_w // 2
    # The sheet above the slot, with its lines of text.
    rect(left, 2 * s, left + sheet_w, 14 * s, WHITE)
    rect(left, 2 * s, left + sheet_w, 2 * s + 1, DARK_GREY)
    rect(left, 2 * s, left + 1, 14 * s, DARK_GREY)
    rect(left + sheet_w - 1, 2 * s, left + sheet_w, 14 * s, DARK_GREY)
    for row in range(5 * s, 13 * s, 2 * s):
        rect(left + 3 * s, row, left + sheet_w - 3 * s, row + max(1, s // 2), BLACK)
    # The shredder's body and its slot.
    rect(cx - 13 * s, 14 * s, cx + 13 * s, 20 * s, DARK_GREY)
    rect(cx - 13 * s, 14 * s, cx + 13 * s, 14 * s + 1, BLACK)
    rect(cx - 11 * s, 16 * s, cx + 11 * s, 17 * s, BLACK)
    rect(cx + 9 * s, 18 * s, cx + 11 * s, 19 * s, RED)
    # The strips below, of uneven length.
    lengths = [9, 7, 10, 8, 10, 6]
    strip_w = sheet_w // len(lengths)
    for i, n in enumerate(lengths):
        x = left + i * strip_w
        rect(x + 1, 20 * s, x + strip_w - 1, (20 + n) * s, WHITE)
        rect(x + 1, 20 * s, x + 2, (20 + n) * s, DARK_GREY)
    return px


def write_bitmap(path):
    width, height = 88, 96
    px = draw(width, height, 3)
    background = (239, 239, 239)
    row_size = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(width):
            r, g, b = background if px[y][x] is None else PALETTE[px[y][x]]
            row += bytes((b, g, r))
        pixels += row + b"\0" * (row_size - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)))
        f.write(header + pixels)


def write_icon(path):
    size = 32
    px = draw(size, size, 1)
    xor = bytearray()
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(0, size, 2):
            a = px[y][x] or 0
            b = px[y][x + 1] or 0
            xor.append((a << 4) | b)
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if px[y][x] is None else 0)
        mask += struct.pack(">I", bits)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + xor + mask
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22))
        f.write(image)


if __name__ == "__main__":
    write_bitmap("picture.bmp")
    write_icon("vantrel.ico")
