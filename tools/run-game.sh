#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it with the arguments given (headless without a
# display: it plays three levels on the virtual clock and prints what happens).
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/game/bubbles_game
for arg in "$@"; do
  if [[ "$arg" == "--help" || "$arg" == "-h" ]]; then
    # Answered before any install or build.
    echo "usage: tools/run-game.sh [game arguments]: builds $game (Release) and runs it"
    if [[ -x "$game" ]]; then
      echo "the game's arguments (from the last build):"
      "$game" --help
    else
      echo "the game's arguments are listed in linux/README.md (the game is not built yet)"
    fi
    exit 0
  fi
done
tools/install-deps.sh
# The game has a build folder of its own: the test command's folders use other flags (warnings as
# errors, sanitizers), and sharing one would rebuild everything each time the two alternate.
cmake -S . -B build/game -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/game -j "$(nproc)" --target bubbles_game
exec "$game" "$@"
