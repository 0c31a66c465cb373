#!/usr/bin/env python3
"""Draws the particle textures that effects carry in code.

Each picture is encoded as a PNG, gzip-compressed and Base64-encoded (`embedded_text`);
tools/effects/generate_effects.py writes the text into the source of each effect whose recipe
names the picture's painter (`TEXTURES`). The output is deterministic (no timestamps).
"""
import base64
import gzip
import math
import struct
import zlib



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


# The textures that effects carry in code, by the name their recipes give
# (data/effects/recipes.json): each draws its PNG.
TEXTURES = {
    "smoke_puff": lambda: png(32, 32, smoke_puff),
    "heart": lambda: png(64, 64, heart),
}
