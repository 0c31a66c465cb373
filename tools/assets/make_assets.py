#!/usr/bin/env python3
"""Draws the game's asset pack from catalogue.txt, and checks that the catalogue covers the code.

  make_assets.py OUT_DIR     draws every entry into OUT_DIR (deterministic: same catalogue, same bytes)
  make_assets.py --check     fails when Classes/ names an image, sheet, atlas font or layout that the
                             catalogue lacks (TrueType fonts are covered by the DejaVu stand-in)

The pack is drawn at build time rather than committed: the pictures are plain shapes made from the
catalogue, so the catalogue is the source and a few hundred binary files would only drift from it.
Pillow comes from Debian's python3-pil, which installs into the system interpreter; when the python3
first on PATH is another one, the script runs itself again with /usr/bin/python3.
"""
import hashlib
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "catalogue.txt")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
NAME = re.compile(r'"([^"\s%]+\.(?:png|jpg|plist|json|fnt))"')

# One flat palette: the six bubble colours first.
COLOURS = {
    "red": (226, 61, 61), "blue": (52, 120, 226), "green": (70, 178, 84), "yellow": (246, 200, 52),
    "purple": (150, 82, 200), "orange": (245, 140, 40), "pink": (236, 110, 170), "white": (240, 240, 240),
    "black": (50, 50, 60), "grey": (150, 150, 160), "brown": (150, 100, 60),
}
PALETTE = [(72, 160, 220), (96, 190, 120), (240, 170, 60), (200, 90, 110), (130, 110, 200), (80, 180, 180)]


def catalogue():
    entries = []
    with open(CATALOGUE, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) < 4:
                sys.exit(f"catalogue.txt:{number}: want 'name kind width height [text]'")
            name, kind, w, h = fields[:4]
            entries.append((name, kind, int(w), int(h), " ".join(fields[4:])))
    return entries


def names_in_code():
    found = set()
    for base, _, files in os.walk(os.path.join(ROOT, "Classes")):
        for file in files:
            if file.endswith((".cpp", ".h")):
                with open(os.path.join(base, file), encoding="utf-8", errors="replace") as f:
                    found.update(NAME.findall(f.read()))
    return found


def check():
    listed = {e[0] for e in catalogue()}
    missing = sorted(names_in_code() - listed)
    for name in missing:
        print(f"the code names '{name}' but tools/assets/catalogue.txt has no entry for it")
    if missing:
        return 1
    print(f"catalogue covers all {len(listed)} names")
    return 0


def colour_of(name):
    for word, rgb in COLOURS.items():
        if word in name.lower():
            return rgb
    digest = hashlib.sha1(name.encode()).digest()
    return PALETTE[digest[0] % len(PALETTE)]


def shade(rgb, f):
    return tuple(max(0, min(255, int(c * f))) for c in rgb)


def draw(entry, out):
    from PIL import Image, ImageDraw, ImageFont

    name, kind, w, h, text = entry
    path = os.path.join(out, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if kind == "layout":
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"kind": "Panel", "name": "root", "size": [w, h]}, f)
            f.write("\n")
        return
    if kind == "particle":
        # A soft white spark of the given size, emitted upwards for a short while.
        keys = {"maxParticles": 30, "particleLifespan": 0.6, "particleLifespanVariance": 0.2, "angle": 90,
                "angleVariance": 40, "speed": 120, "speedVariance": 40, "startParticleSize": w,
                "finishParticleSize": w // 4, "duration": 0.5, "emitterType": 0, "startColorRed": 1,
                "startColorGreen": 0.9, "startColorBlue": 0.5, "startColorAlpha": 1, "finishColorAlpha": 0,
                "blendFuncSource": 770, "blendFuncDestination": 1}
        picture = re.sub(r"\.plist$", "_spark.png", os.path.basename(name))
        body = "".join(f"<key>{k}</key><real>{v}</real>" for k, v in keys.items())
        with open(path, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
                    f"{body}<key>textureFileName</key><string>{picture}</string></dict></plist>\n")
        draw((os.path.join(os.path.dirname(name), picture), "bubble", w, h, ""), out)
        return
    if kind == "sheet":
        # One frame, the sheet's picture; frames the screens ask for by name come with those screens.
        picture = re.sub(r"\.plist$", ".png", os.path.basename(name))
        frame = "{{0,0},{%d,%d}}" % (w, h)
        size = "{%d,%d}" % (w, h)
        with open(path, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n'
                    f"<key>frames</key><dict><key>{picture}</key><dict>"
                    f"<key>frame</key><string>{frame}</string><key>offset</key><string>{{0,0}}</string>"
                    f"<key>rotated</key><false/><key>sourceSize</key><string>{size}</string></dict></dict>\n"
                    f"<key>metadata</key><dict><key>format</key><integer>2</integer>"
                    f"<key>textureFileName</key><string>{picture}</string></dict>\n</dict></plist>\n")
        draw((re.sub(r"\.plist$", ".png", name), "picture", w, h, ""), out)
        return
    rgb = colour_of(name)
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    if kind == "background":
        for y in range(h):
            pen.line([(0, y), (w, y)], fill=shade(rgb, 1.1 - 0.5 * y / max(1, h)) + (255,))
    elif kind == "bubble":
        pen.ellipse([1, 1, w - 2, h - 2], fill=rgb + (255,), outline=shade(rgb, 0.6) + (255,), width=max(1, w // 24))
        pen.ellipse([w * 0.22, h * 0.18, w * 0.45, h * 0.38], fill=(255, 255, 255, 170))
    elif kind == "atlas":
        # Cells of w x h, one glyph each, in the order of the text.
        glyphs = text or "0123456789"
        image = Image.new("RGBA", (w * len(glyphs), h), (0, 0, 0, 0))
        pen = ImageDraw.Draw(image)
        font = ImageFont.truetype(FONT, int(h * 0.8))
        for i, glyph in enumerate(glyphs):
            pen.text((i * w + w / 2, h / 2), glyph, font=font, fill=(255, 255, 255, 255), anchor="mm",
                     stroke_width=max(1, h // 20), stroke_fill=(60, 40, 20, 255))
    else:
        radius = max(2, min(w, h) // 6)
        pen.rounded_rectangle([0, 0, w - 1, h - 1], radius=radius, fill=rgb + (255,),
                              outline=shade(rgb, 0.6) + (255,), width=max(1, min(w, h) // 20))
        label = text or os.path.splitext(os.path.basename(name))[0]
        size = max(8, min(h // 3, int(1.6 * w / max(4, len(label)))))
        if min(w, h) >= 24:
            pen.text((w / 2, h / 2), label, font=ImageFont.truetype(FONT, size), fill=(255, 255, 255, 255),
                     anchor="mm")
    if name.endswith(".jpg"):
        image.convert("RGB").save(path, quality=90)
    else:
        image.save(path, optimize=False)


def main(argv):
    if len(argv) == 2 and argv[1] == "--check":
        return check()
    if len(argv) != 2 or argv[1].startswith("-"):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        import PIL  # noqa: F401
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.realpath(sys.executable) != os.path.realpath(system) and os.path.exists(system):
            os.execv(system, [system] + argv)
        sys.exit("make_assets.py needs Pillow: apt-get install python3-pil")
    out = argv[1]
    for entry in catalogue():
        draw(entry, out)
    with open(os.path.join(out, ".stamp"), "w", encoding="utf-8") as f:
        f.write("drawn\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
