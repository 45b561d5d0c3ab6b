"""The program's icon in the sizes a desktop's icon theme asks for, drawn as vector pictures of
the motif of MAINICON. MAINICON (src/app/resources/mainicon.png, 32 x 32 pixels in 16 colours) is
the image the program embeds, through a Qt resource, for its windows and its task-bar button; this
script leaves it as it is.

    python3 scripts/icons.py write   # renders the PNGs from the SVGs (rsvg-convert, librsvg2-bin)
    python3 scripts/icons.py check   # fails when a PNG no longer is the rendering of its SVG

resources/icons/mainicon.svg draws the motif for 32 pixels and more and is the scalable icon; its
straight lines lie on whole thirty-seconds, so they are sharp at 32, 64, 128 and 256.
mainicon-16.svg and mainicon-24.svg are the small variant, simplified and drawn on the pixels of
their size. Rendering needs rsvg-convert only here, not to build: the PNGs are kept with the
sources, each recording the SHA-256 of the SVG it was rendered from, so that check notices an SVG
changed without its PNG even where rsvg-convert is missing; where it is installed, check renders
every size again and compares the pixels.
"""

import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "app", "resources",
                     "icons")
SIZES = (16, 24, 32, 48, 64, 128, 256)
SOURCE_KEY = b"Source"


def svg_name(size):
    return "mainicon-%d.svg" % size if size in (16, 24) else "mainicon.svg"


def png_path(size):
    return os.path.join(ICONS, "mainicon-%d.png" % size)


def source_record(size):
    """The SVG's name and the SHA-256 of its text, as the PNG rendered from it records them."""
    with open(os.path.join(ICONS, svg_name(size)), "rb") as svg:
        return "%s sha256 %s" % (svg_name(size), hashlib.sha256(svg.read()).hexdigest())


def rendered(size):
    """The SVG of this size rendered by rsvg-convert, as rows of (red, green, blue)."""
    with tempfile.TemporaryDirectory() as folder:
        output = os.path.join(folder, "icon.png")
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", output,
                        os.path.join(ICONS, svg_name(size))], check=True)
        image = read_png(output)
    if image is None:
        raise SystemExit("%s renders with transparent pixels at %d" % (svg_name(size), size))
    return image


def png_bytes(image, source):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + bytes(channel for pixel in row for channel in pixel) for row in image)
    header = struct.pack(">IIBBBBB", len(image[0]), len(image), 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"tEXt", SOURCE_KEY + b"\x00" + source.encode())
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def read_png_text(path):
    """The keywords and texts of a PNG's tEXt chunks."""
    with open(path, "rb") as png:
        data = png.read()
    position, texts = 8, {}
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        if kind == b"tEXt":
            keyword, _, text = data[position + 8:position + 8 + length].partition(b"\x00")
            texts[keyword] = text
        position += 12 + length
    return texts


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
    if shutil.which("rsvg-convert") is None:
        raise SystemExit("rsvg-convert is missing: apt-get install librsvg2-bin")
    for size in SIZES:
        with open(png_path(size), "wb") as png:
            png.write(png_bytes(rendered(size), source_record(size)))


def check():
    failures = []
    renderer = shutil.which("rsvg-convert")
    for size in SIZES:
        stored = read_png(png_path(size))
        if stored is None or len(stored) != size or len(stored[0]) != size:
            failures.append("%s is not an opaque %d x %d image" % (png_path(size), size, size))
        elif read_png_text(png_path(size)).get(SOURCE_KEY) != source_record(size).encode():
            failures.append("%s was not rendered from %s as it is now"
                            % (png_path(size), svg_name(size)))
        elif renderer is not None and stored != rendered(size):
            failures.append("%s is not %s rendered at %d x %d" % (png_path(size), svg_name(size),
                                                                  size, size))
        else:
            print("ok: %d x %d from %s" % (size, size, svg_name(size)))
    if renderer is None:
        print("rsvg-convert is missing: the PNGs were checked against their sources' digests only")
    if failures:
        raise SystemExit("\n".join(failures) + "\nRun: python3 scripts/icons.py write")


if __name__ == "__main__":
    {"write": write, "check": check}[sys.argv[1] if len(sys.argv) > 1 else "check"]()
