#!/usr/bin/env bash
# Installs what is missing, builds the release configuration, builds the demo content next to the game and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
game_dir=build/release/game
./build/release/tools/contentkit/contentkit demo content/demo "$game_dir"
exec "$game_dir/dun" "$@"
