#!/usr/bin/env bash
# The layers' include rules hold at compile time and in the check script:
#   check_layers.sh SOURCE_DIR BUILD_DIR
# A game file that includes content, a platform file that includes game and a game file that
# includes a library header each fail to compile for that include, while a content file that
# includes every layer compiles; the check script lists exactly the bad includes of a small
# fixture tree and passes the real tree.
set -uo pipefail
source=$1 build=$2
fail=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

refused() {  # target, the header its compile must not find
  if cmake --build "$build" --target "$1" >"$log" 2>&1; then
    echo "FAIL: $1 compiled, but it includes $2"
    fail=1
  elif ! grep -q -F "$2: No such file or directory" "$log"; then
    echo "FAIL: $1 failed for another reason than its include of $2:"
    tail -20 "$log"
    fail=1
  fi
}

refused layer_game_includes_content "content/world/pose.h"
refused layer_platform_includes_game "game/core/GameConstants.h"
refused layer_game_includes_sdl "SDL.h"
if ! cmake --build "$build" --target layer_content_includes_every_layer >"$log" 2>&1; then
  echo "FAIL: a content file that includes every layer does not compile:"
  tail -20 "$log"
  fail=1
fi

fixture=$source/tests/layers/fixture
"$source/scripts/check-layers.sh" "$fixture" >/dev/null 2>"$log"
status=$?
expected="$fixture/content/world/table.cpp:5: content/ may include only content/ game/ platform/ headers, not \"table_local.h\"
$fixture/content/world/table.cpp:6: content/ may not include the library header <sqlite3.h>
$fixture/content/world/table.cpp:8: content/ may not include the library header <SDL2/SDL.h>
$fixture/game/core/bank.cpp:3: game/ may not include the library header <nlohmann/json.hpp>
$fixture/game/core/bank.cpp:6: game/ may include only game/ platform/ headers, not \"content/world/table.h\"
$fixture/platform/audio/voice.cpp:1: platform/ may include only platform/ headers, not \"game/core/bank.h\""
got=$(grep -v '^layers: ' "$log" | sort)
if [ $status -ne 1 ] || [ "$got" != "$(sort <<<"$expected")" ]; then
  echo "FAIL: check-layers.sh on the fixture (status $status) said:"
  cat "$log"
  echo "instead of:"
  echo "$expected"
  fail=1
fi
if ! "$source/scripts/check-layers.sh" >"$log" 2>&1; then
  echo "FAIL: the tree breaks the layers' rules:"
  cat "$log"
  fail=1
fi
[ $fail -eq 0 ] && echo "layers hold"
exit $fail
