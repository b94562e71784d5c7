#!/usr/bin/env bash
# wine_test.sh WINDOWS_BUILD LINUX_VARNEX_CLI SCREENSHOT
#
# Runs the Windows build under Wine, in a new Wine prefix inside
# WINDOWS_BUILD and on a private Xvfb display:
# - the programs import only DLLs that every Windows has;
# - the text conversion's tests pass on the Windows API (encoding_test.exe);
# - varnex-cli.exe prints byte for byte what the Linux varnex-cli prints for
#   a table of equations (Windows ends its lines with CR LF), with the same
#   exit status;
# - varnex.exe shows the dialog with its Chinese texts; typing, Tab, Balance,
#   Space, Enter (in the input line and on a button), Reset, Esc and Alt+F4
#   work as a person uses them. The
#   controls' texts are read back by dialog_probe.exe. Leaves a screenshot of
#   the window with a balanced equation at SCREENSHOT.
# Every wait is for an event, polled every 100 ms and given up after 30 s.
set -euo pipefail

win=$(cd "$1" && pwd)
linux_cli=$2
screenshot=$3
work="$win/wine-test"
rm -rf "$work"
mkdir -p "$work"
pids=()

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

cleanup() {
  local pid
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work/prefix"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ] && import -window root "$work/failure.png" 2>/dev/null; then
    cp "$work/failure.png" "${screenshot%.png}-failure.png"
    echo "screen at the failure: ${screenshot%.png}-failure.png" >&2
  fi
  exit 1
}

# shellcheck source=../support/wait_for.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/wait_for.sh"

# --- The programs need nothing beside them ---

system_dlls='^(KERNEL32|USER32|GDI32|COMCTL32|ADVAPI32|SHELL32|msvcrt|api-ms-win-crt-[a-z0-9-]+)\.dll$'
for exe in varnex.exe varnex-cli.exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$win/$exe" | awk '/DLL Name:/ {print $3}')
  others=$(grep -Eiv "$system_dlls" <<<"$dlls" || true)
  [ -z "$others" ] || fail "$exe needs DLLs that Windows does not have: $others"
  echo "ok: $exe imports only $(tr '\n' ' ' <<<"$dlls")"
done

# --- A display and a Wine prefix of its own ---

Xvfb -noreset -nolisten tcp -displayfd 3 -screen 0 800x600x24 \
  3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for "Xvfb to start" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"

# A new prefix: Chinese texts in a font with their glyphs, frames drawn by
# Wine, as there is no window manager.
"$root/scripts/wine-prefix.sh" "$WINEPREFIX" >"$work/wine-prefix.log" 2>&1 ||
  { tail -n 20 "$work/wine-prefix.log" >&2; fail "making the Wine prefix failed"; }
echo "ok: Wine prefix ready"

# --- The text conversion on the Windows API ---

wine "$win/encoding_test.exe" >"$work/encoding_test.log" 2>&1 ||
  { cat "$work/encoding_test.log" >&2; fail "encoding_test.exe failed"; }
echo "ok: $(grep -E '^\[  PASSED  \]' "$work/encoding_test.log" | tr -d '\r')"

# --- varnex-cli.exe against the Linux build ---

cat >"$work/equations.txt" <<'EQUATIONS'
H2+O2=H2O
KMnO4+HCl=KCl+MnCl2+Cl2+H2O
Ca(OH)2+HCl=CaCl2+H2O
C6H12O6+O2=CO2+H2O
Fe2(SO4)3+KOH=K2SO4+Fe(OH)3
K4Fe(CN)6+KMnO4+H2SO4=KHSO4+Fe2(SO4)3+MnSO4+HNO3+CO2+H2O

H2 +O2=H2O
h2+o2=h2o
H2+O2
2H2+O2=2H2O
H2=O2=H2O
Ca(OH2+HCl=CaCl2+H2O
H2+O2=H2O2+Na
H0+O2=H2O
H2+O2=H2O＋H2
CO+O2=CO2+H2O2+H2
EQUATIONS
compare_cli() {
  local name=$1 linux_status=0 windows_status=0
  shift
  "$linux_cli" "$@" <"$work/equations.txt" >"$work/linux.out" 2>&1 || linux_status=$?
  wine "$win/varnex-cli.exe" "$@" <"$work/equations.txt" >"$work/windows.out" 2>&1 ||
    windows_status=$?
  grep -q $'\r$' "$work/windows.out" || fail "varnex-cli.exe $name: lines do not end with CR LF"
  sed 's/\r$//' "$work/windows.out" >"$work/windows.lf"
  cmp "$work/linux.out" "$work/windows.lf" ||
    { diff "$work/linux.out" "$work/windows.lf" >&2; fail "varnex-cli.exe $name differs"; }
  [ "$linux_status" = "$windows_status" ] ||
    fail "varnex-cli.exe $name: exit status $windows_status, on Linux $linux_status"
  echo "ok: varnex-cli.exe $name: $(wc -l <"$work/linux.out") lines as on Linux, status $linux_status"
}
compare_cli "(Chinese messages)"
compare_cli "--lang en" --lang en
compare_cli "--json" --json
# Arguments arrive as UTF-8, as on Linux: a full-width plus or a subscript
# digit must not be squeezed into "+" or "2" on the way.
args=('KMnO4+HCl=KCl+MnCl2+Cl2+H2O' 'H2＋O2=H2O' 'H₂+O₂=H₂O')
linux=$("$linux_cli" --json "${args[@]}" || true)
windows=$(wine "$win/varnex-cli.exe" --json "${args[@]}" | tr -d '\r' || true)
[ "$windows" = "$linux" ] || fail "varnex-cli.exe with arguments printed '$windows', on Linux '$linux'"
echo "ok: varnex-cli.exe with arguments, as on Linux"

# --- varnex.exe as a person uses it ---

probe() { wine "$win/dialog_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
has_dialog() { probe title >/dev/null; }
focus_is() { [ "$(probe focus)" = "$1" ]; }
text_is() { [ "$(probe text "$1")" = "$2" ]; }
ended() { ! kill -0 "$app" 2>/dev/null; }

# start_program [ARGS]
start_program() {
  wine "$win/varnex.exe" "$@" >>"$work/varnex.log" 2>&1 &
  app=$!
  pids+=($app)
  wait_for "the dialog to show" has_dialog
}

# expect ID TEXT WHAT: control ID comes to show TEXT.
expect() {
  local id=$1 expected=$2 what=$3
  if ! (for ((i = 0; i < 100; i++)); do text_is "$id" "$expected" && exit 0; sleep 0.1; done
        exit 1); then
    fail "$what: control $id shows '$(probe text "$id")', expected '$expected'"
  fi
  echo "ok: $what: '$expected'"
}

click() { xdotool mousemove $(probe center "$1") click 1; }
# Empties the input line and types TEXT into it.
type_equation() {
  click 1000
  wait_for "the input line to take the focus" focus_is 1000
  xdotool key End shift+Home Delete
  xdotool type --delay 20 "$1"
  expect 1000 "$1" "the typed equation"
}

start_program
title=$(probe title)
[ "$title" = 'Varnex 化学方程式配平' ] || fail "the title is '$title'"
echo "ok: the title is '$title'"
expect 1001 '配平' "the Balance button"
expect 1002 '重置' "the Reset button"
wait_for "the focus in the input line at the start" focus_is 1000
echo "ok: the input line has the focus at the start"

# The Wine window takes the keyboard once clicked.
type_equation 'KMnO4+HCl=KCl+MnCl2+Cl2+H2O'
click 1001
expect 1003 '2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O' "Balance"
expect 1000 'KMnO4+HCl=KCl+MnCl2+Cl2+H2O' "the input line after Balance"

# The screenshot: the dialog's rectangle, once two captures in a row agree.
read -r x y w h < <(probe rect)
capture_settled() {
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/a.png" 2>/dev/null &&
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/b.png" 2>/dev/null &&
    cmp -s "$work/a.png" "$work/b.png"
}
xdotool mousemove 0 0
wait_for "the window to redraw" capture_settled
cp "$work/b.png" "$screenshot"
echo "ok: screenshot in $screenshot"

# Textbook notation, as varnex-cli reads it.
type_equation 'H2 +O2=H2O'
click 1001
expect 1003 '2H2 +O2=2H2O' "a space in the equation"

# Text beyond ASCII goes through code page 936 at the controls: a full-width
# plus comes back as typed, a character GBK cannot hold becomes "？", which
# is refused; the input line keeps what was put there.
pasted=('H2＋O2=H2O' 'H2O=H2O😀')
shown=('2H2＋O2=2H2O' '方程式中存在有非法字符：第8个字符“？”')
for i in "${!pasted[@]}"; do
  probe set 1000 "${pasted[i]}"
  expect 1000 "${pasted[i]}" "the pasted equation"
  click 1001
  expect 1003 "${shown[i]}" "Balance on ${pasted[i]}"
  expect 1000 "${pasted[i]}" "the input line after Balance"
done

# Enter in the input line balances and leaves the window open.
type_equation 'H2+O2=H2O'
xdotool key Return
expect 1003 '2H2+O2=2H2O' "Enter in the input line"
has_dialog || fail "the window closed on Enter"

# Tab goes in the template's order: Balance, Reset, the result line, back.
for id in 1001 1002 1003 1000; do
  xdotool key Tab
  wait_for "Tab to reach control $id" focus_is "$id"
done
echo "ok: Tab goes through 1001 1002 1003 1000"
type_equation 'N2+H2=NH3'
xdotool key Tab
wait_for "Tab to reach Balance" focus_is 1001
xdotool key space
expect 1003 'N2+3H2=2NH3' "Space on the Balance button"

# Enter on a focused button presses that button, not Balance.
xdotool key Tab
wait_for "Tab to reach Reset" focus_is 1002
xdotool key Return
expect 1000 '' "Enter on Reset, the input line"
expect 1003 '' "Enter on Reset, the result line"
click 1001
expect 1003 '方程式不能为空' "Balance on the empty line"
type_equation 'H2+Cl2=HCl'
click 1002
expect 1000 '' "Reset clicked, the input line"
expect 1003 '' "Reset clicked, the result line"

# Esc ends the program, with status 0.
click 1000
wait_for "the input line to take the focus" focus_is 1000
xdotool key Escape
wait_for "the program to end on Esc" ended
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok: Esc ended the program"

# varnex --strict reads the strict grammar only; Alt+F4, the system menu's
# Close, ends the program too.
start_program --strict
type_equation 'H2 +O2=H2O'
click 1001
expect 1003 '方程式中存在有非法字符' "a space under --strict"
click 1000
wait_for "the input line to take the focus" focus_is 1000
xdotool key alt+F4
wait_for "the program to end on Alt+F4" ended
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok: Alt+F4 ended the program"
