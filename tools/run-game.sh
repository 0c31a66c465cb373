#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it headless for a few virtual seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# The game has a build folder of its own: the test command's folders use other flags (warnings as
# errors, sanitizers), and sharing one would rebuild everything each time the two alternate.
cmake -S . -B build/game -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/game -j "$(nproc)" --target bubbles_game
exec build/game/bubbles_game "$@"
