#!/usr/bin/env bash
# tabulon-cli whose output cannot be written (a full disk: /dev/full) says so on standard error
# and ends with a status that is not 0, for every kind of command; the same commands written
# to /dev/null succeed as before.
#
#   test_cli_output_errors.sh TABULON-CLI
set -uo pipefail
cli=$1
failures=0
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share

commands=(
  "help"
  "info"
  "code A00.0"
  "code --json A00.0"
  "tree A00"
  "index disease chol"
)
for command in "${commands[@]}"; do
  # shellcheck disable=SC2086 # the words of a command are its arguments
  "$cli" $command >/dev/null 2>/dev/null
  ok=$?
  # shellcheck disable=SC2086
  message=$("$cli" $command 2>&1 >/dev/full)
  full=$?
  if [ "$ok" -ne 0 ]; then
    echo "FAIL: '$command' to /dev/null ended with $ok" >&2; failures=$((failures + 1))
  fi
  if [ "$full" -eq 0 ]; then
    echo "FAIL: '$command' to /dev/full ended with 0" >&2; failures=$((failures + 1))
  fi
  case $message in
    *"tabulon-cli: the output could not be written"*) ;;
    *) echo "FAIL: '$command' to /dev/full said: $message" >&2; failures=$((failures + 1)) ;;
  esac
done
[ "$failures" -eq 0 ] && echo "output errors: ${#commands[@]} commands checked"
exit $((failures > 0))
