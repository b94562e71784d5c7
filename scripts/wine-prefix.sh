#!/usr/bin/env bash
# scripts/wine-prefix.sh PREFIX: makes a 64-bit Wine prefix at PREFIX (if it is
# not there yet) set up to show the Windows programs as a Chinese Windows
# would: the dialog font stands for a font with Chinese glyphs (WenQuanYi
# Micro Hei), Marlett draws the window frames' buttons, and Wine draws the
# frames itself, for displays without a window manager.
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$prefix/system.reg" ] && exit 0
mkdir -p "$prefix"
wine wineboot --init
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
  /v 'MS Shell Dlg' /t REG_SZ /d 'WenQuanYi Micro Hei' /f
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
# Debian's Wine does not find its own copy of Marlett.
cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
wineserver -w
