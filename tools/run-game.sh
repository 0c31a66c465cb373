#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it headless for a few virtual seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target bubbles_game
exec build/release/bubbles_game "$@"
