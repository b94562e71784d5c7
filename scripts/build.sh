#!/usr/bin/env bash
# scripts/build.sh [programs|all]: configures and builds the Release build in
# build/ (the one ./run and ./test use). "programs" (./run) builds varnex-cli
# and the window program only, and on a new build/ configures without the
# tests and benchmarks; "all" (./test) builds everything. Prints one line on
# standard error; the whole log goes to build/logs/build.log, whose end is
# shown when the build fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
what=${1:-all}
mkdir -p "$root/build/logs"
log="$root/build/logs/build.log"

options=(-DCMAKE_BUILD_TYPE=Release)
targets=()
if [ "$what" = programs ]; then
  targets=(--target varnex-cli)
  [ "${VARNEX_NO_WINDOW:-0}" = 1 ] || targets+=(varnex)
  if [ ! -f "$root/build/CMakeCache.txt" ]; then
    options+=(-DBUILD_TESTING=OFF -DVARNEX_WITH_BENCH=OFF)
  fi
else
  options+=(-DBUILD_TESTING=ON -DVARNEX_WITH_BENCH=ON)
fi

echo "Building ($what); log: $log" >&2
if ! { cmake -S "$root" -B "$root/build" "${options[@]}" &&
       cmake --build "$root/build" --parallel "$(nproc)" "${targets[@]}"; } >"$log" 2>&1; then
  echo "The build failed; the last lines of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
