#!/usr/bin/env bash
# Runs chosen tests of a built tree again and again on chosen cores, under
# load if asked, and prints how each fared: for the tests that play the game
# under Xvfb (and the window helper's tests), whose waits a busy machine
# stretches, to show how often they pass where CI runs them (two cores).
#
# usage: tools/play_loop.sh [options] TREE PATTERN...
#   TREE      a built tree, e.g. build/asan or build/release.
#   PATTERN   a gtest name or pattern (as --gtest_filter takes it) of the
#             tree's test program, e.g. '*UnderXvfb*', 'Program.TheWindowHelper*'
#             or 'ProgramPlay.GuardRoomsCreaturesAreMetWhereTheHeroArrivesUnderXvfb';
#             each test that one matches is run on its own, as ctest runs it.
# options:
#   -n N        runs of each test (default 3); the runs go in rounds, every
#               test once, then every test again, and so on.
#   -c CPUS     the cores the tests run on, a taskset list (default 0,1).
#   -k K        starts K busy loops for the load (default none).
#   -e COMMAND  starts COMMAND (through sh -c) for the load, as well.
#   -l CPUS     the cores the load runs on: a taskset list, "same" (the
#               tests' cores) or "others" (every other core; the default).
#   -p PROGRAM  the test program in TREE/tests (default test_game_shell).
#   -o DIR      where the output of each failed run is kept, as
#               TEST.RUN.log (default TREE/play-loop); passed runs keep none.
#   -t SECONDS  the time limit of one run (default 1800, ctest's).
#
# Each run takes the tree's lock of the tests played under Xvfb (the file
# GH3_XVFB_LOCK of its CMakeCache.txt, TREE/xvfb_play.lock unless set) with
# flock, as ctest's entries of those tests do: a ctest of the same tree, or
# a loop on a tree that shares the lock, never plays a game at the same time.
# The load is stopped when the runs are over (or the script is interrupted).
#
# It prints a table: each test, its passes of its runs, its slowest run (in
# seconds, without the wait for the lock) and, where it failed, the files
# keeping those runs' output (a run whose test skipped counts as failed). It
# exits 0 when every run passed, else 1.
#
# examples:
#   tools/play_loop.sh -n 20 -c 2,3 -k 2 -l same build/release 'Program.TheWindowHelper*'
#   tools/play_loop.sh -n 3 -k 4 build/asan '*UnderXvfb*'
set -euo pipefail

runs=3
cpus=0,1
loops=0
command=''
load=others
program=test_game_shell
out=''
limit=1800
while getopts 'n:c:k:e:l:p:o:t:h' option; do
    case $option in
        n) runs=$OPTARG ;;
        c) cpus=$OPTARG ;;
        k) loops=$OPTARG ;;
        e) command=$OPTARG ;;
        l) load=$OPTARG ;;
        p) program=$OPTARG ;;
        o) out=$OPTARG ;;
        t) limit=$OPTARG ;;
        *) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [ $# -lt 2 ]; then
    echo "usage: $0 [-n N] [-c CPUS] [-k K] [-e COMMAND] [-l CPUS|same|others] [-p PROGRAM] [-o DIR] [-t SECONDS] TREE PATTERN..." >&2
    exit 2
fi
tree=$(cd "$1" && pwd)
shift
binary=$tree/tests/$program
[ -x "$binary" ] || { echo "no test program $binary: build the tree first" >&2; exit 2; }
out=${out:-$tree/play-loop}
mkdir -p "$out"
lock=$(sed -n 's/^GH3_XVFB_LOCK:[A-Z]*=//p' "$tree/CMakeCache.txt" 2>/dev/null)
lock=${lock:-$tree/xvfb_play.lock}

# The cores of the load.
case $load in
    same) load_cpus=$cpus ;;
    others)
        # Every core this script may use but the tests'.
        expand() {
            local part
            for part in ${1//,/ }; do seq "${part%-*}" "${part#*-}"; done
        }
        mine=$(taskset -cp $$ | sed 's/.*: //')
        load_cpus=$(comm -23 <(expand "$mine" | sort) <(expand "$cpus" | sort) | sort -n | paste -sd, -)
        [ -n "$load_cpus" ] || load_cpus=$cpus ;;
    *) load_cpus=$load ;;
esac

# The tests the patterns name, each once, in the order found.
tests=()
for pattern in "$@"; do
    while IFS= read -r name; do
        case " ${tests[*]-} " in *" $name "*) ;; *) tests+=("$name") ;; esac
    done < <("$binary" --gtest_list_tests --gtest_filter="$pattern" | awk '
        /^[^ ]/ { suite = $1; next }
        /^  [^ ]/ { print suite $1 }')
done
[ ${#tests[@]} -gt 0 ] || { echo "no test matches: $*" >&2; exit 2; }

# The load: busy loops and the command, each in a process group of its own,
# ended (by their ids) when the script ends.
load_groups=()
stop_load() {
    for group in "${load_groups[@]-}"; do
        [ -n "$group" ] && kill -- "-$group" 2>/dev/null || true
    done
}
trap stop_load EXIT
trap 'exit 130' INT TERM
for _ in $(seq 1 "$loops"); do
    setsid taskset -c "$load_cpus" sh -c 'while :; do :; done' &
    load_groups+=($!)
done
if [ -n "$command" ]; then
    setsid taskset -c "$load_cpus" sh -c "$command" >/dev/null 2>&1 &
    load_groups+=($!)
fi
echo "tree $tree, tests on cores $cpus, load: $loops busy loops${command:+ and '$command'} on cores $load_cpus;" \
    "${#tests[@]} tests, $runs runs each; lock $lock" >&2

declare -A passes slowest failures
for test in "${tests[@]}"; do
    passes[$test]=0
    slowest[$test]=0
    failures[$test]=''
done
for run in $(seq 1 "$runs"); do
    for test in "${tests[@]}"; do
        log=$out/${test//\//_}.$run.log
        exec 9>>"$lock"
        flock 9
        start=$(date +%s.%N)
        status=0
        timeout -k 10 "$limit" taskset -c "$cpus" "$binary" --gtest_filter="$test" >"$log" 2>&1 ||
            status=$?
        seconds=$(awk -v start="$start" -v end="$(date +%s.%N)" 'BEGIN { printf "%.1f", end - start }')
        flock -u 9
        exec 9>&-
        # A test that skipped passed no run: it counts as failed.
        if [ "$status" = 0 ] && ! grep -q '^\[  SKIPPED \]' "$log"; then
            passes[$test]=$((passes[$test] + 1))
            rm -f "$log"
            verdict=passed
        else
            failures[$test]="${failures[$test]}${failures[$test]:+ }$log"
            verdict="failed (status $status)"
        fi
        if awk -v a="$seconds" -v b="${slowest[$test]}" 'BEGIN { exit !(a > b) }'; then slowest[$test]=$seconds; fi
        printf '%s run %d: %s in %.1f s\n' "$test" "$run" "$verdict" "$seconds" >&2
    done
done

width=4
for test in "${tests[@]}"; do [ ${#test} -gt $width ] && width=${#test}; done
printf "%-${width}s  %11s  %9s  %s\n" test passes/runs slowest 'failed runs kept in'
all=0
for test in "${tests[@]}"; do
    printf "%-${width}s  %11s  %7.1f s  %s\n" "$test" "${passes[$test]}/$runs" "${slowest[$test]}" "${failures[$test]}"
    [ "${passes[$test]}" = "$runs" ] || all=1
done
exit $all
