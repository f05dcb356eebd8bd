#!/bin/sh
# Every C++ file of the tree as .clang-format has it. Lists the files that
# differ and fails if there are any; with --report it only lists them.
#   tools/check-format.sh            fail on any difference
#   tools/check-format.sh --report   list, but pass
#   tools/check-format.sh --fix      reformat the files in place
set -eu
cd "$(dirname "$0")/.."
mode=check
case "${1:-}" in
  --report) mode=report ;;
  --fix) mode=fix ;;
  "") ;;
  *) echo "usage: $0 [--report|--fix]" >&2; exit 2 ;;
esac
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  echo "check-format: $CLANG_FORMAT not found (Debian: clang-format)" >&2
  [ "$mode" = report ] && exit 0
  exit 1
fi
files=$(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
  'bench/*.cpp' 'bench/*.h')
if [ "$mode" = fix ]; then
  echo "$files" | xargs "$CLANG_FORMAT" -i
  exit 0
fi
bad=0
lines=0
for f in $files; do
  n=$("$CLANG_FORMAT" --output-replacements-xml "$f" | grep -c '<replacement ' || true)
  if [ "$n" -gt 0 ]; then
    echo "$f: $n replacement(s)"
    bad=$((bad + 1))
    lines=$((lines + n))
  fi
done
if [ "$bad" -eq 0 ]; then
  echo "format: every file as .clang-format has it"
  exit 0
fi
echo "format: $bad file(s) differ from .clang-format ($lines replacements); tools/check-format.sh --fix mends them"
[ "$mode" = report ] && exit 0
exit 1
