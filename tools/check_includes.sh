#!/usr/bin/env bash
# The layer rule, checked on the source tree:
#   platform/ < engine/ < game/, and inside the engine
#   core < blit < gfx, core < sound, rooms over gfx and sound, app on top.
# An include may only reach its own tier or one below it. tools/ stands over
# them all: the game, the engine and platform/ never include a tool's header. Only platform/ may
# use the operating system: SDL, OpenGL, POSIX headers and /proc stay there,
# as a porting layer keeps its forbidden-header list.
#
#   tools/check_includes.sh [root]     root defaults to the project folder
# Prints each violation as "file:line: reason" and exits 1 when there is any.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

# What each engine tier may include of the engine.
declare -A allowed=(
  [core]="core"
  [blit]="core blit"
  [gfx]="core blit gfx"
  [sound]="core sound"
  [rooms]="core blit gfx sound rooms"
  [app]="core blit gfx sound rooms app"
)

# Headers of the operating system and its libraries, by name pattern.
forbidden='^(SDL2?/|SDL[_.]|GL/|GLES|EGL/|KHR/|X11/|unistd\.h|fcntl\.h|dirent\.h|dlfcn\.h|pthread\.h|poll\.h|termios\.h|pwd\.h|grp\.h|glob\.h|signal\.h|csignal|sys/|netinet/|arpa/|spawn\.h|semaphore\.h|sched\.h|link\.h)'

# The layer (and engine tier) a path in the tree belongs to, into $layer.
layer_of() {
  case "$1" in
    platform/*) layer=platform ;;
    engine/*/*) layer="${1#engine/}"; layer="engine/${layer%%/*}" ;;
    engine/*) layer=engine/ ;;
    game/*) layer=game ;;
    tools/*) layer=tools ;;
    *) layer=other ;;
  esac
}

status=0
report() { echo "$1: $2"; status=1; }

# Engine sources outside a tier folder.
while IFS= read -r file; do
  report "$file" "engine sources live in a tier folder (engine/core, engine/gfx ...)"
done < <(find engine -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

while IFS=: read -r file line text; do
  layer_of "$file"; from=$layer
  if [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    target="${BASH_REMATCH[1]}"
    layer_of "$target"; to=$layer
    case "$from:$to" in
      platform:engine/* | platform:game) report "$file:$line" "platform/ includes $target (an upper layer)" ;;
      engine/*:game) report "$file:$line" "the engine includes $target (the game)" ;;
      platform:tools | engine/*:tools | game:tools) report "$file:$line" "includes $target (a tool's header)" ;;
      engine/*:engine/*)
        ft="${from#engine/}"; tt="${to#engine/}"
        if [[ " ${allowed[$ft]:-} " != *" $tt "* ]]; then
          report "$file:$line" "engine/$ft includes $target (tier $tt is not below it)"
        fi ;;
    esac
  elif [[ "$text" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
    target="${BASH_REMATCH[1]}"
    if [ "$from" != platform ] && [[ "$target" =~ $forbidden ]]; then
      report "$file:$line" "uses the system header <$target>; only platform/ may"
    fi
  elif [ "$from" != platform ] && [[ "$text" == *'"/proc'* ]]; then
    report "$file:$line" "reads /proc; only platform/ may"
  fi
done < <(grep -rnH -E '#[[:space:]]*include|"/proc' platform engine game --include='*.h' --include='*.cpp' 2>/dev/null | sort -t: -k1,1 -k2,2n)

[ $status -eq 0 ] && echo "include rules: ok"
exit $status
