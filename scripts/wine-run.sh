#!/usr/bin/env bash
# scripts/wine-run.sh [varnex|varnex-cli] [ARG...]: runs a program of the
# Windows build (build/windows/, made by scripts/build-windows.sh) under Wine,
# in the prefix build/wine (made on first use by scripts/wine-prefix.sh).
#   scripts/wine-run.sh                        the window
#   scripts/wine-run.sh varnex-cli 'H2+O2=H2O'
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-varnex}
[ $# -gt 0 ] && shift
exe="$root/build/windows/$program.exe"
[ -f "$exe" ] || { echo "$exe is missing: run scripts/build-windows.sh first" >&2; exit 1; }
"$root/scripts/wine-prefix.sh" "$root/build/wine" >"$root/build/wine-prefix.log" 2>&1 ||
  { tail -n 20 "$root/build/wine-prefix.log" >&2; exit 1; }
export WINEPREFIX="$root/build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$exe" "$@"
