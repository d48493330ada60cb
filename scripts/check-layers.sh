#!/usr/bin/env bash
# Checks the layers' include rules over src/ (or the source folder given):
#   platform/  includes platform/ headers and libraries;
#   game/      includes game/ and platform/ headers and the C++ standard library only;
#   content/   includes content/, game/ and platform/ headers and the C++ standard library only.
# Every include that breaks a rule is listed as FILE:LINE: what is wrong.
set -euo pipefail
cd "$(dirname "$0")/.."
src="${1:-src}"
if [ ! -d "$src/platform" ] || [ ! -d "$src/game" ] || [ ! -d "$src/content" ]; then
  echo "layers: $src has no platform/, game/ and content/ folders" >&2
  exit 2
fi

# The headers of the C++ standard library (and the C headers it carries as <cname>).
std_headers=" algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat
  charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts
  condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring
  ctime cuchar cwchar cwctype deque exception execution filesystem format forward_list fstream
  functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits
  list locale map memory memory_resource mutex new numbers numeric optional ostream queue
  random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
  sstream stack stdexcept stop_token streambuf string string_view syncstream system_error
  thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray
  variant vector version "
std_headers=$(echo "$std_headers" | tr -s ' \n' ' ')

bad=0
report() {
  echo "$1" >&2
  bad=1
}

# Prints "LINE<TAB>KIND<TAB>NAME" for every include of a file; KIND is < or ".
includes_of() {
  grep -n -E '^[[:space:]]*#[[:space:]]*include|__has_include' "$1" |
    sed -n -E 's/^([0-9]+):.*(#[[:space:]]*include|__has_include)[[:space:]]*\(?[[:space:]]*([<"])([^>"]*)[>"].*/\1\t\3\t\4/p'
}

check_layer() {
  local layer=$1 allowed=$2 libraries=$3
  while IFS= read -r -d '' file; do
    while IFS=$'\t' read -r line kind name; do
      [ -n "$line" ] || continue
      if [ "$kind" = "<" ]; then
        if [ "$libraries" = no ] && [[ "$std_headers" != *" $name "* ]]; then
          report "$file:$line: $layer/ may not include the library header <$name>"
        fi
        continue
      fi
      local top=${name%%/*}
      if [ "$top" = "$name" ] || [[ " $allowed " != *" $top "* ]]; then
        report "$file:$line: $layer/ may include only $(echo "$allowed" | sed 's/\([a-z]*\)/\1\//g') headers, not \"$name\""
      fi
    done < <(includes_of "$file")
  done < <(find "$src/$layer" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z)
}

check_layer platform "platform" yes
check_layer game "game platform" no
check_layer content "content game platform" no

if [ $bad -ne 0 ]; then
  echo "layers: the includes above break the layers' rules" >&2
  exit 1
fi
echo "layers: platform, game and content include only what their layer may"
