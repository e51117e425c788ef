#!/usr/bin/env bash
# Checks that every C++ source and header tracked by git is formatted as its .clang-format says
# (the one at the top for the program, tests, benchmarks and fuzz targets; baselib/.clang-format
# for libGravik). Lists the files that differ and fails; `scripts/check_format.sh --fix`
# formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "format check: clang-format-14 is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 "$format" -i
  exit 0
fi

# clang-format names every file that differs in a "code should be clang-formatted" error.
mapfile -t differ < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 40 "$format" --dry-run -Werror 2>&1 >/dev/null |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#differ[@]} -gt 0 ]; then
  echo "format check: ${#differ[@]} file(s) differ from their .clang-format:" >&2
  printf '  %s\n' "${differ[@]}" >&2
  echo "run scripts/check_format.sh --fix to format them" >&2
  exit 1
fi
echo "format check: ${#files[@]} files formatted"
