#!/usr/bin/env python3
"""Writes res/vierro.ico: the program's icon group, five 256-colour images (32, 16, 48, 64
and 128 pixels, in that order), each drawn at its own size. The design: four panes in a
dark frame, the lower right one lit, with a white play mark across the middle. Run it
again after changing the design."""
import struct
import sys

PALETTE = [
    (0, 0, 0),        # 0 transparent (masked)
    (34, 38, 46),     # 1 frame
    (220, 70, 60),    # 2 pane: red
    (60, 170, 90),    # 3 pane: green
    (60, 110, 210),   # 4 pane: blue
    (240, 190, 50),   # 5 pane: amber
    (255, 255, 255),  # 6 play mark
]


def draw(size):
    pixels = [[1] * size for _ in range(size)]
    border = max(1, size // 16)
    gap = max(1, size // 16)
    half = (size - 2 * border - gap) // 2
    colours = [2, 3, 4, 5]
    for row in range(2):
        for col in range(2):
            x0 = border + col * (half + gap)
            y0 = border + row * (half + gap)
            for y in range(y0, y0 + half):
                for x in range(x0, x0 + half):
                    pixels[y][x] = colours[row * 2 + col]
    # A play triangle centred on the icon.
    cx, cy = size / 2, size / 2
    h = size * 0.42
    for y in range(size):
        for x in range(size):
            dx = x + 0.5 - (cx - h * 0.35)
            dy = abs(y + 0.5 - cy)
            if 0 <= dx <= h * 0.8 and dy <= (h * 0.8 - dx) * 0.62:
                pixels[y][x] = 6
    # Rounded corners: the corner pixels are transparent.
    for (x, y) in [(0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)]:
        pixels[y][x] = 0
    return pixels


def image(size):
    pixels = draw(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    palette += b'\0' * (1024 - len(palette))
    stride = (size + 3) // 4 * 4
    xor = b''
    for y in reversed(range(size)):
        row = bytes(pixels[y]) + b'\0' * (stride - size)
        xor += row
    mask_stride = ((size + 31) // 32) * 4
    mask = b''
    for y in reversed(range(size)):
        bits = bytearray(mask_stride)
        for x in range(size):
            if pixels[y][x] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + palette + xor + mask


def main(path):
    sizes = [32, 16, 48, 64, 128]
    images = [image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 8, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'res/vierro.ico')
