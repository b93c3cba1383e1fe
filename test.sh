#!/usr/bin/env bash
# Checks that includes point down the floors, installs what is missing, checks the names of the C++ files changed
# since the branch left main (tools/check-names.sh), builds the test configuration (sanitizers on) and runs every test
# through CTest.
#
# The cases of each test program run in a shuffled order, a new one each run. The seed is printed first; a red run is
# replayed in the same order by giving it back: GTEST_RANDOM_SEED=<seed> ./test.sh. GTEST_SHUFFLE=0 ./test.sh runs
# them in the written order.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./tools/check-includes.sh
./tools/install-deps.sh
jobs=$(nproc)
export GTEST_SHUFFLE="${GTEST_SHUFFLE:-1}"
# GoogleTest takes seeds 1..99999 (0 would pick one from the clock, unprinted): a new one each run unless one is given.
export GTEST_RANDOM_SEED="${GTEST_RANDOM_SEED:-$(( $(date +%s%N) / 1000 % 99999 + 1 ))}"
echo "test order: GTEST_SHUFFLE=$GTEST_SHUFFLE GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED"
trap 'status=$?; [ "$status" -eq 0 ] || echo "test order of the failed run: GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED" >&2' EXIT
cmake --preset test
./tools/check-names.sh
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
