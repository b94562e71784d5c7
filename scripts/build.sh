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

# The configure presets of CMakePresets.json: "release" for everything;
# "programs" for a new build/ of ./run, while an existing build/ keeps its
# settings.
configure=(--preset release)
targets=()
if [ "$what" = programs ]; then
  targets=(--target varnex-cli)
  [ "${VARNEX_NO_WINDOW:-0}" = 1 ] || targets+=(varnex)
  configure=(--preset programs)
  [ ! -f "$root/build/CMakeCache.txt" ] || configure=(-B "$root/build")
fi

echo "Building ($what); log: $log" >&2
if ! { cmake -S "$root" "${configure[@]}" &&
       cmake --build "$root/build" --parallel "$(nproc)" "${targets[@]}"; } >"$log" 2>&1; then
  echo "The build failed; the last lines of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
