#!/usr/bin/env bash
# deb_test.sh BUILD
#
# Makes the packages with `cmake --build BUILD --target package`: checks the
# Windows .zip's files, and the .deb's files and dependencies with dpkg-deb, installs it with apt-get, runs the
# installed varnex-cli, starts the installed window program on a private
# Xvfb display, then removes the package again. Installing needs root: it
# runs apt-get through sudo when not root.
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d)
pids=()
installed=0
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo -n)
apt_options=(-y -q -o DPkg::Lock::Timeout=300)
export DEBIAN_FRONTEND=noninteractive

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ "$installed" = 1 ]; then
    "${as_root[@]}" apt-get remove "${apt_options[@]}" varnex >>"$work/apt.log" 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# shellcheck source=../support/wait_for.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/wait_for.sh"

# --- The package ---

rm -f "$build"/varnex_*.deb "$build"/varnex-*-win64.zip
cmake --build "$build" --target package >"$work/package.log" 2>&1 ||
  { tail -n 30 "$work/package.log" >&2; fail "making the packages failed"; }

# The Windows .zip: the two programs and the read-me, in one folder.
zips=("$build"/varnex-*-win64.zip)
[ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || fail "no single .zip in $build: ${zips[*]}"
folder=$(basename "${zips[0]}" .zip)
files=$(unzip -Z1 "${zips[0]}" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$folder/README.txt" "$folder/varnex-cli.exe" "$folder/varnex.exe" | sort)
[ "$files" = "$expected" ] || fail "the .zip holds: $(tr '\n' ' ' <<<"$files")"
unzip -p "${zips[0]}" "$folder/README.txt" | grep -q '化学方程式' || fail "the read-me has no Chinese"
unzip -p "${zips[0]}" "$folder/README.txt" | grep -q 'chemical equation' || fail "the read-me has no English"
echo "ok: made $(basename "${zips[0]}"): $(tr '\n' ' ' <<<"$files")"

debs=("$build"/varnex_*_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb in $build: ${debs[*]}"
deb=${debs[0]}
echo "ok: made $(basename "$deb")"

# Its files: the two programs, the desktop entry and the icon, and nothing else.
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected=$(printf '%s\n' ./usr/bin/varnex ./usr/bin/varnex-cli \
  ./usr/share/applications/varnex.desktop ./usr/share/icons/hicolor/48x48/apps/varnex.png | sort)
[ "$files" = "$expected" ] || fail "the package holds: $(tr '\n' ' ' <<<"$files")"
echo "ok: the package holds $(tr '\n' ' ' <<<"$files")"

[ "$(dpkg-deb -f "$deb" Package)" = varnex ] || fail "package name $(dpkg-deb -f "$deb" Package)"
# Its dependencies: the run-time libraries, found by dpkg-shlibdeps, never a
# build package.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 'libstdc\+\+6' 'libgtk-3-0(t64)?' 'libglib2.0-0(t64)?'; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
if grep -Eq -- '-dev( |,|$)' <<<"$depends"; then fail "Depends names a build package: $depends"; fi
echo "ok: Depends: $depends"
grep -q fonts-wqy-microhei <<<"$(dpkg-deb -f "$deb" Recommends)" ||
  fail "Recommends lacks a Chinese font: $(dpkg-deb -f "$deb" Recommends)"
echo "ok: Recommends: $(dpkg-deb -f "$deb" Recommends)"

# --- Installed ---

installed=1
"${as_root[@]}" apt-get install "${apt_options[@]}" "$deb" >"$work/apt.log" 2>&1 ||
  { tail -n 30 "$work/apt.log" >&2; fail "apt-get install failed"; }
dpkg-query -W -f='${Status}' varnex | grep -q 'install ok installed' || fail "not installed"
echo "ok: installed with apt-get"

[ "$(command -v varnex-cli)" = /usr/bin/varnex-cli ] || fail "varnex-cli is $(command -v varnex-cli)"
out=$(/usr/bin/varnex-cli 'KMnO4+HCl=KCl+MnCl2+Cl2+H2O')
[ "$out" = '2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O' ] || fail "the installed varnex-cli printed '$out'"
echo "ok: the installed varnex-cli balances"
grep -qx 'Exec=varnex' /usr/share/applications/varnex.desktop || fail "the desktop entry"

Xvfb -noreset -nolisten tcp -displayfd 3 -screen 0 800x600x24 \
  3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for "Xvfb to start" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
NO_AT_BRIDGE=1 /usr/bin/varnex >"$work/varnex.log" 2>&1 &
app=$!
pids+=($app)
shown() { xdotool search --onlyvisible --name '^Varnex ' >/dev/null 2>&1; }
wait_for "the installed window program's window" shown
kill -0 "$app" 2>/dev/null || fail "the installed window program ended"
echo "ok: the installed window program shows its window"
kill "$app"

# --- Removed ---

"${as_root[@]}" apt-get remove "${apt_options[@]}" varnex >>"$work/apt.log" 2>&1 ||
  { tail -n 30 "$work/apt.log" >&2; fail "apt-get remove failed"; }
installed=0
[ ! -e /usr/bin/varnex-cli ] && [ ! -e /usr/bin/varnex ] || fail "files left after removal"
echo "ok: removed again"
