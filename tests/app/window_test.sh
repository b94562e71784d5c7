#!/usr/bin/env bash
# window_test.sh VARNEX SCREENSHOT
#
# Uses the window program as a person would, on a private Xvfb display with a
# window manager: types into the input line with xdotool, clicks the buttons,
# and reads the lines back by selecting them and copying them to the real
# clipboard. Every wait is for an event (the display is up, the window is
# mapped and focused, the clipboard changed, the program ended), polled every
# 20 ms and given up after 10 s; nothing sleeps for a fixed time.
# Leaves a screenshot of the window with a balanced equation at SCREENSHOT.
set -euo pipefail

varnex=$1
screenshot=$2
work=$(mktemp -d)
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Ended: gone, or a zombie waiting for this script to collect its status.
ended() {
  local pid comm state
  read -r pid comm state _ 2>/dev/null <"/proc/$app/stat" || return 0
  [ "$state" = Z ]
}

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ] && /usr/bin/import -window root "$work/failure.png" 2>/dev/null; then
    cp "$work/failure.png" "${screenshot%.png}-failure.png"
    echo "screen at the failure: ${screenshot%.png}-failure.png" >&2
  fi
  if [ -n "${app:-}" ] && ended; then echo "the program is no longer running" >&2; fi
  if [ -s "$work/varnex.log" ]; then sed 's/^/varnex: /' "$work/varnex.log" >&2; fi
  exit 1
}

# shellcheck source=../support/wait_for.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/wait_for.sh"

# --- The display, the window manager and the program ---

# -noreset: without it the server resets whenever its last client leaves,
# and a client connecting at that moment fails to open the display.
Xvfb -noreset -nolisten tcp -displayfd 3 -screen 0 800x600x24 \
  3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for "Xvfb to start" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"

matchbox-window-manager -use_titlebar yes 2>"$work/wm.log" &
pids+=($!)
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for "the window manager" wm_ready

window=
find_window() {
  window=$(xdotool search --onlyvisible --name '^Varnex ' 2>/dev/null | head -n1)
  [ -n "$window" ]
}
window_shown() { xdotool search --onlyvisible --name '^Varnex ' 2>/dev/null | grep -qx "$window"; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }

# Starts the program with ARGS and waits until its window is mapped and has
# the focus; sets app, window, frame (the window manager's frame around it)
# and the window's place on the screen.
start_program() {
  GDK_BACKEND=x11 GDK_SCALE=1 GDK_DPI_SCALE=1 NO_AT_BRIDGE=1 "$varnex" "$@" >>"$work/varnex.log" 2>&1 &
  app=$!
  pids+=($app)
  wait_for "the window to be mapped" find_window
  wait_for "the window to get the focus" has_focus
  read -r left top width height < <(xwininfo -id "$window" | awk '
    /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
  frame=$(xwininfo -tree -id "$window" | awk '/Parent window id/ {print $4}')
}
start_program
# The title says what the program is.
title=$(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME |
  sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[ "$title" = 'Varnex 化学方程式配平' ] || fail "the title is '$title'"
echo "ok: the title is '$title'"
# The screen point at dialog units (X, Y) of the 239 by 99 template.
at() { echo "$((left + width * $1 / 239)) $((top + height * $2 / 99))"; }
input_line=$(at 117 30)
result_line=$(at 115 62)
balance_button=$(at 178 85)
reset_button=$(at 47 85)

# --- Reading a line through the clipboard ---

sentinel=
# Puts a new sentinel text into SELECTION and waits until it reads back:
# xclip returns before it owns the selection.
put_sentinel() {
  sentinel="sentinel-$(date +%s%N)"
  printf '%s' "$sentinel" | xclip -selection "$1" -i >/dev/null 2>&1
  wait_for "the $1 sentinel" selection_is "$1" "$sentinel"
}
selection() { xclip -o -selection "$1" 2>/dev/null || true; }
selection_is() { [ "$(selection "$1")" = "$2" ]; }
clipboard_changed() { ! selection_is clipboard "$sentinel"; }

# The text of the line at the point X Y: select all of it and copy it.
# Copying an empty line leaves the clipboard as it was; Reset's check below
# reads empty lines another way.
read_line() {
  put_sentinel clipboard
  xdotool mousemove $1 $2 click 1 key ctrl+a ctrl+c
  wait_for "the copied text" clipboard_changed
  selection clipboard
}

expect_line() {
  local name=$1 expected=$3 actual
  actual=$(read_line $2)
  [ "$actual" = "$expected" ] || fail "$name: expected '$expected', got '$actual'"
  echo "ok: $name shows '$actual'"
}

# Replaces the input line's text by typing.
type_equation() {
  xdotool mousemove $input_line click 1 key ctrl+a
  xdotool type "$1"
}

# Pastes TEXT over the input line's text and waits until the line holds it:
# the paste completes after the program has fetched the clipboard, so select
# the line until the primary selection shows the pasted text.
paste_equation() {
  printf '%s' "$1" | xclip -selection clipboard -i >/dev/null 2>&1
  wait_for "the clipboard to hold '$1'" selection_is clipboard "$1"
  xdotool mousemove $input_line click 1 key ctrl+a ctrl+v
  input_holds() { xdotool key ctrl+a && selection_is primary "$1"; }
  wait_for "the input line to hold '$1'" input_holds "$1"
}

# --- As a person uses it ---

# The input line has the focus from the start: type without clicking it.
# Tab goes in the template's order, from the input line to Balance, although
# Reset stands before Balance on the screen and the result line above both.
xdotool type 'N2+H2=NH3'
xdotool key Tab space
expect_line "Tab from the input line, then Space" "$result_line" 'N2+3H2=2NH3'

type_equation 'H2+O2=H2O'
xdotool mousemove $balance_button click 1
expect_line "the result of H2+O2=H2O" "$result_line" '2H2+O2=2H2O'
expect_line "the input line after Balance" "$input_line" 'H2+O2=H2O'

# Textbook notation, as varnex-cli reads it: spaces, ions.
type_equation 'MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O'
xdotool mousemove $balance_button click 1
expect_line "a spaced ionic equation" "$result_line" \
  'MnO4^- + 5Fe^2+ + 8H^+ = Mn^2+ + 5Fe^3+ + 4H2O'

# A full-width plus goes through the widgets' GBK conversion and back. It is
# pasted: xdotool types a character that has no key by remapping a key for a
# moment, and a busy program may see the key after it is mapped back.
paste_equation 'H2＋O2=H2O'
xdotool mousemove $balance_button click 1
expect_line "a full-width plus" "$result_line" '2H2＋O2=2H2O'

# Enter in the input line balances and leaves the window open.
type_equation 'KMnO4+HCl=KCl+MnCl2+Cl2+H2O'
xdotool key Return
expect_line "Enter in the input line" "$result_line" '2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O'
window_shown || fail "the window closed on Enter"

# The screenshot: caret off the selection, pointer off the buttons, and the
# picture taken once two captures in a row agree (the window has redrawn).
xdotool key Home mousemove 0 0
capture_settled() {
  /usr/bin/import -window "$frame" "$work/a.png" 2>/dev/null &&
    /usr/bin/import -window "$frame" "$work/b.png" 2>/dev/null &&
    cmp -s "$work/a.png" "$work/b.png"
}
wait_for "the window to redraw" capture_settled
cp "$work/b.png" "$screenshot"
echo "ok: screenshot in $screenshot"

# Reset empties both lines. An empty line copies nothing, so: copy in the
# result line, then type Z into the input line and select it, which sets the
# primary selection. Events are handled in order, so once the primary
# selection reads Z the copy has been handled; the clipboard must still hold
# the sentinel, and Z alone in the input line shows that it had been emptied.
xdotool mousemove $reset_button click 1
put_sentinel clipboard
clipboard_sentinel=$sentinel
put_sentinel primary
xdotool mousemove $result_line click 1 key ctrl+a ctrl+c
xdotool mousemove $input_line click 1 type Z
xdotool key ctrl+a
primary_changed() { ! selection_is primary "$sentinel"; }
wait_for "the input line's selection" primary_changed
[ "$(selection primary)" = Z ] || fail "Reset left the input line holding '$(selection primary)'"
echo "ok: Reset emptied the input line"
selection_is clipboard "$clipboard_sentinel" ||
  fail "Reset left the result line holding '$(selection clipboard)'"
echo "ok: Reset emptied the result line"

# Esc ends the program.
xdotool key Escape
wait_for "the program to end on Esc" ended
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok: Esc ended the program"
window_gone() { ! window_shown; }
wait_for "the window to go" window_gone

# varnex --strict reads the strict grammar only: no spaces.
start_program --strict
type_equation 'MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O'
xdotool mousemove $balance_button click 1
expect_line "a space under --strict" "$result_line" '方程式中存在有非法字符'

# The close box, the one button of the title bar, at its right end, ends the
# program too.
read -r fx fy fw < <(xwininfo -id "$frame" | awk '
  /Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
  /Width:/ {w = $2} END {print x, y, w}')
xdotool mousemove $((fx + fw - 14)) $((fy + (top - fy) / 2)) click 1
wait_for "the program to end on the close box" ended
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok: the close box ended the program"
