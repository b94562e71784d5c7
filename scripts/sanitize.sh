#!/usr/bin/env bash
# Builds the whole unit-test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs it through CTest.
# Any sanitizer report aborts the test that hit it, so it fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir="$root/build-asan"

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g"
cmake -S "$root" -B "$dir" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DVARNEX_WITH_GUI=OFF -DVARNEX_WITH_BENCH=OFF -DVARNEX_WITH_WEB_TESTS=OFF >/dev/null
cmake --build "$dir" --parallel "$(nproc)"

# Leaks count as failures too; a report ends the process with a non-zero status.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
