#!/bin/sh
# Builds the libGravik fuzz targets (baselib/fuzz) with clang-14 in a build of
# the library alone, in its own folder, and runs each for a while (60 s by
# default), reporting its executions. A BUILD_DIR that is already configured is
# built as it stands, a build of the whole repository with
# GRAVIK_BUILD_FUZZERS=ON included (the asan preset's build-asan/).
# Usage: fuzz/run_gravik_fuzzers.sh [SECONDS] [BUILD_DIR]
# FUZZ_JOBS=N runs N targets at a time (fuzz_pool.sh).
set -eu
secs=${1:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$src/build-fuzz-gravik}
targets="base64 crontab ini search socket"

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S "$src/baselib" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRAVIK_BUILD_TESTS=OFF -DGRAVIK_BUILD_BENCH=OFF \
        -DGRAVIK_BUILD_FUZZERS=ON >/dev/null
fi
# shellcheck disable=SC2046
cmake --build "$build" -j2 --target $(for name in $targets; do printf 'gravik_fuzz_%s ' "$name"; done)

seed() {  # name text...
    dir="$build/corpus/$1"
    shift
    mkdir -p "$dir"
    i=0
    for t in "$@"; do
        printf '%s' "$t" >"$dir/seed$i"
        i=$((i + 1))
    done
}
seed base64 "Zm9vYmFy" "TWE=" "Zm9v\r\nYmE=" "====" "QUJD*REVG"
seed crontab "* * * * * * *" "2024 3,1-2 15,1 * 8 0 0" "* * * 1-5 22 0 0 | 4:0:0" \
    "5-3 * * * * * *" "* * 13 5 * * * | 0:30:0"
seed search "$(printf '\005\001hello world')" "$(printf '\003\000abcabcabd')"
seed ini "$(printf '[main]\r\nkey=value\r\n; note\r\n[other]\r\nb=2\r\na=1\r\n')" \
    "$(printf 'no section=1\n[s]\n=empty key\n[s]\ndup=1\ndup=2\n')"
# Binary seeds (zero bytes included) are written by printf from formats.
seed_formats() {  # name format...
    dir="$build/corpus/$1"
    shift
    mkdir -p "$dir"
    i=0
    for f in "$@"; do
        printf "$f" >"$dir/seed$i"
        i=$((i + 1))
    done
}
# socket: mode, buffer size - 1, terminator length - 1, earlier-byte count, terminator, stream
seed_formats socket '\001\077\000\000X\000\000\000\005hello\000\000\000\002hi' \
    '\006\077\000\000X\000\000\000\011hello\000\000\000\006hi' \
    '\004\037\001\002\r\nab\r\nline one\r\nline two' \
    '\010\017\002\003ENDxENxyzEND'

# One target: its run, then one line of executions, seconds and findings.
fuzz_one() {
    name=$1
    bin=$(find "$build" -name "gravik_fuzz_$name" -type f | head -n 1)
    log="$build/fuzz_$name.log"
    mkdir -p "$build/artifacts/$name"
    if "$bin" -max_total_time="$secs" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name/" "$build/corpus/$name" >"$log" 2>&1; then
        result="no finding"
        found=0
    else
        result="FINDING (see $log and $build/artifacts/$name)"
        found=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "gravik_fuzz_$name: ${runs:-?} executions in ${secs} s, $result"
    return $found
}

. "$src/fuzz/fuzz_pool.sh"
# shellcheck disable=SC2086
run_each fuzz_one $targets
