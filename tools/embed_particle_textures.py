#!/usr/bin/env python3
"""Draws the two particle textures that effects carry in code, and writes them into their sources.

Each picture is encoded as a PNG, gzip-compressed and Base64-encoded; the text replaces the block
between the BEGIN/END GENERATED TEXTURE markers of the effect's source. The output is
deterministic (no timestamps), so running it again changes nothing.

Usage: tools/embed_particle_textures.py   (from anywhere; paths are relative to the repository)
"""
import base64
import gzip
import math
import pathlib
import re
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
LINE = 96  # characters of Base64 per source line


def png(width, height, pixel):
    """An RGBA PNG; pixel(x, y) gives (r, g, b, a) in 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def smoke_puff(x, y, size=32):
    """A soft white puff: opaque at the centre, fading to clear at the rim."""
    r = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
    a = max(0.0, 1.0 - r) ** 1.5
    return (255, 255, 255, round(a * 255))


def heart(x, y, size=64, samples=4):
    """A white heart with smoothed edges (coverage by supersampling)."""
    inside = 0
    for sy in range(samples):
        for sx in range(samples):
            u = ((x + (sx + 0.5) / samples) / size - 0.5) * 2.6
            v = (0.5 - (y + (sy + 0.5) / samples) / size) * 2.6 + 0.15
            if (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0:
                inside += 1
    return (255, 255, 255, round(inside * 255 / (samples * samples)))


def embedded_text(image):
    packed = gzip.compress(image, compresslevel=9, mtime=0)
    return base64.b64encode(packed).decode("ascii")


def write_into(source, text):
    path = ROOT / source
    lines = [text[i:i + LINE] for i in range(0, len(text), LINE)]
    literal = "\n".join('    "%s"' % line for line in lines)
    block = ("// BEGIN GENERATED TEXTURE (tools/embed_particle_textures.py)\n"
             "// %d characters: Base64 of a gzip-compressed PNG.\n"
             "constexpr const char kTextureImageData[] =\n%s;\n"
             "// END GENERATED TEXTURE" % (len(text), literal))
    code = path.read_text()
    pattern = re.compile(r"// BEGIN GENERATED TEXTURE.*?// END GENERATED TEXTURE", re.S)
    if not pattern.search(code):
        raise SystemExit("%s has no generated-texture markers" % source)
    path.write_text(pattern.sub(lambda _: block, code, count=1))
    print("%s: %d characters" % (source, len(text)))


def main():
    write_into("Classes/effects/reg_cannon.cpp", embedded_text(png(32, 32, smoke_puff)))
    write_into("Classes/effects/hearts_change_needfix.cpp", embedded_text(png(64, 64, heart)))


if __name__ == "__main__":
    main()
