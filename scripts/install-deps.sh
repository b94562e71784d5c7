#!/usr/bin/env bash
# scripts/install-deps.sh LIST...: installs the Debian packages of the given
# lists (scripts/packages-LIST.txt) that are missing, through sudo when not
# root. Prints nothing when all are present; otherwise one line on standard
# error, with apt's whole log in build/logs/apt.log.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
[ $# -gt 0 ] || set -- run test

wanted=()
for list in "$@"; do
  mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' \
    "$here/packages-$list.txt" | grep -v '^$')
done
# A package counts as present when it is installed or when an installed
# package provides it (Node.js from other sources provides npm, for example).
provided=" $(dpkg-query -W -f='${Status} ${Provides},\n' 2>/dev/null |
  sed -n 's/^install ok installed //p' | sed -e 's/ *([^)]*)//g' | tr -d '\n' | tr ',' ' ') "
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' &&
     [[ $provided != *" $pkg "* ]]; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

mkdir -p "$root/build/logs"
log="$root/build/logs/apt.log"
echo "Installing ${#missing[@]} Debian packages (${missing[*]}); log: $log" >&2
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
if ! { "${as_root[@]}" apt-get update -q && \
       "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; } \
     >"$log" 2>&1 </dev/null; then
  echo "Installing packages failed; the last lines of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
