#!/usr/bin/env bash
# Checks that includes point down the floors, installs what is missing, builds the test configuration (sanitizers
# on) and runs every test through CTest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./tools/check-includes.sh
./tools/install-deps.sh
jobs=$(nproc)
cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
