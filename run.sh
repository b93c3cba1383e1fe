#!/usr/bin/env bash
# Installs what is missing, builds the release configuration, builds the demo content next to the game and starts it.
# With nothing changed it only checks: the build tree re-runs CMake itself when a CMake file changes, and the demo
# set is rebuilt only when its sources, the content kit or the data key setting changed since the last build.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./tools/install-deps.sh
[[ -f build/release/build.ninja ]] || cmake --preset release
cmake --build --preset release -j "$(nproc)"
game_dir=build/release/game
kit=./build/release/tools/contentkit/contentkit
stamp="$game_dir/.demo-stamp"
key_digest=$(printf '%s' "${DUN_DATA_KEY:-}" | sha256sum | cut -d' ' -f1)
if [[ ! -f "$stamp" || "$kit" -nt "$stamp" || "$(cat "$stamp")" != "$key_digest" ||
      -n "$(find content/demo -newer "$stamp" -print -quit)" ]]; then
  rm -f "$stamp"
  "$kit" demo content/demo "$game_dir"
  printf '%s' "$key_digest" > "$stamp"
fi
exec "$game_dir/dun" "$@"
