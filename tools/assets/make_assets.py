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
import math
import os
import re
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "catalogue.txt")
LAYOUTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layouts")
# Layout fields that name a file of the pack.
LAYOUT_FILES = ("image", "normal", "pressed", "disabled", "texture", "background", "cross", "charMap", "font")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
NAME = re.compile(r'"([^"\s%]+\.(?:png|jpg|plist|json|fnt))"')
FRAME = re.compile(r'(?:createWithSpriteFrameName|getSpriteFrameByName|findSpriteFrame|hasSpriteFrame|setSpriteFrame)'
                   r'\(\s*"([^"]+)"')
SHEET_WIDTH = 1024
# The empty picture a bubble's unused layers show.
EMPTY_FRAME = re.compile(r"none\d*\.png$")

# One flat palette: the board's six bubble colours first (longer names before the ones they hold).
COLOURS = {
    "darkblue": (0, 113, 215), "lightblue": (0, 175, 224), "pink": (193, 0, 212), "yellow": (226, 210, 1),
    "green": (0, 211, 52), "red": (220, 0, 5), "blue": (52, 120, 226), "purple": (150, 82, 200),
    "orange": (245, 140, 40), "white": (240, 240, 240), "black": (50, 50, 60), "grey": (150, 150, 160),
    "brown": (150, 100, 60), "dark": (170, 168, 138),
}
BUBBLE_WORDS = ("ball", "bubble", "b_", "none", "multicolor", "diamond", "transparent", "slime", "warp", "water",
                "baby", "black_hole", "ice", "candy", "snow", "aura", "ribbon") + tuple(COLOURS)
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


def found_in_code(pattern):
    """Every match of the pattern's group in the game's sources."""
    found = set()
    for base, _, files in os.walk(os.path.join(ROOT, "Classes")):
        for file in files:
            if file.endswith((".cpp", ".h")):
                with open(os.path.join(base, file), encoding="utf-8", errors="replace") as f:
                    found.update(pattern.findall(f.read()))
    return found


def layout_files(node):
    """The files a layout names, and those of its children."""
    names = [node[k] for k in LAYOUT_FILES if isinstance(node.get(k), str) and node[k]]
    if isinstance(node.get("atlas"), dict) and node["atlas"].get("charMap"):
        names.append(node["atlas"]["charMap"])
    for child in node.get("children", []):
        names += layout_files(child)
    return names


def check():
    entries = catalogue()
    # A sheet's picture comes with it.
    listed = {e[0] for e in entries} | {re.sub(r"\.plist$", ".png", e[0]) for e in entries if e[1] == "sheet"}
    frames = {e[0] for e in entries if e[1] == "frame"}
    sheets = {e[0] for e in entries if e[1] == "sheet"}
    problems = [f"the code names '{n}' but tools/assets/catalogue.txt has no entry for it"
                for n in sorted(found_in_code(NAME) - listed)]
    problems += [f"the code asks for the sheet frame '{n}' but no sheet of the catalogue holds it"
                 for n in sorted(found_in_code(FRAME) - frames)]
    problems += [f"catalogue.txt: frame '{e[0]}' names '{e[4]}', which is not a sheet of the catalogue"
                 for e in entries if e[1] == "frame" and e[4] not in sheets]
    for e in entries:
        if e[1] != "layout":
            continue
        path = os.path.join(LAYOUTS, e[0])
        if not os.path.exists(path):
            problems.append(f"the layout '{e[0]}' has no file in tools/assets/layouts")
            continue
        with open(path, encoding="utf-8") as f:
            named = layout_files(json.load(f))
        problems += [f"the layout '{e[0]}' names '{n}' but the catalogue has no entry for it"
                     for n in named if n not in listed and not n.endswith(".ttf")]
    for problem in problems:
        print(problem)
    if problems:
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


def picture(name, kind, w, h, text=""):
    """The picture of one entry, as an RGBA image."""
    from PIL import Image, ImageDraw, ImageFont

    if kind == "frame":
        kind = "bubble" if any(word in name.lower() for word in BUBBLE_WORDS) else "picture"
    rgb = colour_of(name)
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    pen = ImageDraw.Draw(image)
    if EMPTY_FRAME.match(os.path.basename(name)):
        return image  # the empty picture a bubble's unused layers show
    if kind == "background":
        for y in range(h):
            pen.line([(0, y), (w, y)], fill=shade(rgb, 1.1 - 0.5 * y / max(1, h)) + (255,))
    elif kind == "bubble":
        alpha = 110 if "transparent" in name else 255
        pen.ellipse([1, 1, w - 2, h - 2], fill=rgb + (alpha,), outline=shade(rgb, 0.6) + (255,),
                    width=max(1, w // 24))
        if "half" in name:
            pen.pieslice([1, 1, w - 2, h - 2], 0, 180, fill=shade(rgb, 0.7) + (255,))
        pen.ellipse([w * 0.22, h * 0.18, w * 0.45, h * 0.38], fill=(255, 255, 255, 170))
        special = os.path.splitext(os.path.basename(name))[0]
        if not any(special.startswith(c) for c in COLOURS) or "candy" in special:
            # Special kinds carry their initial, so that they read apart from the plain colours.
            pen.text((w / 2, h * 0.58), special[:1].upper(), font=ImageFont.truetype(FONT, max(8, h // 2)),
                     fill=(255, 255, 255, 255), anchor="mm", stroke_width=max(1, h // 32), stroke_fill=(0, 0, 0, 255))
    elif kind == "shadow":
        pen.ellipse([0, 0, w - 1, h - 1], fill=(0, 0, 0, 90))
    elif kind == "spark":
        # A soft round glow, white so that an effect's colours tint it.
        for i in range(min(w, h) // 2, 0, -1):
            a = int(255 * (1 - i / (min(w, h) / 2)) ** 1.5)
            pen.ellipse([w / 2 - i, h / 2 - i, w / 2 + i, h / 2 + i], fill=(255, 255, 255, a))
    elif kind == "arrow":
        # Pointing down, at what it shows.
        pen.rectangle([w * 0.35, 0, w * 0.65, h * 0.5], fill=rgb + (255,))
        pen.polygon([(0, h * 0.45), (w - 1, h * 0.45), (w / 2, h - 1)], fill=rgb + (255,))
    elif kind == "star":
        # Gold when filled or earned, else grey.
        fill = (250, 200, 40) if any(word in name for word in ("full", "gold")) else (120, 115, 130)
        points = [(w / 2 + (w / 2 - 1) * (1 if i % 2 == 0 else 0.45) * math.sin(i * math.pi / 5),
                   h / 2 - (h / 2 - 1) * (1 if i % 2 == 0 else 0.45) * math.cos(i * math.pi / 5)) for i in range(10)]
        pen.polygon(points, fill=fill + (255,), outline=shade(fill, 0.6) + (255,))
    elif kind == "bar":
        # A plain rounded bar: bright when it is the filled part, dark behind it.
        fill = (250, 200, 40) if any(word in name for word in ("fill", "full")) else (45, 35, 70)
        pen.rounded_rectangle([0, 0, w - 1, h - 1], radius=h // 2, fill=fill + (255,),
                              outline=shade(fill, 0.6) + (255,), width=max(1, h // 12))
    elif kind == "badge":
        # A small round badge in the middle of a clear picture, carrying the text.
        r = min(w, h) * 0.22
        pen.ellipse([w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r], fill=(60, 170, 70, 255), outline=(255, 255, 255, 255),
                    width=max(1, w // 40))
        pen.text((w / 2, h / 2), text or "+", font=ImageFont.truetype(FONT, int(r * 1.4)), fill=(255, 255, 255, 255),
                 anchor="mm")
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
        label = "" if text == "_" else text or os.path.splitext(os.path.basename(name))[0]
        size = max(8, min(h // 3, int(1.2 * w / max(4, len(label)))))
        if label and min(w, h) >= 24:
            pen.text((w / 2, h / 2), label, font=ImageFont.truetype(FONT, size), fill=(255, 255, 255, 255),
                     anchor="mm")
    return image


def write_sheet(out, name, frames, fallback):
    """Packs the frames (name, w, h) into rows of the sheet's picture and writes its property list."""
    from PIL import Image

    picture_name = re.sub(r"\.plist$", ".png", name)
    if not frames:
        frames = [(os.path.basename(picture_name), fallback[0], fallback[1])]
    places, x, y, row = [], 0, 0, 0
    for frame, w, h in frames:
        # An empty frame is trimmed to 2 x 2 clear pixels, as sheet packers trim: it keeps its size,
        # and the many bubble layers that show it cost next to nothing to draw.
        pw, ph = (2, 2) if EMPTY_FRAME.match(os.path.basename(frame)) else (w, h)
        if x and x + pw > SHEET_WIDTH:
            x, y, row = 0, y + row + 2, 0
        places.append((frame, x, y, w, h, pw, ph))
        x, row = x + pw + 2, max(row, ph)
    sheet = Image.new("RGBA", (max(p[1] + p[5] for p in places), y + row), (0, 0, 0, 0))
    body = []
    for frame, fx, fy, w, h, pw, ph in places:
        sheet.paste(picture(frame, "frame", pw, ph), (fx, fy))
        body.append(f"<key>{frame}</key><dict><key>frame</key><string>{{{{{fx},{fy}}},{{{pw},{ph}}}}}</string>"
                    f"<key>offset</key><string>{{0,0}}</string><key>rotated</key><false/>"
                    f"<key>sourceSize</key><string>{{{w},{h}}}</string></dict>\n")
    path = os.path.join(out, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sheet.save(os.path.join(out, picture_name), optimize=False)
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>\n<key>frames</key><dict>\n'
                + "".join(body) + "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
                f"<key>textureFileName</key><string>{os.path.basename(picture_name)}</string></dict>\n"
                "</dict></plist>\n")


def draw(entry, out):
    name, kind, w, h, text = entry
    path = os.path.join(out, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if kind == "layout":
        # Written by hand in our layout format; the check makes sure each one is there.
        shutil.copyfile(os.path.join(LAYOUTS, name), path)
        return
    if kind == "particle":
        # A soft white spark of the given size, emitted upwards for a short while.
        keys = {"maxParticles": 30, "particleLifespan": 0.6, "particleLifespanVariance": 0.2, "angle": 90,
                "angleVariance": 40, "speed": 120, "speedVariance": 40, "startParticleSize": w,
                "finishParticleSize": w // 4, "duration": 0.5, "emitterType": 0, "startColorRed": 1,
                "startColorGreen": 0.9, "startColorBlue": 0.5, "startColorAlpha": 1, "finishColorAlpha": 0,
                "blendFuncSource": 770, "blendFuncDestination": 1}
        spark = re.sub(r"\.plist$", "_spark.png", os.path.basename(name))
        body = "".join(f"<key>{k}</key><real>{v}</real>" for k, v in keys.items())
        with open(path, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
                    f"{body}<key>textureFileName</key><string>{spark}</string></dict></plist>\n")
        draw((os.path.join(os.path.dirname(name), spark), "bubble", w, h, ""), out)
        return
    if kind in ("sheet", "frame"):
        return  # drawn by their sheet
    image = picture(name, kind, w, h, text)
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
    entries = catalogue()
    for entry in entries:
        draw(entry, out)
    for sheet in (e for e in entries if e[1] == "sheet"):
        frames = [(e[0], e[2], e[3]) for e in entries if e[1] == "frame" and e[4] == sheet[0]]
        write_sheet(out, sheet[0], frames, (sheet[2], sheet[3]))
    with open(os.path.join(out, ".stamp"), "w", encoding="utf-8") as f:
        f.write("drawn\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
