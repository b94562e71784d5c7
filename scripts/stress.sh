#!/usr/bin/env bash
# scripts/stress.sh [COUNT]: pipes COUNT generated equations (default 100000;
# valid, invalid, over-limit, random bytes and one line of 10 MB) into one
# varnex-cli process and checks one answer per line, in order, and a peak
# memory that does not grow with the number of lines (tests/stress/cli_stress.cpp).
#
# Both programs come from the build in VARNEX_BUILD (varnex-cli and
# tests/stress/cli_stress, as ./test builds them in build/); without it, from
# the preset "stress" in build-stress/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
count=${1:-100000}
dir=${VARNEX_BUILD:-}

"$root/scripts/install-deps.sh" run test
if [ -z "$dir" ]; then
  dir="$root/build-stress"
  (cd "$root" && cmake --preset stress >/dev/null &&
     cmake --build --preset stress --target varnex-cli cli_stress >/dev/null)
fi
# A guard against a hang, not a speed limit: 100,000 lines take seconds.
timeout 1800 "$dir/tests/stress/cli_stress" "$dir/varnex-cli" "$count"
