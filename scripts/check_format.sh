#!/usr/bin/env bash
# Fails, listing them, when tracked C++ files differ from what clang-format 14 makes of them with
# the repository's .clang-format. Fix one with: clang-format -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

format=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q 'version 14\.'; then
    format=$candidate
    break
  fi
done
if [ -z "$format" ]; then
  echo "check_format: clang-format 14 not found (apt-get install clang-format-14)" >&2
  exit 2
fi

unformatted=$(git ls-files -z '*.cpp' '*.h' '*.hpp' |
  xargs -0 -n 16 -P 4 sh -c 'for f; do "$0" --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' "$format" |
  sort)
if [ -n "$unformatted" ]; then
  echo "Not clang-format clean ($(echo "$unformatted" | wc -l) files):"
  echo "$unformatted" | sed 's/^/  /'
  exit 1
fi
