#!/usr/bin/env bash
# scripts/stress.sh [COUNT]: pipes COUNT generated equations (default 100000;
# valid, invalid, over-limit, random bytes and one line of 10 MB) into one
# varnex-cli process and checks one answer per line, in order, and a peak
# memory that does not grow with the number of lines (tests/stress/cli_stress.cpp).
#
# Builds its own Release varnex-cli in build-stress/ unless VARNEX_CLI names one.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
count=${1:-100000}
dir="$root/build-stress"

"$root/scripts/install-deps.sh" run test
mkdir -p "$dir"
cli=${VARNEX_CLI:-}
if [ -z "$cli" ]; then
  cmake -S "$root" -B "$dir/cli" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DVARNEX_WITH_GUI=OFF -DVARNEX_WITH_BENCH=OFF >/dev/null
  cmake --build "$dir/cli" --target varnex-cli --parallel "$(nproc)" >/dev/null
  cli="$dir/cli/varnex-cli"
fi
source="$root/tests/stress/cli_stress.cpp"
known="$root/tests/support/known_equations.h"
if [ ! -x "$dir/cli_stress" ] || [ "$source" -nt "$dir/cli_stress" ] || [ "$known" -nt "$dir/cli_stress" ]; then
  c++ -std=c++20 -O2 -Wall -Wextra -pthread -I"$root" "$source" -o "$dir/cli_stress"
fi
# A guard against a hang, not a speed limit: 100,000 lines take seconds.
timeout 1800 "$dir/cli_stress" "$cli" "$count"
