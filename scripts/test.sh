#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the main build under ctest, the
# loader and message tests again under ThreadSanitizer, the whole suite under ASan and UBSan, every
# fuzz target for 20 s, and a build of libGravik configured alone.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage says how long it took, so that the time of the whole run can be kept in view.
stage_start=$SECONDS
stage_done() { echo "== $1: $((SECONDS - stage_start)) s (total $SECONDS s)"; stage_start=$SECONDS; }

bash scripts/setup.sh
# The layers' include rules, before anything is built: a break fails in a second, with its file
# and line, rather than after the build or not at all.
bash scripts/check_layers.sh
# Every C++ file as its .clang-format says (scripts/check_format.sh --fix formats them).
bash scripts/check_format.sh
jobs=$(nproc 2>/dev/null || echo 2)
# Compiler results are shared between clones of the repository in other folders (CI builds a
# fresh clone): paths below the checkout are hashed as relative ones.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
stage_done "setup"

cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
stage_done "build and tests"

# ThreadSanitizer: start-up with all loaders, a reader waiting on the tabular state, the
# loader's stop and failure paths, the search indexes built for two threads at once, and
# libGravik's threads, locks and logs.
cmake --preset tsan >/dev/null
tsan_tests=(tests/engine/test_startup tests/engine/test_tabular_loader tests/engine/test_admin_keyword_files
            tests/find/test_find_job tests/windows/logic/test_search_indexes tests/engine/test_loader_slots
            baselib/tests/gravik_thread_test
            baselib/tests/gravik_sync_test baselib/tests/gravik_ipcmutex_test baselib/tests/gravik_log_test)
cmake --build --preset tsan -j "$jobs" --target $(for t in "${tsan_tests[@]}"; do basename "$t"; done)
export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
for t in "${tsan_tests[@]}"; do
  "build-tsan/$t" --gtest_brief=1
done
echo "ThreadSanitizer: ${#tsan_tests[@]} passed, 0 failed"
stage_done "ThreadSanitizer"

# AddressSanitizer and UndefinedBehaviorSanitizer: the whole suite, libGravik's tests included,
# built by clang at -O1 without the benchmarks. The same build holds every fuzz target (the
# program's and libGravik's), so one sanitizer build serves the suite and the fuzz smoke.
export ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
stage_done "AddressSanitizer and UndefinedBehaviorSanitizer"

# Every fuzz target for 20 s from its seeds, one per core at a time: a smoke test that the
# targets build, run and find nothing quickly (the long runs are the same scripts with more
# seconds). Both sets run before a finding fails the run, so that one report names every target
# that found something.
export FUZZ_JOBS="$jobs"
fuzz_status=0
sh fuzz/run_gravik_fuzzers.sh 20 build-asan || fuzz_status=1
sh fuzz/run_fuzzers.sh 20 build-asan || fuzz_status=1
stage_done "fuzz smoke"
if [ "$fuzz_status" != 0 ]; then
  echo "fuzz smoke: a target found something (its log and input are named above)" >&2
  exit 1
fi

# libGravik configured alone (its own presets in baselib/), which keeps it buildable without the
# program; its tests ran above, in the whole suite.
(cd baselib && cmake --preset default >/dev/null && cmake --build --preset default -j "$jobs")
stage_done "libGravik alone"
