#!/usr/bin/env bash
# Installs what is missing, then builds and runs the tests: every test under
# AddressSanitizer and UndefinedBehaviorSanitizer, built by Clang; every test
# in the normal build by GCC, which also replays each fuzz target's corpus and
# builds the benchmarks; and every test of the platform's and the engine's
# programs that start threads under ThreadSanitizer. The two compilers'
# programs replay each other's recordings.
# A test that lacks a tool, a display or the built data skips, unless
# GH3_STRICT=1 (as CI sets it) makes it fail, naming what it lacks.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/deps.sh test
# Builds and test runs take CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL
# when they are set (as cmake and ctest themselves do), else every core.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# The sanitizer tree is built by Clang and the release tree by GCC (as
# play.sh builds the game, so the benchmarks measure that). Each tree's
# recording tests also have their sessions replayed by the other tree's
# programs, so both are built before either is tested.
# Both compile each test program's sources as one unity batch
# (GH3_UNITY_TESTS=ALL, see tests/CMakeLists.txt): that batch holds every two
# files of a program that a batch of any size could put together, so two test
# files that clash on a name fail here, with either compiler, whatever size
# the batches of a developer's tree have. Compiling the tests so also takes a
# fifth less processor time than in batches of 8.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGH3_SANITIZE=ON -DGH3_TESTS=ON -DGH3_BENCH=OFF \
  -DGH3_UNITY_TESTS=ALL \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGH3_REPLAY_PEER="$PWD/build/release" >/dev/null
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGH3_TESTS=ON -DGH3_BENCH=ON \
  -DGH3_UNITY_TESTS=ALL \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DGH3_REPLAY_PEER="$PWD/build/asan" >/dev/null
cmake --build build/asan -j "$jobs"
cmake --build build/release -j "$jobs"

# ThreadSanitizer needs a fixed address-space layout on some kernels.
norandom=()
setarch "$(uname -m)" -R true 2>/dev/null && norandom=(setarch "$(uname -m)" -R)
# The CI trees carry line tables only (-g1): enough for the sanitizers'
# reports and a profile's lines, at a fifth less compile time than full debug
# information; the code made is the same. ThreadSanitizer's tree is built at
# -O1, as that tool advises, in half the time of -O2. It builds no game: its
# tests of the built movie and logo read the release tree's data, so it comes
# after that tree.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGH3_TSAN=ON -DGH3_TESTS=ON -DGH3_BENCH=OFF \
  -DGH3_DATA_TREE="$PWD/build/release" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
cmake --build build/tsan -j "$jobs" --target test_programs
"${norandom[@]}" ctest --test-dir build/tsan/tests -j "$test_jobs" --output-on-failure

# The two trees are tested at once: most of the time goes into the games
# played under Xvfb, one at a time in each tree, and these leave the cores
# half idle. The release tree's report is shown after the sanitizer tree's.
ctest --test-dir build/release -j "$test_jobs" --output-on-failure >build/release/ctest.log 2>&1 &
release=$!
asan_status=0
ctest --test-dir build/asan -j "$test_jobs" --output-on-failure || asan_status=$?
release_status=0
wait "$release" || release_status=$?
cat build/release/ctest.log
[ "$asan_status" -eq 0 ] && [ "$release_status" -eq 0 ]
