#!/usr/bin/env bash
# Builds the whole unit-test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs it through CTest.
# Any sanitizer report aborts the test that hit it, so it fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir="$root/build-asan"

# The configure preset "sanitize" of CMakePresets.json holds the flags.
cmake -S "$root" --preset sanitize >/dev/null
cmake --build "$dir" --parallel "$(nproc)"

# Leaks count as failures too; a report ends the process with a non-zero status.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
