#!/usr/bin/env bash
# Checks that includes point down the floors, installs what is missing, checks the names of the C++ files changed
# since the branch left main (tools/check-names.sh), builds the test configuration (sanitizers on) and runs every test
# through CTest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./tools/check-includes.sh
./tools/install-deps.sh
jobs=$(nproc)
cmake --preset test
./tools/check-names.sh
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
