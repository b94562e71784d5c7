#!/usr/bin/env bash
# scripts/build-windows.sh [DIR]: cross-compiles the Windows programs with
# mingw-w64 into DIR (build/windows by default): varnex.exe, varnex-cli.exe,
# and the two programs the Wine test uses (encoding_test.exe, dialog_probe.exe);
# then packs varnex-VERSION-win64.zip there with the two programs and the
# read-me. Needs the packages of scripts/packages-test.txt. Prints one line on
# standard error; the whole log goes to DIR/build.log, whose end is shown when
# the build fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/build/windows}
mkdir -p "$dir"
log="$dir/build.log"

echo "Building for Windows in $dir; log: $log" >&2
# The configure preset "windows" of CMakePresets.json, into DIR.
if ! { cmake -S "$root" --preset windows -B "$dir" &&
       cmake --build "$dir" --parallel "$(nproc)" &&
       (cd "$dir" && cpack -G ZIP); } >"$log" 2>&1; then
  echo "The Windows build failed; the last lines of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
