#!/usr/bin/env bash
# The gallery of screens: builds the gallery test, runs every state it knows (each screen and popup
# of the game in each state a player meets, reached from a launch on the virtual clock and drawn at
# 720 x 1280 with the asset pack), and writes docs/screens: one picture per state at half size and
# README.md, the index page with their thumbnails and a line each. The same states are the ctest
# screen_gallery tests, which fail on what a player would call broken.
#   tools/gallery.sh [--full DIR]    also keep the 720 x 1280 pictures in DIR
set -euo pipefail
cd "$(dirname "$0")/.."
full=""
case "${1:-}" in
  --full) full="${2:?--full wants a folder}" ;;
  "") ;;
  -h|--help) sed -n 2,7p "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "usage: tools/gallery.sh [--full DIR]" >&2; exit 2 ;;
esac
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWERROR=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target screen_gallery

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/shots"
# Faults do not stop the pictures: they are what the pictures are for. The test names them.
status=0
(cd build/release && BUBBLES_GALLERY_DIR="$work/shots" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
  ./screen_gallery > "$work/run.txt" 2>&1) || status=$?
# The states in gallery order, as the test lists them.
build/release/screen_gallery --gtest_list_tests | sed -n 's/^  ShowsNoFault\/\([a-z0-9_]*\).*/\1/p' > "$work/order.txt"
[ -s "$work/order.txt" ] || { echo "the gallery lists no states" >&2; exit 1; }

rm -rf docs/screens
mkdir -p docs/screens
# Pillow is Debian's python3-pil, in the system interpreter.
/usr/bin/python3 - "$work/shots" "$work/order.txt" docs/screens "$full" <<'PY'
import os
import shutil
import sys
from PIL import Image

shots, order, out, full = sys.argv[1:5]
names = [line.strip() for line in open(order) if line.strip()]
rows = []
for name in names:
    source = os.path.join(shots, name + ".png")
    if not os.path.exists(source):
        sys.exit(f"the state {name} wrote no picture")
    if full:
        os.makedirs(full, exist_ok=True)
        shutil.copyfile(source, os.path.join(full, name + ".png"))
    picture = Image.open(source).convert("RGB")
    picture = picture.resize((picture.width // 2, picture.height // 2), Image.LANCZOS)
    picture.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(
        os.path.join(out, name + ".png"), optimize=True)
    line = open(os.path.join(shots, name + ".txt"), encoding="utf-8").read().strip()
    rows.append((name, line))

with open(os.path.join(out, "README.md"), "w", encoding="utf-8") as f:
    f.write("# Every screen, in each state a player meets\n\n")
    f.write("Made by `tools/gallery.sh` from the states of the gallery test (`linux/gallery/`): each state is\n"
            "reached from a launch of the game on the virtual clock, in the real scenes with the real layouts\n"
            "and the asset pack, and drawn at 720 x 1280 through the software renderer (kept here at half size).\n"
            "The ctest `screen_gallery` tests check the same states for stand-in pictures and fonts, widgets\n"
            "off the screen or out of their popup's frame, touchable widgets over each other or too small to\n"
            "tap, labels wider than their box, and popups left from an earlier play; and what each caption\n"
            "says it shows after \"It shows\": figures and looks read from the game's own state (the level\n"
            "record, the store, the wallet), each checked on the drawn picture.\n\n")
    f.write(f"{len(rows)} states.\n\n")
    f.write("| | State | What it shows |\n|---|---|---|\n")
    for name, line in rows:
        f.write(f'| <a href="{name}.png"><img src="{name}.png" width="120" alt="{name}"></a> | `{name}` | {line} |\n')
print(f"wrote {len(rows)} states into {out}")
PY
if [ "$status" -ne 0 ]; then
  grep -E '^[a-z0-9_]+: ' "$work/run.txt" | sort -u >&2 || true
  echo "some states show faults (above); the pictures are written all the same" >&2
fi
exit "$status"
