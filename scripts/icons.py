"""The program's icon in the sizes a Linux desktop asks for, drawn from the one design of MAINICON
(src/app/resources/mainicon.png, 32 x 32 pixels in 16 colours, the image the program embeds).

    python3 scripts/icons.py write   # writes mainicon.svg and the other PNGs from mainicon.png
    python3 scripts/icons.py check   # fails when any of them no longer follows mainicon.png

The SVG draws every pixel of the design as a square of one unit, joined into runs along each row.
The PNGs are that SVG rendered at each size with area averaging, which this script does itself
(the SVG holds only opaque, unit-aligned rectangles), so the result is the same on every machine.
The 32 x 32 size is mainicon.png itself.
"""

import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib
from fractions import Fraction

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "app",
                         "resources")
SVG = os.path.join(RESOURCES, "icons", "mainicon.svg")
SIZES = (16, 32, 48, 64, 128, 256)
SVG_NAMESPACE = "http://www.w3.org/2000/svg"


def png_path(size):
    if size == 32:
        return os.path.join(RESOURCES, "mainicon.png")
    return os.path.join(RESOURCES, "icons", "mainicon-%d.png" % size)


def read_design():
    """MAINICON's pixels as rows of (red, green, blue)."""
    return read_png(png_path(32))


def svg_text(pixels):
    height, width = len(pixels), len(pixels[0])
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Written by scripts/icons.py from mainicon.png: one unit for each pixel. -->',
             '<svg xmlns="%s" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (SVG_NAMESPACE, width, height, width, height)]
    for y, row in enumerate(pixels):
        x = 0
        while x < width:
            end = x
            while end < width and row[end] == row[x]:
                end += 1
            lines.append('  <rect x="%d" y="%d" width="%d" height="1" fill="#%02X%02X%02X"/>'
                         % ((x, y, end - x) + row[x]))
            x = end
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def read_svg(text):
    """The SVG painted onto its unit grid, in document order. Anything but opaque unit-aligned
    rectangles is refused, since the renderer below would not draw it right."""
    root = ElementTree.fromstring(text)
    if root.tag != "{%s}svg" % SVG_NAMESPACE:
        raise SystemExit("not an SVG document")
    left, top, width, height = (int(value) for value in root.get("viewBox").split())
    if (left, top) != (0, 0):
        raise SystemExit("the viewBox must start at 0 0")
    grid = [[None] * width for _ in range(height)]
    for element in root:
        if element.tag != "{%s}rect" % SVG_NAMESPACE:
            raise SystemExit("only rectangles are drawn: found %s" % element.tag)
        x, y, w, h = (int(element.get(name)) for name in ("x", "y", "width", "height"))
        fill = element.get("fill")
        if set(element.keys()) != {"x", "y", "width", "height", "fill"} or \
                not re.fullmatch(r"#[0-9A-Fa-f]{6}", fill):
            raise SystemExit("a rectangle with more than a position, a size and a fill colour")
        colour = tuple(int(fill[index:index + 2], 16) for index in (1, 3, 5))
        for row in range(y, y + h):
            for column in range(x, x + w):
                grid[row][column] = colour
    if any(colour is None for row in grid for colour in row):
        raise SystemExit("the SVG leaves part of its area unpainted")
    return grid


def render(grid, size):
    """Each output pixel is the area-weighted mean of the grid cells it covers."""
    cells = len(grid)
    step = Fraction(cells, size)
    spans = []
    for index in range(size):
        start, end = index * step, (index + 1) * step
        last = min(cells, -(-end.numerator // end.denominator))
        spans.append([(cell, min(end, cell + 1) - max(start, cell))
                      for cell in range(int(start), last) if min(end, cell + 1) > max(start, cell)])
    image = []
    for y in range(size):
        row = []
        for x in range(size):
            total = [Fraction(0)] * 3
            for cell_y, weight_y in spans[y]:
                for cell_x, weight_x in spans[x]:
                    for channel in range(3):
                        total[channel] += grid[cell_y][cell_x][channel] * weight_y * weight_x
            area = step * step
            row.append(tuple(int(value / area + Fraction(1, 2)) for value in total))
        image.append(row)
    return image


def png_bytes(image):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(channel for pixel in row for channel in pixel) for row in image)
    header = struct.pack(">IIBBBBB", len(image[0]), len(image), 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def read_png(path):
    """The pixels of an 8-bit RGB, RGBA or palette PNG without interlacing, as (red, green, blue)
    rows; None when a pixel is not opaque."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("%s: not a PNG" % path)
    position, compressed, palette = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour_type not in (2, 3, 6) or interlace:
                raise SystemExit("%s: only 8-bit RGB, RGBA or palette without interlacing is read"
                                 % path)
        elif kind == b"PLTE":
            palette = [tuple(body[index:index + 3]) for index in range(0, len(body), 3)]
        elif kind == b"tRNS":
            return None
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    channels = {2: 3, 3: 1, 6: 4}[colour_type]
    raw, stride, rows, previous = zlib.decompress(compressed), width * channels, [], None
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, scan = line[0], bytearray(line[1:])
        above = previous or bytearray(stride)
        for index in range(stride):
            left = scan[index - channels] if index >= channels else 0
            up, corner = above[index], above[index - channels] if index >= channels else 0
            if kind == 1:
                scan[index] = (scan[index] + left) & 0xFF
            elif kind == 2:
                scan[index] = (scan[index] + up) & 0xFF
            elif kind == 3:
                scan[index] = (scan[index] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                              (abs(guess - corner), 2, corner))[2]
                scan[index] = (scan[index] + nearest) & 0xFF
        previous = scan
        if palette is not None:
            pixels = [palette[index] for index in scan]
        else:
            pixels = [tuple(scan[x * channels:(x + 1) * channels]) for x in range(width)]
        if channels == 4 and any(pixel[3] != 255 for pixel in pixels):
            return None
        rows.append([pixel[:3] for pixel in pixels])
    return rows


def write():
    pixels = read_design()
    os.makedirs(os.path.dirname(SVG), exist_ok=True)
    with open(SVG, "w") as svg:
        svg.write(svg_text(pixels))
    grid = read_svg(svg_text(pixels))
    for size in SIZES:
        if size == 32:
            continue  # mainicon.png stays as it is; check() compares it
        with open(png_path(size), "wb") as png:
            png.write(png_bytes(render(grid, size)))


def check():
    failures = []
    pixels = read_design()
    with open(SVG) as svg:
        grid = read_svg(svg.read())
    if grid != pixels:
        failures.append("mainicon.svg does not draw the pixels of mainicon.png")
    for size in SIZES:
        stored = read_png(png_path(size))
        if stored is None or len(stored) != size or len(stored[0]) != size:
            failures.append("%s is not an opaque %d x %d image" % (png_path(size), size, size))
        elif stored != render(grid, size):
            failures.append("%s is not mainicon.svg rendered at %d x %d" % (png_path(size), size,
                                                                            size))
        else:
            print("ok: %d x %d" % (size, size))
    if failures:
        raise SystemExit("\n".join(failures) + "\nRun: python3 scripts/icons.py write")


if __name__ == "__main__":
    {"write": write, "check": check}[sys.argv[1] if len(sys.argv) > 1 else "check"]()
