#!/usr/bin/env python3
"""Draws the game's asset pack from catalogue.txt, and checks that the catalogue covers the code.

  make_assets.py OUT_DIR     draws every entry into OUT_DIR (deterministic: same catalogue, same bytes)
  make_assets.py --check     fails when Classes/ names an image, sheet, atlas font, TrueType font or
                             layout that the catalogue lacks, or the armature data built in code
                             (Classes/effects/*_ExportJson.cpp) names a sprite frame no sheet holds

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
# TrueType fonts may have spaces in their names; the catalogue writes a space as %20.
TRUETYPE = re.compile(r'"([^"%]+\.ttf)"')
FRAME = re.compile(r'(?:createWithSpriteFrameName|getSpriteFrameByName|findSpriteFrame|hasSpriteFrame|setSpriteFrame)'
                   r'\(\s*"([^"]+)"')
# The armature data built in code: its pictures are sprite frames, named with their extension and
# possibly with spaces; its particle displays are files.
ARMATURE_DATA = re.compile(r"_ExportJson\.cpp$")
ARMATURE_FRAME = re.compile(r'"([^"%]+\.png)"')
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
            name = name.replace("%20", " ")
            entries.append((name, kind, int(w), int(h), " ".join(fields[4:])))
    return entries


def sheet_of(entry):
    """A frame's sheet: the first word of its text; the rest are the kind and text it is drawn with."""
    return entry[4].split()[0] if entry[4] else ""


def found_in_code(pattern, only=None, skip=None):
    """Every match of the pattern's group in the game's sources (those whose file name matches
    `only`, and not `skip`)."""
    found = set()
    for base, _, files in os.walk(os.path.join(ROOT, "Classes")):
        for file in files:
            if (only and not only.search(file)) or (skip and skip.search(file)):
                continue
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
    armature_files = {n for n in found_in_code(NAME, only=ARMATURE_DATA) if not n.endswith(".png")}
    named = found_in_code(NAME, skip=ARMATURE_DATA) | armature_files | found_in_code(TRUETYPE)
    problems = [f"the code names '{n}' but tools/assets/catalogue.txt has no entry for it"
                for n in sorted(named - listed)]
    problems += [f"the code asks for the sheet frame '{n}' but no sheet of the catalogue holds it"
                 for n in sorted(found_in_code(FRAME) - frames)]
    problems += [f"the armature data names the sprite frame '{n}' but no sheet of the catalogue holds it"
                 for n in sorted(found_in_code(ARMATURE_FRAME, only=ARMATURE_DATA) - frames)]
    problems += [f"catalogue.txt: frame '{e[0]}' names '{e[4]}', which is not a sheet of the catalogue"
                 for e in entries if e[1] == "frame" and sheet_of(e) not in sheets]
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
                     for n in named if n not in listed]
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
        rgb = COLOURS.get(text, rgb)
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
    elif kind == "dot":
        # White, so that the colour the code tints it with is the colour drawn; a grey rim keeps its edge.
        pen.ellipse([0, 0, w - 1, h - 1], fill=(185, 185, 185, 255))
        rim = max(1, w // 8)
        pen.ellipse([rim, rim, w - 1 - rim, h - 1 - rim], fill=(255, 255, 255, 255))
    elif kind == "shadow":
        pen.ellipse([0, 0, w - 1, h - 1], fill=(0, 0, 0, 90))
    elif kind == "spark":
        # A soft round glow, white so that an effect's colours tint it.
        for i in range(min(w, h) // 2, 0, -1):
            a = int(255 * (1 - i / (min(w, h) / 2)) ** 1.5)
            pen.ellipse([w / 2 - i, h / 2 - i, w / 2 + i, h / 2 + i], fill=(255, 255, 255, a))
    elif kind == "arrow":
        # Pointing down at what it shows, or up when the text says so: a slim shaft and a broad head.
        pen.rectangle([w * 0.4, 0, w * 0.6, h * 0.55], fill=rgb + (255,))
        pen.polygon([(0, h * 0.5), (w - 1, h * 0.5), (w / 2, h - 1)], fill=rgb + (255,))
        if text == "up":
            image = image.transpose(Image.FLIP_TOP_BOTTOM)
    elif kind == "star":
        # Gold when filled or earned, else grey.
        fill = (250, 200, 40) if any(word in name + text for word in ("full", "gold")) else (120, 115, 130)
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
    elif kind == "panel":
        return panel(COLOURS.get(text, rgb), w, h)
    elif kind in DRAWERS:
        DRAWERS[kind](pen, name, w, h, text, ImageFont)
    else:
        radius = max(2, min(w, h) // 6)
        pen.rounded_rectangle([0, 0, w - 1, h - 1], radius=radius, fill=rgb + (255,),
                              outline=shade(rgb, 0.6) + (255,), width=max(1, min(w, h) // 20))
        label = "" if text == "_" else text or os.path.splitext(os.path.basename(name))[0]
        if not text or names_itself(name, text):
            LABELLED.append(name)  # it shows its own name: a stand-in for a picture still to draw
        size = max(8, min(h // 3, int(1.2 * w / max(4, len(label)))))
        if label and min(w, h) >= 24:
            pen.text((w / 2, h / 2), label, font=ImageFont.truetype(FONT, size), fill=(255, 255, 255, 255),
                     anchor="mm")
    return image


# Open level buttons take one colour per world frame (level_buttons00 ... level_buttons70).
WORLD_COLOURS = [(240, 90, 70), (250, 170, 40), (90, 190, 70), (40, 170, 220), (150, 90, 220), (240, 90, 170),
                 (30, 190, 170), (230, 200, 40)]
# The trail's path goes through the map's button places; the game compiles them in from the same file.
MAP_PLACES = os.path.join(ROOT, "data", "map", "button_places.txt")


# A popup frame's corner: its radius and its rim, in pixels. Layouts nine-slice the frame with cap
# insets of PANEL_CAP on each side, so that the corners keep this size at any popup size.
PANEL_RADIUS = 52
PANEL_RIM = 14
PANEL_CAP = 64


def panel(rgb, w, h):
    """A popup frame: a dark rim, a thin light line inside it and the face, shaded from a lighter top.
    Drawn four times over and scaled down, so that the rounded corners have smooth edges."""
    from PIL import Image, ImageDraw

    k = 4
    big = Image.new("RGBA", (w * k, h * k), (0, 0, 0, 0))
    pen = ImageDraw.Draw(big)
    r, rim = PANEL_RADIUS * k, PANEL_RIM * k
    pen.rounded_rectangle([0, 0, w * k - 1, h * k - 1], radius=r, fill=shade(rgb, 0.55) + (255,))
    line = 2 * k
    pen.rounded_rectangle([rim - line, rim - line, w * k - rim + line - 1, h * k - rim + line - 1], radius=r - rim + line,
                          fill=lighter(rgb) + (255,))
    face = Image.new("RGBA", big.size, (0, 0, 0, 0))
    shaded = ImageDraw.Draw(face)
    for y in range(h * k):
        f = 1.08 - 0.12 * min(1.0, y / max(1, PANEL_CAP * k * 2))
        shaded.line([(0, y), (w * k, y)], fill=shade(rgb, f) + (255,))
    mask = Image.new("L", big.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([rim, rim, w * k - rim - 1, h * k - rim - 1], radius=r - rim, fill=255)
    big.paste(face, (0, 0), mask)
    return big.resize((w, h), Image.LANCZOS)


def names_itself(name, text):
    """Whether a box's text is only a word of its own file name ("bear" on ..._bear.png): a stand-in.
    Titles and button words are written in capitals and stand as the picture's own text."""
    words = re.split(r"[^a-z0-9]+", os.path.splitext(os.path.basename(name))[0].lower())
    return text == text.lower() and text in words


def lighter(rgb):
    """Halfway to white, opaque: drawing replaces pixels, so a see-through white would punch a hole."""
    return tuple((c + 255) // 2 for c in rgb)


def disc(pen, box, rgb, rim):
    """A flat shiny disc: the colour, a darker rim and a soft highlight at the top left."""
    x0, y0, x1, y1 = box
    pen.ellipse(box, fill=shade(rgb, 0.65) + (255,))
    pen.ellipse([x0 + rim, y0 + rim, x1 - rim, y1 - rim], fill=rgb + (255,))
    d = x1 - x0
    pen.ellipse([x0 + d * 0.22, y0 + d * 0.14, x0 + d * 0.55, y0 + d * 0.34], fill=lighter(rgb) + (255,))


def draw_level(pen, name, w, h, text, fonts):
    # A round badge: bright in the world's colour when open, grey with a padlock when locked.
    rim = max(2, w // 14)
    box = [2, 2, w - 3, h - 3]
    pen.ellipse([2, 5, w - 3, h - 1], fill=(0, 0, 0, 70))  # its shadow on the map
    if "locked" in name or "empty" in name:
        disc(pen, [2, 2, w - 3, h - 6], (150, 150, 160), rim)
        if "locked" in name:
            # Small, low on the badge, so that the level's number stays readable above it.
            cx, cy = w / 2, h * 0.8
            w, h = w * 0.55, h * 0.55
            pen.arc([cx - w * 0.14, cy - h * 0.30, cx + w * 0.14, cy - h * 0.02], 180, 360, fill=(40, 40, 50, 255),
                    width=max(2, int(w) // 10))
            pen.rounded_rectangle([cx - w * 0.2, cy - h * 0.14, cx + w * 0.2, cy + h * 0.18], radius=w // 20,
                                  fill=(40, 40, 50, 255))
            pen.ellipse([cx - w * 0.04, cy - h * 0.04, cx + w * 0.04, cy + h * 0.04], fill=(150, 150, 160, 255))
        return
    digits = re.findall(r"\d", name)
    rgb = WORLD_COLOURS[int(digits[0]) % len(WORLD_COLOURS)] if digits else WORLD_COLOURS[0]
    box[3] -= 4
    pen.ellipse(box, fill=(255, 255, 255, 255))
    disc(pen, [box[0] + rim, box[1] + rim, box[2] - rim, box[3] - rim], rgb, rim)


def draw_hat(pen, name, w, h, text, fonts):
    # A top hat: a crown with a band over a wide brim.
    dark, band = (60, 45, 80), (220, 60, 70)
    pen.ellipse([w * 0.04, h * 0.68, w * 0.96, h * 0.92], fill=shade(dark, 0.8) + (255,))
    pen.rounded_rectangle([w * 0.24, h * 0.12, w * 0.76, h * 0.80], radius=w // 12, fill=dark + (255,))
    pen.rectangle([w * 0.24, h * 0.56, w * 0.76, h * 0.68], fill=band + (255,))
    pen.rectangle([w * 0.30, h * 0.18, w * 0.38, h * 0.52], fill=(255, 255, 255, 60))


def draw_coin(pen, name, w, h, text, fonts):
    gold = (250, 195, 40)
    disc(pen, [1, 1, w - 2, h - 2], gold, max(2, w // 12))
    pen.ellipse([w * 0.28, h * 0.28, w * 0.72, h * 0.72], outline=shade(gold, 0.7) + (255,), width=max(2, w // 16))


def draw_icon(pen, name, w, h, text, fonts):
    # A round button with a white symbol: "gear" draws a cog, "wifi" the wireless waves, any other text is
    # drawn as it stands; a first word naming a colour sets the button's.
    words = text.split()
    rgb = COLOURS[words.pop(0)] if words and words[0] in COLOURS else colour_of(name)
    text = " ".join(words)
    disc(pen, [1, 1, w - 2, h - 2], rgb, max(2, w // 14))
    cx, cy = w / 2, h / 2
    if text == "wifi":
        for k in (0.42, 0.30, 0.18):
            pen.arc([cx - w * k, cy + h * 0.22 - h * k, cx + w * k, cy + h * 0.22 + h * k], 225, 315,
                    fill=(255, 255, 255, 255), width=max(2, w // 14))
        pen.ellipse([cx - w * 0.06, cy + h * 0.16, cx + w * 0.06, cy + h * 0.28], fill=(255, 255, 255, 255))
    elif text == "gear":
        r = w * 0.26
        for i in range(8):
            a = i * math.pi / 4
            pen.line([(cx, cy), (cx + r * 1.25 * math.cos(a), cy + r * 1.25 * math.sin(a))], fill=(255, 255, 255, 255),
                     width=max(3, w // 8))
        pen.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(255, 255, 255, 255))
        pen.ellipse([cx - r * 0.45, cy - r * 0.45, cx + r * 0.45, cy + r * 0.45], fill=shade(rgb, 0.65) + (255,))
    elif text:
        # A word wider than a letter shrinks to stay inside the disc.
        size = int(h * 0.55)
        while size > 8 and pen.textlength(text, font=fonts.truetype(FONT, size)) > w * 0.68:
            size -= 2
        pen.text((cx, cy), text, font=fonts.truetype(FONT, size), fill=(255, 255, 255, 255), anchor="mm")


def draw_button(pen, name, w, h, text, fonts):
    # A pill button: the colour with a lighter top half, a dark rim and a bold outlined label.
    rgb = colour_of(text.split()[0]) if text and text.split()[0] in COLOURS else (80, 190, 80)
    label = " ".join(word for word in text.split() if word not in COLOURS and word != "_")
    r = h // 2 - 2
    pen.rounded_rectangle([0, 4, w - 1, h - 1], radius=r, fill=shade(rgb, 0.55) + (255,))
    pen.rounded_rectangle([0, 0, w - 1, h - 6], radius=r, fill=shade(rgb, 0.7) + (255,))
    pen.rounded_rectangle([4, 4, w - 5, h - 10], radius=r - 4, fill=rgb + (255,))
    if w < 1.5 * h:  # a round button: a round highlight
        pen.ellipse([w * 0.25, h * 0.08, w * 0.75, h * 0.3], fill=lighter(rgb) + (255,))
    else:
        pen.rounded_rectangle([14, 9, w - 15, h * 0.36], radius=max(2, r // 2), fill=lighter(rgb) + (255,))
    if label:
        size = int(h * 0.45)
        while size > 8 and pen.textlength(label, font=fonts.truetype(FONT, size)) > w * 0.78:
            size -= 2
        pen.text((w / 2, h / 2 - 3), label, font=fonts.truetype(FONT, size), fill=(255, 255, 255, 255), anchor="mm",
                 stroke_width=max(1, h // 30), stroke_fill=shade(rgb, 0.4) + (255,))


# A comic's cast: skin, and per character the hair and the clothes' colours, found by the name's folder.
SKIN = (250, 205, 165)
CAST = {"girl_1": ((245, 200, 60), (230, 90, 150)), "girl_2": ((200, 90, 40), (150, 82, 200)),
        "Girl_3": ((120, 70, 40), (0, 175, 224)), "bad_boy": ((60, 45, 40), (220, 60, 50)),
        "boy_1": ((230, 160, 50), (52, 120, 226)), "comics man": ((90, 90, 100), (60, 150, 90))}
TEDDY, BUNNY, GIRAFFE, WOOD = (170, 110, 60), (245, 240, 235), (245, 195, 60), (170, 110, 60)


def cast_of(name):
    for who, colours in CAST.items():
        if name.startswith(who):
            return colours
    return (120, 70, 40), colour_of(name)


def blob(pen, box, rgb, rim=3, radius=None):
    """A flat shape with the pack's darker rim: an ellipse, or a rounded box when given a radius."""
    if radius is None:
        pen.ellipse(box, fill=rgb + (255,), outline=shade(rgb, 0.6) + (255,), width=rim)
    else:
        pen.rounded_rectangle(box, radius=radius, fill=rgb + (255,), outline=shade(rgb, 0.6) + (255,), width=rim)


def face(pen, box, mood, hair=None, ears=None):
    """A round face with eyes and a mouth; the mood is the name's word: smile, laugh, angry or sad."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    skin = ears or SKIN
    if ears:  # an animal's round ears
        for ex in (x0 + w * 0.05, x1 - w * 0.35):
            blob(pen, [ex, y0 - h * 0.12, ex + w * 0.3, y0 + h * 0.18], skin)
    blob(pen, box, skin)
    if hair:  # a fringe over the top of the head
        pen.chord([x0, y0, x1, y1 - h * 0.25], 180, 360, fill=hair + (255,), outline=shade(hair, 0.6) + (255,),
                  width=3)
    dark = (40, 30, 40, 255)
    eye_y, r = y0 + h * 0.52, max(2, w * 0.07)
    for ex in (x0 + w * 0.32, x0 + w * 0.68):
        pen.ellipse([ex - r, eye_y - r * 1.3, ex + r, eye_y + r * 1.3], fill=dark)
        pen.ellipse([ex - r * 0.3, eye_y - r, ex + r * 0.5, eye_y - r * 0.2], fill=(255, 255, 255, 255))
    if mood == "angry":
        for ex, tilt in ((x0 + w * 0.32, 1), (x0 + w * 0.68, -1)):
            pen.line([(ex - w * 0.11, eye_y - h * 0.17 - tilt * h * 0.05), (ex + w * 0.11, eye_y - h * 0.17 + tilt * h * 0.05)],
                     fill=dark, width=max(2, int(w // 14)))
    cx, my = x0 + w / 2, y0 + h * 0.74
    if mood == "laugh":
        pen.chord([cx - w * 0.18, my - h * 0.1, cx + w * 0.18, my + h * 0.14], 0, 180, fill=(170, 40, 60, 255),
                  outline=dark, width=2)
    elif mood in ("angry", "sad"):
        pen.arc([cx - w * 0.14, my, cx + w * 0.14, my + h * 0.14], 200, 340, fill=dark, width=max(2, int(w // 20)))
    else:
        pen.arc([cx - w * 0.16, my - h * 0.1, cx + w * 0.16, my + h * (0.08 if mood == "smile" else 0.04)], 20, 160,
                fill=dark, width=max(2, int(w // 20)))
    if mood in ("smile", "laugh"):  # rosy cheeks
        for ex in (x0 + w * 0.2, x0 + w * 0.8):
            pen.ellipse([ex - w * 0.07, my - h * 0.1, ex + w * 0.07, my - h * 0.02], fill=(240, 130, 130, 255))


def mood_of(name):
    base = os.path.basename(name)
    for mood in ("smile", "laugh", "angry"):
        if mood in base:
            return mood
    return "sad" if "sed" in name else ""


def draw_toy(pen, name, w, h):
    """A doll: a teddy, a bunny or a giraffe, by its name."""
    low = name.lower()
    if "giraffe" in low:
        blob(pen, [w * 0.3, h * 0.45, w * 0.95, h * 0.8], GIRAFFE, radius=int(h * 0.15))
        for x in (0.36, 0.5, 0.76, 0.88):
            pen.rectangle([w * x, h * 0.75, w * (x + 0.06), h * 0.97], fill=shade(GIRAFFE, 0.8) + (255,))
        pen.polygon([(w * 0.28, h * 0.6), (w * 0.42, h * 0.55), (w * 0.28, h * 0.15), (w * 0.16, h * 0.2)],
                    fill=GIRAFFE + (255,))
        blob(pen, [w * 0.04, h * 0.04, w * 0.34, h * 0.3], GIRAFFE)
        for x, y in ((0.5, 0.55), (0.7, 0.6), (0.85, 0.52), (0.26, 0.38)):
            pen.ellipse([w * x - 4, h * y - 4, w * x + 4, h * y + 4], fill=(160, 100, 40, 255))
        pen.ellipse([w * 0.14, h * 0.12, w * 0.2, h * 0.18], fill=(40, 30, 40, 255))
        return
    rgb = BUNNY if "bunny" in low else TEDDY
    blob(pen, [w * 0.22, h * 0.48, w * 0.78, h * 0.95], rgb)  # the body
    blob(pen, [w * 0.36, h * 0.62, w * 0.64, h * 0.88], lighter(rgb))  # its tummy
    for x in (0.08, 0.72):
        blob(pen, [w * x, h * 0.52, w * (x + 0.2), h * 0.72], rgb)  # paws
    if rgb == BUNNY:
        for x in (0.3, 0.54):
            blob(pen, [w * x, 0, w * (x + 0.16), h * 0.36], rgb)
            pen.ellipse([w * (x + 0.04), h * 0.05, w * (x + 0.12), h * 0.3], fill=(245, 170, 190, 255))
        face(pen, [w * 0.24, h * 0.2, w * 0.76, h * 0.6], mood_of(name), ears=rgb)
    else:
        face(pen, [w * 0.22, h * 0.1, w * 0.78, h * 0.56], mood_of(name), ears=rgb)


def draw_bowl(pen, name, w, h):
    """The bowl of bubbles: full, fuller, spilling or empty, by its name."""
    base = os.path.basename(name)
    if "shadow" in base:
        pen.ellipse([w * 0.05, h * 0.6, w * 0.95, h * 0.9], fill=(0, 0, 0, 90))
        return
    colours = [COLOURS[c] for c in ("red", "yellow", "green", "lightblue", "pink", "orange")]
    count = 0 if "empty" in base else 6 if "_3" in base else 4 if "_2" in base else 3
    r = w * 0.12
    for i in range(count):
        x = w * (0.3 + 0.2 * (i % 3)) + (w * 0.1 if i >= 3 else 0)
        y = h * (0.46 if i < 3 else 0.3)
        disc(pen, [x - r, y - r, x + r, y + r], colours[i % len(colours)], 2)
    glass = (120, 200, 230)
    pen.chord([w * 0.06, h * 0.2, w * 0.94, h * 0.92], 0, 180, fill=glass + (255,), outline=shade(glass, 0.6) + (255,),
              width=3)
    pen.ellipse([w * 0.06, h * 0.46, w * 0.94, h * 0.66], outline=shade(glass, 0.6) + (255,), width=3)
    pen.arc([w * 0.16, h * 0.5, w * 0.5, h * 0.82], 100, 160, fill=(255, 255, 255, 255), width=3)
    if "bad_boy" in base:  # knocked over: the bubbles roll out of it
        for i, x in enumerate((0.1, 0.3, 0.5)):
            disc(pen, [w * x, h * 0.82 - r, w * x + 2 * r, h * 0.82 + r], colours[i + 2], 2)


def draw_limb(pen, name, w, h, cloth):
    """An arm (a sleeve and a hand) or the legs (trousers or bare legs and shoes), by the name."""
    base = os.path.basename(name).lower()
    if "leg" in base or "pents" in base:
        legs = (0.3, 0.56) if "legs" in base or "pents" in base else (0.42,)
        trousers = "pents" in base or "bad_boy" in name or "boy_1" in name
        for x in legs:
            pen.rectangle([w * x, h * 0.05, w * (x + 0.16), h * 0.8],
                          fill=(shade(cloth, 0.6) if trousers else SKIN) + (255,), outline=(80, 60, 60, 255), width=2)
            blob(pen, [w * (x - 0.06), h * 0.76, w * (x + 0.24), h * 0.95], (70, 50, 50), radius=int(h * 0.08))
        return
    up = "up" in base or "throw" in base
    sleeve = [w * 0.38, h * 0.3, w * 0.62, h * 0.92] if up else [w * 0.08, h * 0.36, w * 0.72, h * 0.62]
    blob(pen, sleeve, cloth, radius=int(w * 0.1))
    hand = [w * 0.34, h * 0.04, w * 0.66, h * 0.34] if up else [w * 0.64, h * 0.3, w * 0.94, h * 0.66]
    blob(pen, hand, SKIN)
    if "point" in base:
        pen.rounded_rectangle([w * 0.88, h * 0.4, w * 0.99, h * 0.5], radius=3, fill=SKIN + (255,),
                              outline=shade(SKIN, 0.6) + (255,), width=2)
    if "throw" in base:
        disc(pen, [w * 0.52, 0, w * 0.8, h * 0.26], COLOURS["yellow"], 2)


def draw_panel(pen, name, w, h, hair, cloth):
    """A whole comic panel in one picture: a white-rimmed frame round a character's portrait."""
    pen.rectangle([0, 0, w - 1, h - 1], fill=(255, 255, 255, 255), outline=(40, 40, 50, 255), width=3)
    pen.rectangle([6, 6, w - 7, h - 7], fill=(250, 225, 150, 255))
    blob(pen, [w * 0.22, h * 0.62, w * 0.78, h * 1.1], cloth, radius=int(w * 0.15))
    pen.rectangle([7, h - 7, w - 7, h - 1], fill=(255, 255, 255, 255))
    face(pen, [w * 0.26, h * 0.16, w * 0.74, h * 0.66], "angry" if "bad" in name else "smile", hair)


def draw_seat(pen, base, w, h):
    """A wooden bench or chair."""
    if base == "bench":
        pen.rectangle([w * 0.1, h * 0.55, w * 0.18, h * 0.95], fill=shade(WOOD, 0.6) + (255,))
        pen.rectangle([w * 0.82, h * 0.55, w * 0.9, h * 0.95], fill=shade(WOOD, 0.6) + (255,))
        blob(pen, [0, h * 0.2, w - 1, h * 0.36], WOOD, radius=4)
        blob(pen, [0, h * 0.46, w - 1, h * 0.6], WOOD, radius=4)
    else:
        blob(pen, [w * 0.22, h * 0.04, w * 0.78, h * 0.5], WOOD, radius=int(w * 0.08))
        blob(pen, [w * 0.14, h * 0.5, w * 0.86, h * 0.62], shade(WOOD, 0.85), radius=4)
        for x in (0.18, 0.72):
            pen.rectangle([w * x, h * 0.62, w * (x + 0.1), h * 0.96], fill=shade(WOOD, 0.6) + (255,))


def draw_prop(pen, name, w, h, text, fonts):
    # A piece of a comic's cast or scenery, drawn by what its name says: a head with eyes and a mouth,
    # hair, a dress or a body, an arm, the legs, a doll, the bowl of bubbles, the furniture.
    base = os.path.splitext(os.path.basename(name))[0].lower()
    if base == "empty":
        return  # what a bone shows while its piece is away
    hair, cloth = cast_of(name)
    if "choose" in base or "chose" in base or base.endswith("v2"):
        draw_panel(pen, name, w, h, hair, cloth)
    elif any(word in name.lower() for word in ("teddy", "bunny", "giraffe", "runing sprite/tb", "dropdolls")):
        draw_toy(pen, name, w, h)
    elif "shadow" in base and "bowell" not in base:
        pen.ellipse([w * 0.05, h * 0.55, w * 0.95, h * 0.9], fill=(0, 0, 0, 90))
    elif "bowl" in base or "bowell" in base:
        draw_bowl(pen, name, w, h)
    elif base.startswith("balls"):  # a heap of the bowl's bubbles
        colours = [COLOURS[c] for c in ("red", "yellow", "green", "lightblue", "pink", "orange")]
        r = w * 0.17
        for i, (x, y) in enumerate(((0.25, 0.75), (0.5, 0.75), (0.75, 0.75), (0.37, 0.5), (0.63, 0.5), (0.5, 0.25))):
            disc(pen, [w * x - r, h * y - r, w * x + r, h * y + r], colours[(i + len(base)) % len(colours)], 2)
    elif base in ("bench", "chair"):
        draw_seat(pen, base, w, h)
    elif "head" in base:
        if name.startswith("girl"):  # long hair behind the face
            pen.rounded_rectangle([w * 0.1, h * 0.12, w * 0.9, h * 0.95], radius=int(w * 0.3), fill=hair + (255,),
                                  outline=shade(hair, 0.6) + (255,), width=3)
        face(pen, [w * 0.16, h * 0.08, w * 0.84, h * 0.9], mood_of(name), hair)
    elif "hair" in base or "tail" in base:
        blob(pen, [w * 0.3, h * 0.04, w * 0.7, h * 0.96], hair, radius=int(w * 0.18))
        pen.ellipse([w * 0.38, h * 0.4, w * 0.62, h * 0.52], fill=cloth + (255,))  # a hair band
    elif "dress" in base:
        pen.polygon([(w * 0.34, h * 0.06), (w * 0.66, h * 0.06), (w * 0.92, h * 0.94), (w * 0.08, h * 0.94)],
                    fill=cloth + (255,), outline=shade(cloth, 0.6) + (255,), width=3)
        pen.chord([w * 0.38, h * 0.0, w * 0.62, h * 0.2], 0, 180, fill=(255, 255, 255, 255))
        pen.line([(w * 0.12, h * 0.82), (w * 0.88, h * 0.82)], fill=lighter(cloth) + (255,), width=max(2, h // 20))
    elif "body" in base or "jacket" in base:
        blob(pen, [w * 0.18, h * 0.12, w * 0.82, h * 0.94], cloth, radius=int(w * 0.16))
        pen.chord([w * 0.38, h * 0.04, w * 0.62, h * 0.24], 0, 180, fill=SKIN + (255,))
        if "hug" in base:  # arms folded over a hugged bunny
            draw_toy(pen, "bunny", w, h)
            pen.rounded_rectangle([w * 0.12, h * 0.56, w * 0.88, h * 0.7], radius=int(h * 0.07),
                                  fill=cloth + (255,), outline=shade(cloth, 0.6) + (255,), width=3)
        else:
            for x in (0.5,):
                for y in (0.4, 0.58, 0.76):
                    pen.ellipse([w * x - 3, h * y - 3, w * x + 3, h * y + 3], fill=lighter(cloth) + (255,))
    elif "hend" in base or "hand" in base or "leg" in base or "pents" in base:
        draw_limb(pen, name, w, h, cloth)
    elif "bubble" in base:  # a thought bubble with a heart; its tail rises to the man above it
        pen.polygon([(w * 0.62, h * 0.3), (w * 0.8, h * 0.4), (w * 0.99, h * 0.02)], fill=(255, 255, 255, 255),
                    outline=(150, 150, 160, 255))
        blob(pen, [w * 0.04, h * 0.26, w * 0.9, h * 0.96], (255, 255, 255))
        pen.text((w * 0.47, h * 0.62), "♥", font=fonts.truetype(FONT, int(h * 0.42)), fill=(220, 40, 70, 255),
                 anchor="mm")
    elif "shelf_back" in base:
        blob(pen, [0, 0, w - 1, h - 1], WOOD, radius=8)
        for y in (0.33, 0.66):
            pen.line([(6, h * y), (w - 7, h * y)], fill=shade(WOOD, 0.7) + (255,), width=max(2, h // 30))
    elif "shelf" in base:  # a shelf with two dolls on it
        draw_toy(pen, "teddy", w // 2, int(h * 0.8))
        blob(pen, [0, h * 0.8, w - 1, h * 0.95], WOOD, radius=4)
        pen.ellipse([w * 0.6, h * 0.35, w * 0.9, h * 0.8], fill=COLOURS["pink"] + (255,))
        face(pen, [w * 0.6, h * 0.1, w * 0.9, h * 0.42], "smile", (245, 200, 60))
    else:
        rgb = colour_of(name)
        blob(pen, [1, 1, w - 2, h - 2], rgb, radius=max(4, min(w, h) // 3))


def draw_logo(pen, name, w, h, text, fonts):
    # The title: each letter in one of the bubble colours, outlined, over a few bubbles.
    colours = [COLOURS[c] for c in ("red", "yellow", "green", "lightblue", "pink", "orange", "darkblue")]
    for i, (x, y, r) in enumerate([(0.1, 0.25, 0.12), (0.88, 0.22, 0.1), (0.8, 0.8, 0.08), (0.16, 0.82, 0.07)]):
        disc(pen, [w * x - h * r, h * y - h * r, w * x + h * r, h * y + h * r], colours[i], 3)
    word = text or "BUBBLES"
    size = int(h * 0.5)
    font = fonts.truetype(FONT, size)
    while size > 8 and pen.textlength(word, font=font) > w * 0.86:
        size -= 2
        font = fonts.truetype(FONT, size)
    widths = [pen.textlength(c, font=font) for c in word]
    x = (w - sum(widths)) / 2
    for i, c in enumerate(word):
        pen.text((x + widths[i] / 2, h / 2 + (6 if i % 2 else -6)), c, font=font, anchor="mm",
                 fill=colours[i % len(colours)] + (255,), stroke_width=max(2, h // 40), stroke_fill=(255, 255, 255, 255))
        x += widths[i]


def map_places():
    """The button centres of one piece, in its picture's pixels (y down), from the map's data file."""
    width, corners = None, []
    with open(MAP_PLACES, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            try:
                if words and words[0] == "button" and len(words) == 3 and width is None:
                    width = float(words[1]) * float(words[2])
                elif words and words[0] == "place" and len(words) == 3:
                    corners.append((float(words[1]), float(words[2])))
                elif words:
                    raise ValueError
            except ValueError:
                sys.exit(f"make_assets.py: {MAP_PLACES}:{number}: not a button or place line: {line.strip()}")
    if width is None or not corners:
        sys.exit(f"make_assets.py: {MAP_PLACES} wants one button line and at least one place line")
    half = width / 2  # buttons are placed by their top-left corner
    return [(x + half, y + half) for x, y in corners]


def draw_trail(pen, name, w, h, text, fonts):
    # A grass band with a sandy path winding through the button places; it leaves at the top where the
    # next piece's path comes in at the bottom, so that pieces join.
    pen.rectangle([0, 0, w, h], fill=(120, 196, 90, 255))
    for i in range(40):
        d = hashlib.sha1(f"{name}{i}".encode()).digest()
        x, y, r = d[0] * w / 255, d[1] * h / 255, 20 + d[2] % 50
        pen.ellipse([x - r, y - r * 0.6, x + r, y + r * 0.6], fill=(105, 180, 78, 255))
    places = map_places()
    join = (places[0][0] + places[-1][0]) / 2
    points = [(join, h + 40)] + places + [(join, -40)]
    path = []
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        for k in range(12):  # a smoothstep between places keeps the bends soft
            t = k / 12
            path.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * (3 * t * t - 2 * t * t * t)))
    path.append(points[-1])
    pen.line(path, fill=(200, 160, 90, 255), width=78, joint="curve")
    pen.line(path, fill=(240, 215, 150, 255), width=62, joint="curve")
    for x, y in path[::3]:
        pen.ellipse([x - 4, y - 4, x + 4, y + 4], fill=(225, 195, 125, 255))
    for i in range(14):  # a few trees beside the path
        d = hashlib.sha1(f"tree{name}{i}".encode()).digest()
        x, y = d[0] * w / 255, d[1] * h / 255
        if min((x - px) ** 2 + (y - py) ** 2 for px, py in path) < 110 ** 2:
            continue
        pen.rectangle([x - 6, y, x + 6, y + 34], fill=(120, 80, 45, 255))
        pen.ellipse([x - 34, y - 52, x + 34, y + 12], fill=(50, 140, 60, 255))
        pen.ellipse([x - 22, y - 44, x + 6, y - 20], fill=(80, 170, 80, 255))


def draw_wood(pen, name, w, h, text, fonts):
    # A wooden bar: planks with darker lines and a rim.
    wood = (170, 110, 60)
    pen.rounded_rectangle([0, 0, w - 1, h - 1], radius=min(w, h) // 4, fill=shade(wood, 0.6) + (255,))
    pen.rounded_rectangle([5, 5, w - 6, h - 6], radius=min(w, h) // 4 - 4, fill=wood + (255,))
    for i in range(1, 4):
        pen.line([(10, h * i / 4), (w - 11, h * i / 4)], fill=shade(wood, 0.8) + (255,), width=max(1, h // 60))


def star_points(cx, cy, outer, inner, points=5, turn=0.0):
    """The corners of a star centred on (cx, cy), its first point straight up (turned by `turn`)."""
    return [(cx + (outer if i % 2 == 0 else inner) * math.sin(turn + i * math.pi / points),
             cy - (outer if i % 2 == 0 else inner) * math.cos(turn + i * math.pi / points)) for i in range(2 * points)]


def draw_magic(pen, name, w, h, text, fonts):
    # The pieces of the magic-time banner, by the text's first word: a starry burst behind it all, a
    # wizard's hat, a trail of sparkles rising from its foot (its pivot, low on the right), the
    # banner's words and a wand with a star at its tip.
    what = text.split()[0] if text else ""
    gold, purple, night = (250, 205, 50), (120, 60, 190), (60, 30, 120)
    if what == "burst":
        cx, cy = w / 2, h / 2
        pen.polygon(star_points(cx, cy, min(w, h) * 0.5 - 2, min(w, h) * 0.38, 12), fill=gold + (255,))
        pen.polygon(star_points(cx, cy, min(w, h) * 0.46, min(w, h) * 0.35, 12), fill=purple + (255,))
        r = min(w, h) * 0.3
        pen.ellipse([cx - r, cy - r, cx + r, cy + r], fill=lighter(purple) + (255,))
        for i in range(14):
            d = hashlib.sha1(f"{name}{i}".encode()).digest()
            a, k = d[0] / 255 * 2 * math.pi, 0.2 + 0.24 * d[1] / 255
            x, y, s = cx + min(w, h) * k * math.cos(a), cy + min(w, h) * k * math.sin(a), 6 + d[2] % 12
            pen.polygon(star_points(x, y, s, s * 0.45), fill=(255, 255, 255, 230))
    elif what == "hat":
        pen.polygon([(w * 0.5, h * 0.02), (w * 0.1, h * 0.84), (w * 0.9, h * 0.84)], fill=purple + (255,),
                    outline=night + (255,), width=max(2, w // 40))
        pen.ellipse([w * 0.02, h * 0.78, w * 0.98, h * 0.97], fill=night + (255,))
        pen.rectangle([w * 0.16, h * 0.7, w * 0.84, h * 0.78], fill=gold + (255,))
        for x, y, s in ((0.5, 0.3, 0.1), (0.36, 0.55, 0.08), (0.64, 0.6, 0.07)):
            pen.polygon(star_points(w * x, h * y, w * s, w * s * 0.45), fill=gold + (255,))
    elif what == "sparkles":
        foot = (w * 0.679, h * 0.97)
        for i in range(26):
            t = i / 25
            d = hashlib.sha1(f"{name}{i}".encode()).digest()
            x = foot[0] - w * 0.6 * t + (d[0] / 255 - 0.5) * w * 0.22 * t
            y = foot[1] - h * 0.9 * t + (d[1] / 255 - 0.5) * h * 0.12 * t
            s = 6 + 26 * t * (0.5 + d[2] / 510)
            colour = (255, 255, 255) if i % 3 == 0 else gold if i % 3 == 1 else (255, 170, 230)
            pen.polygon(star_points(x, y, s, s * 0.4, 4, d[3] / 255), fill=colour + (255,))
    elif what == "wand":
        pen.line([(w * 0.08, h * 0.86), (w * 0.7, h * 0.36)], fill=(40, 30, 50, 255), width=max(4, h // 8))
        pen.line([(w * 0.08, h * 0.86), (w * 0.22, h * 0.75)], fill=(255, 255, 255, 255), width=max(4, h // 8))
        pen.polygon(star_points(w * 0.8, h * 0.3, h * 0.28, h * 0.12), fill=gold + (255,), outline=(200, 140, 20, 255))
    else:
        # The words, one a line, in gold with a dark purple rim, as large as the picture holds.
        words = text.split()
        lines = [words[0], " ".join(words[1:])] if len(words) > 1 else words or [""]
        size = int(h / max(1, len(lines)) * 0.8)
        while size > 8 and max(pen.textlength(l, font=fonts.truetype(FONT, size)) for l in lines) > w * 0.92:
            size -= 2
        for i, line in enumerate(lines):
            y = h * (i + 0.5) / len(lines)
            pen.text((w / 2, y), line, font=fonts.truetype(FONT, size), fill=gold + (255,), anchor="mm",
                     stroke_width=max(2, size // 10), stroke_fill=night + (255,))


def draw_bomb(pen, name, w, h, text, fonts):
    # A round black bomb with a fuse burning at its top right; "lit" puts it on a glowing lantern disc.
    if "lit" in text.split():
        disc(pen, [1, 1, w - 2, h - 2], (250, 190, 40), max(2, w // 14))
    k = 0.78 if "lit" in text.split() else 0.86
    r = min(w, h) * k / 2
    cx, cy = w / 2 - r * 0.06, h / 2 + r * 0.1
    body = [cx - r * 0.82, cy - r * 0.82, cx + r * 0.82, cy + r * 0.82]
    pen.ellipse(body, fill=(35, 35, 45, 255), outline=(10, 10, 15, 255), width=max(1, w // 32))
    pen.ellipse([cx - r * 0.5, cy - r * 0.58, cx - r * 0.1, cy - r * 0.28], fill=(120, 120, 140, 255))
    # The cap and the fuse, then the spark at its end.
    cap = [(cx + r * 0.42, cy - r * 0.86), (cx + r * 0.72, cy - r * 0.56)]
    pen.line(cap, fill=(150, 150, 160, 255), width=max(3, int(r * 0.3)))
    tip = (cx + r * 0.98, cy - r * 1.02)
    pen.line([cap[0], (cx + r * 0.8, cy - r * 1.05), tip], fill=(200, 160, 100, 255), width=max(1, int(r * 0.08)))
    pen.polygon(star_points(tip[0], tip[1], r * 0.26, r * 0.1, 6), fill=(255, 210, 40, 255), outline=(240, 90, 20, 255))


def draw_fireball(pen, name, w, h, text, fonts):
    # A ball of fire: flames licking up from an orange ball with a yellow core; "lit" puts it on a
    # glowing lantern disc.
    if "lit" in text.split():
        disc(pen, [1, 1, w - 2, h - 2], (250, 200, 60), max(2, w // 14))
    k = 0.7 if "lit" in text.split() else 0.8
    r = min(w, h) * k / 2
    cx, cy = w / 2, h / 2 + r * 0.18
    for colour, f in (((220, 40, 10), 1.0), ((250, 130, 20), 0.74), ((255, 220, 70), 0.45)):
        pen.polygon([(cx - r * f, cy), (cx - r * 0.55 * f, cy - r * 1.25 * f), (cx - r * 0.2 * f, cy - r * 0.75 * f),
                     (cx, cy - r * 1.45 * f), (cx + r * 0.25 * f, cy - r * 0.8 * f),
                     (cx + r * 0.6 * f, cy - r * 1.2 * f), (cx + r * f, cy)], fill=colour + (255,))
        pen.ellipse([cx - r * f, cy - r * f, cx + r * f, cy + r * f], fill=colour + (255,))


def draw_world(pen, name, w, h, text, fonts):
    # The pieces of the new worlds' comics, by the text's first word: the second world's clown tent,
    # its teddy bear (eyes on a bone of their own) and the eyes open or shut; the third world's
    # clouds, balloon, basket and the bear waving from it.
    what = text.split()[0] if text else ""
    dark = (40, 30, 40, 255)
    if what == "tent":  # a striped big top with a pennant, its door open at the foot
        stripes = [COLOURS["red"], (250, 245, 235)]
        n = 6
        for i in range(n):
            x0, x1 = w * (0.08 + 0.84 * i / n), w * (0.08 + 0.84 * (i + 1) / n)
            pen.polygon([(w * 0.5, h * 0.14), (x0, h * 0.5), (x1, h * 0.5)], fill=stripes[i % 2] + (255,))
            pen.rectangle([x0, h * 0.5, x1, h * 0.98], fill=stripes[(i + 1) % 2] + (255,))
        pen.line([(w * 0.08, h * 0.5), (w * 0.92, h * 0.5)], fill=(200, 160, 30, 255), width=max(3, h // 30))
        pen.polygon([(w * 0.38, h * 0.98), (w * 0.5, h * 0.62), (w * 0.62, h * 0.98)], fill=(60, 30, 40, 255))
        pen.line([(w * 0.5, h * 0.02), (w * 0.5, h * 0.16)], fill=dark, width=max(2, w // 60))
        pen.polygon([(w * 0.5, h * 0.02), (w * 0.66, h * 0.06), (w * 0.5, h * 0.1)], fill=COLOURS["yellow"] + (255,))
    elif what == "bear":  # a teddy standing, face to the viewer; the eyes are the "eyes" bone's
        fur, snout = TEDDY, (225, 185, 140)
        for x in (0.22, 0.58):  # legs
            blob(pen, [w * x, h * 0.74, w * (x + 0.2), h * 0.99], fur)
        for x in (0.04, 0.74):  # arms
            blob(pen, [w * x, h * 0.42, w * (x + 0.22), h * 0.7], fur)
        blob(pen, [w * 0.18, h * 0.4, w * 0.82, h * 0.9], fur)
        pen.ellipse([w * 0.32, h * 0.52, w * 0.68, h * 0.8], fill=snout + (255,))
        for x in (0.1, 0.66):  # ears
            blob(pen, [w * x, h * 0.0, w * (x + 0.24), h * 0.16], fur)
        blob(pen, [w * 0.14, h * 0.04, w * 0.86, h * 0.46], fur)
        pen.ellipse([w * 0.36, h * 0.29, w * 0.64, h * 0.44], fill=snout + (255,))
        pen.ellipse([w * 0.44, h * 0.3, w * 0.56, h * 0.35], fill=dark)
        pen.arc([w * 0.42, h * 0.32, w * 0.58, h * 0.42], 20, 160, fill=dark, width=max(2, w // 40))
    elif what in ("open", "shut"):  # two eyes, as dark ovals with a shine, or closed as arcs
        for x in (0.3, 0.7):
            if what == "open":
                pen.ellipse([w * x - h * 0.32, h * 0.1, w * x + h * 0.32, h * 0.9], fill=dark)
                pen.ellipse([w * x - h * 0.1, h * 0.2, w * x + h * 0.12, h * 0.45], fill=(255, 255, 255, 255))
            else:
                pen.arc([w * x - h * 0.4, h * 0.0, w * x + h * 0.4, h * 0.8], 20, 160, fill=dark, width=max(2, h // 8))
    elif what == "clouds":  # a row of soft white clouds
        for i, (x, y, r) in enumerate(((0.12, 0.6, 0.28), (0.3, 0.45, 0.38), (0.5, 0.62, 0.3), (0.7, 0.42, 0.4),
                                       (0.88, 0.6, 0.28))):
            pen.ellipse([w * x - h * r, h * y - h * r * 0.8, w * x + h * r, h * y + h * r * 0.8],
                        fill=(255, 255, 255, 235))
    elif what == "balloon":  # a hot-air balloon, its panels narrower towards the middle, roped below
        pen.polygon([(w * 0.2, h * 0.6), (w * 0.8, h * 0.6), (w * 0.62, h * 0.9), (w * 0.38, h * 0.9)],
                    fill=COLOURS["red"] + (255,), outline=shade(COLOURS["red"], 0.6) + (255,))
        for k, colour in ((0.46, COLOURS["red"]), (0.34, COLOURS["yellow"]), (0.2, COLOURS["red"]),
                          (0.08, COLOURS["yellow"])):
            pen.ellipse([w * (0.5 - k), h * 0.02, w * (0.5 + k), h * 0.78], fill=colour + (255,),
                        outline=shade(colour, 0.6) + (255,), width=max(2, w // 80))
        pen.rectangle([w * 0.38, h * 0.88, w * 0.62, h * 0.92], fill=shade(WOOD, 0.8) + (255,))
        for x0, x1 in ((0.4, 0.42), (0.6, 0.58)):
            pen.line([(w * x0, h * 0.92), (w * x1, h)], fill=dark, width=max(2, w // 60))
    elif what == "basket":  # a wicker basket
        blob(pen, [w * 0.06, h * 0.1, w * 0.94, h * 0.96], WOOD, radius=int(h * 0.14))
        for y in (0.38, 0.62):
            pen.line([(w * 0.1, h * y), (w * 0.9, h * y)], fill=shade(WOOD, 0.7) + (255,), width=max(2, h // 20))
        pen.rectangle([w * 0.02, h * 0.06, w * 0.98, h * 0.2], fill=shade(WOOD, 0.8) + (255,))
    elif what == "waving":  # the bear looking out of the basket, one paw up
        fur, snout = TEDDY, (225, 185, 140)
        blob(pen, [w * 0.7, h * 0.2, w * 0.92, h * 0.62], fur)
        for x in (0.1, 0.6):
            blob(pen, [w * x, h * 0.02, w * (x + 0.28), h * 0.24], fur)
        face(pen, [w * 0.14, h * 0.08, w * 0.86, h * 0.72], "smile", ears=fur)
        pen.ellipse([w * 0.38, h * 0.48, w * 0.62, h * 0.66], fill=snout + (255,))
        blob(pen, [w * 0.1, h * 0.66, w * 0.9, h * 1.0], fur)


# The entries drawn as a box labelled with their own name, listed in the pack's "labelled.txt" so
# that the screen checks can tell such a stand-in from a drawn picture when a screen shows one: a
# file by its name, a sheet frame by its name, its sheet's picture and its place there (x y w h).
LABELLED = []

DRAWERS = {"level": draw_level, "hat": draw_hat, "coin": draw_coin, "icon": draw_icon, "button": draw_button,
           "logo": draw_logo, "trail": draw_trail, "wood": draw_wood, "prop": draw_prop,
           "magic": draw_magic, "bomb": draw_bomb, "fireball": draw_fireball, "world": draw_world}


def write_sheet(out, name, frames, fallback):
    """Packs the frames (name, w, h) into rows of the sheet's picture and writes its property list."""
    from PIL import Image

    picture_name = re.sub(r"\.plist$", ".png", name)
    if not frames:
        frames = [(os.path.basename(picture_name), fallback[0], fallback[1], [])]
    places, x, y, row = [], 0, 0, 0
    for frame, w, h, how in frames:
        # An empty frame is trimmed to 2 x 2 clear pixels, as sheet packers trim: it keeps its size,
        # and the many bubble layers that show it cost next to nothing to draw.
        pw, ph = (2, 2) if EMPTY_FRAME.match(os.path.basename(frame)) else (w, h)
        if x and x + pw > SHEET_WIDTH:
            x, y, row = 0, y + row + 2, 0
        places.append((frame, x, y, w, h, pw, ph, how))
        x, row = x + pw + 2, max(row, ph)
    sheet = Image.new("RGBA", (max(p[1] + p[5] for p in places), y + row), (0, 0, 0, 0))
    body = []
    for frame, fx, fy, w, h, pw, ph, how in places:
        kind = how[0] if how else "frame"
        before = len(LABELLED)
        sheet.paste(picture(frame, kind, pw, ph, " ".join(how[1:])), (fx, fy))
        if len(LABELLED) > before:
            LABELLED[before:] = [f"{frame} {picture_name} {fx} {fy} {pw} {ph}"]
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
    if kind == "font":
        # The game's TrueType fonts are DejaVu faces (Debian's fonts-dejavu-core) under the names
        # the code and layouts use: the text names the face, DejaVu Sans Bold by default.
        face = f"/usr/share/fonts/truetype/dejavu/{text}.ttf" if text else FONT
        shutil.copyfile(face, path)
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
        frames = [(e[0], e[2], e[3], e[4].split()[1:]) for e in entries if e[1] == "frame" and sheet_of(e) == sheet[0]]
        write_sheet(out, sheet[0], frames, (sheet[2], sheet[3]))
    with open(os.path.join(out, "labelled.txt"), "w", encoding="utf-8") as f:
        f.write("".join(f"{name}\n" for name in sorted(set(LABELLED))))
    with open(os.path.join(out, ".stamp"), "w", encoding="utf-8") as f:
        f.write("drawn\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
