#!/usr/bin/env bash
# Installs what is missing, then builds and runs the tests: the tests of the
# lists, key counters, frame task and sound device shared between threads
# under ThreadSanitizer; every test under AddressSanitizer and
# UndefinedBehaviorSanitizer; and every test in the normal build, which also
# replays each fuzz target's corpus and builds the benchmarks.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/deps.sh test
# Builds and test runs take CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL
# when they are set (as cmake and ctest themselves do), else every core.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# ThreadSanitizer needs a fixed address-space layout on some kernels.
norandom=()
setarch "$(uname -m)" -R true 2>/dev/null && norandom=(setarch "$(uname -m)" -R)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGH3_TSAN=ON -DGH3_TESTS=ON -DGH3_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target test_threads
"${norandom[@]}" build/tsan/tests/test_threads --gtest_brief=1 --gtest_filter='Atomic*:TaskKeysTest.*:VBLTask.*:SoundDevice*'

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGH3_SANITIZE=ON -DGH3_TESTS=ON -DGH3_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan -j "$test_jobs" --output-on-failure

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGH3_TESTS=ON -DGH3_BENCH=ON >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release -j "$test_jobs" --output-on-failure
