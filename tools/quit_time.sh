#!/bin/sh
# Times the quit as a player meets it: the game runs under a virtual X server
# of its own (Xvfb) with its sound device open on a sound server, shows the
# main screen, and is asked to quit from there, by Ctrl+Q typed into its
# focused window (xdotool) or by SIGTERM. The time runs from the moment the
# key is sent (or the signal) to the end of the process. Prints one line per
# run and the median.
#
# usage: tools/quit_time.sh PROGRAM XHELPER [RUNS] [key|term]
#   PROGRAM  the built game (build/release/game/gloamhold3)
#   XHELPER  the tests' window helper (build/release/tests/gh3_xwindow)
#   RUNS     how many quits to time (5)
#   key|term how to ask: Ctrl+Q (key, the default) or SIGTERM (term)
#
# Sound: when PULSE_SERVER names a running server it is used; otherwise, when
# pulseaudio is installed, the script starts a server of its own with one
# null sink (nothing is heard) for the runs and stops it at the end; failing
# both, SDL's dummy driver stands in and the line says so. Each run has a
# fresh folder for preferences and heroes, made by an untimed first launch,
# so the quit is that of a player who has played before. With GH3_QUIT_LOGS
# set to a folder, the program's output of each run is kept there.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 PROGRAM XHELPER [RUNS] [key|term]" >&2
    exit 4
fi
program=$(realpath "$1")
xhelper=$(realpath "$2")
runs=${3:-5}
how=${4:-key}
case "$how" in key|term) ;; *) echo "$0: ask by 'key' or 'term'" >&2; exit 4;; esac
for tool in xvfb-run xauth xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$0: $tool missing" >&2; exit 3; }
done

work=$(mktemp -d /tmp/gh3_quit_time_XXXXXX)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    if [ -n "${GH3_QUIT_LOGS:-}" ]; then mkdir -p "$GH3_QUIT_LOGS" && cp "$work"/*.log "$GH3_QUIT_LOGS"/ 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

audio=dummy
if [ -n "${PULSE_SERVER:-}" ] && command -v pactl >/dev/null 2>&1 && pactl info >/dev/null 2>&1; then
    audio=pulseaudio
elif command -v pulseaudio >/dev/null 2>&1; then
    mkdir -p "$work/pulse"
    XDG_RUNTIME_DIR="$work/pulse" HOME="$work/pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        -L module-null-sink -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
        --log-target=file:"$work/pulse/log" >/dev/null 2>&1 &
    server_pid=$!
    export PULSE_SERVER="unix:$work/pulse/native"
    for i in $(seq 1 50); do
        [ -S "$work/pulse/native" ] && break
        sleep 0.1
    done
    [ -S "$work/pulse/native" ] && audio=pulseaudio
fi
if [ "$audio" = dummy ]; then unset PULSE_SERVER || true; fi
echo "sound: $audio  ask: $how  load: $(cut -d' ' -f1-3 /proc/loadavg)"

# One launch under Xvfb: waits for the main screen, asks it to quit, and
# prints "quit_ms N" and "streams N" (the sound server's open streams at the
# moment of asking; "-" without a server).
cat >"$work/run.sh" <<'EOF'
"$GH3_PROGRAM" --no-intros >>"$GH3_LOG" 2>&1 & game=$!
"$GH3_XHELPER" 'Gloamhold 3' 120 0.5 0.4 keep >/dev/null || { echo 'no window'; kill -9 $game; exit 1; }
id=$(xdotool search --onlyvisible --name '^Gloamhold 3$' 2>/dev/null | head -n 1)
xdotool windowfocus --sync "$id" 2>/dev/null || true
# The main screen runs its frames before it is asked.
"$GH3_XHELPER" 'Gloamhold 3' 60 0.02 0.02 keep >/dev/null
streams=-
if [ "$GH3_AUDIO_SERVER" = pulseaudio ]; then
    streams=$(pactl list short sink-inputs 2>/dev/null | wc -l)
fi
start=$(date +%s%N)
if [ "$GH3_ASK" = term ]; then kill -TERM $game; else xdotool key --clearmodifiers ctrl+q; fi
wait $game; status=$?
end=$(date +%s%N)
echo "streams $streams"
echo "status $status"
echo "quit_ms $(( (end - start) / 1000000 ))"
EOF

export GH3_PROGRAM="$program" GH3_XHELPER="$xhelper" GH3_ASK="$how" GH3_AUDIO_SERVER="$audio"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="$audio"
export GH3_HOME="$work/home"
mkdir -p "$GH3_HOME"
GH3_LOG="$work/first.log" xvfb-run -a -s '-screen 0 1024x768x24' sh "$work/run.sh" >/dev/null 2>&1 || true

times=
for n in $(seq 1 "$runs"); do
    out=$(GH3_LOG="$work/run$n.log" xvfb-run -a -s '-screen 0 1024x768x24' sh "$work/run.sh" 2>&1) || true
    ms=$(echo "$out" | sed -n 's/^quit_ms //p')
    streams=$(echo "$out" | sed -n 's/^streams //p')
    status=$(echo "$out" | sed -n 's/^status //p')
    if [ -z "$ms" ] || [ "$status" != 0 ]; then
        echo "run $n: failed: $out"
        cat "$work/run$n.log" >&2 || true
        continue
    fi
    echo "run $n: ${ms} ms (sound streams open: $streams)"
    times="$times $ms"
done
[ -n "$times" ] || exit 1
echo "$times" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { printf "median %d ms of %d runs\n", v[int((NR + 1) / 2)], NR }'
