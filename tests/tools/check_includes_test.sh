#!/usr/bin/env bash
# The include-rule check against a small tree of its own: each case is one
# source file; a bad one must be reported with its reason, a good one not at
# all, and the check must fail while any bad one is there.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/tools/check_includes.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

failures=0
# path | line | expected report ("" = must not be reported)
cases=(
  'engine/core/Up.cpp|#include "engine/app/Dialogs.h"|tier app is not below it'
  'engine/gfx/Up.cpp|#include "engine/rooms/Levels.h"|tier rooms is not below it'
  'engine/sound/Side.cpp|#include "engine/gfx/PixMaps.h"|tier gfx is not below it'
  'engine/blit/Up.cpp|#include "engine/gfx/Sprites.h"|tier gfx is not below it'
  'engine/rooms/Game.cpp|#include "game/shell/Startup.h"|the engine includes'
  'platform/Up.cpp|#include "engine/core/Files.h"|platform/ includes'
  'platform/Game.cpp|#include "game/shell/Main.h"|platform/ includes'
  'game/shell/Tool.cpp|#include "tools/builder/Builder.h"|includes tools/builder/Builder.h (a tool'"'"'s header)'
  'engine/rooms/Tool.cpp|#include "tools/check/Check.h"|includes tools/check/Check.h (a tool'"'"'s header)'
  'platform/Tool.cpp|#include "tools/atlas/Atlas.h"|includes tools/atlas/Atlas.h (a tool'"'"'s header)'
  'engine/Loose.cpp|#include "platform/Memory.h"|engine sources live in a tier folder'
  'engine/core/Os.cpp|#include <unistd.h>|uses the system header'
  'game/shell/Sdl.cpp|#include <SDL2/SDL.h>|uses the system header'
  'engine/app/Gl.cpp|#include <GL/gl.h>|uses the system header'
  'engine/core/Proc.cpp|const char* kStat = "/proc/self/stat";|reads /proc'
  'engine/app/Down.cpp|#include "engine/rooms/Levels.h"|'
  'engine/rooms/Down.cpp|#include "engine/sound/Sounds.h"|'
  'engine/gfx/Down.cpp|#include "engine/blit/SpriteBlit.h"|'
  'game/shell/Down.cpp|#include "engine/app/Engine.h"|'
  'platform/Os.cpp|#include <SDL2/SDL.h>|'
  'engine/core/Std.cpp|#include <vector>|'
)
for c in "${cases[@]}"; do
  IFS='|' read -r path line _ <<<"$c"
  mkdir -p "$tree/$(dirname "$path")"
  printf '%s\n' "$line" >"$tree/$path"
done

out=$(bash "$check" "$tree")
status=$?
if [ $status -ne 1 ]; then
  echo "FAIL: the check exited $status on a tree with violations"
  failures=$((failures + 1))
fi
for c in "${cases[@]}"; do
  IFS='|' read -r path _ expected <<<"$c"
  reported=$(grep -F "$path" <<<"$out")
  if [ -n "$expected" ] && [[ "$reported" != *"$expected"* ]]; then
    echo "FAIL: $path not reported as \"$expected\" (got: ${reported:-nothing})"
    failures=$((failures + 1))
  elif [ -z "$expected" ] && [ -n "$reported" ]; then
    echo "FAIL: $path reported: $reported"
    failures=$((failures + 1))
  fi
done

# With the bad files gone the same tree passes.
for c in "${cases[@]}"; do
  IFS='|' read -r path _ expected <<<"$c"
  [ -n "$expected" ] && rm "$tree/$path"
done
if ! bash "$check" "$tree" >/dev/null; then
  echo "FAIL: the check rejects a tree of allowed includes"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "include-rule check: all cases as expected"
exit $((failures > 0))
