#!/usr/bin/env bash
# Makes the README's two pictures, kept at half size: docs/level-scene.png, level 1's playing scene
# drawn with the asset pack at 720 x 1280 by the test that checks its bubbles (LevelScenePictureTest),
# and docs/map.png, the level map as a new player first sees it in the game (a --screenshots run).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWERROR=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target window_game_tests bubbles_game
(cd build/release && SDL_AUDIODRIVER=dummy ./window_game_tests --gtest_filter='LevelScenePictureTest.*' >/dev/null 2>&1) ||
  { echo "LevelScenePictureTest failed: run it in build/release to see why" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh player: only level 1 open. The picture taken when the map first shows is the one after its line.
BUBBLES_DATA_DIR="$work/data" SDL_AUDIODRIVER=dummy build/release/bubbles_game --headless --seconds 3 \
  --screenshots "$work/shots" > "$work/run.txt" 2>/dev/null
map=$(awk '/LevelsMapLayer/ { getline; print $1; exit }' "$work/run.txt")
[ -n "$map" ] && [ -f "$map" ] || { echo "the game never showed the map" >&2; exit 1; }

# Pillow is Debian's python3-pil, in the system interpreter.
/usr/bin/python3 - build/release/level-scene.png docs/level-scene.png "$map" docs/map.png <<'PY'
import sys
from PIL import Image
for source, target in zip(sys.argv[1::2], sys.argv[2::2]):
    picture = Image.open(source).convert("RGB")
    picture = picture.resize((picture.width // 2, picture.height // 2), Image.LANCZOS)
    picture.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(target, optimize=True)
PY
echo "wrote docs/level-scene.png and docs/map.png"
