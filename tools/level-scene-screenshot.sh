#!/usr/bin/env bash
# Makes docs/level-scene.png, the README's picture of the playing scene: level 1 drawn with the asset
# pack at 720 x 1280 by the test that checks its bubbles (LevelScenePictureTest), kept at half size.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWERROR=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target window_game_tests
(cd build/release && SDL_AUDIODRIVER=dummy ./window_game_tests --gtest_filter='LevelScenePictureTest.*' >/dev/null 2>&1) ||
  { echo "LevelScenePictureTest failed: run it in build/release to see why" >&2; exit 1; }
# Pillow is Debian's python3-pil, in the system interpreter.
/usr/bin/python3 - build/release/level-scene.png docs/level-scene.png <<'PY'
import sys
from PIL import Image
picture = Image.open(sys.argv[1]).convert("RGB")
picture = picture.resize((picture.width // 2, picture.height // 2), Image.LANCZOS)
picture.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(sys.argv[2], optimize=True)
PY
echo "wrote docs/level-scene.png"
