#!/usr/bin/env bash
# scripts/build-web.sh: builds the web page into build/web/ (index.html, its
# style sheet and script, and varnex.js holding the WebAssembly) with Debian's
# Emscripten; the Emscripten build tree is build/web-wasm/. Prints one line on
# standard error; the whole log goes to build/logs/build-web.log.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mkdir -p "$root/build/logs"
log="$root/build/logs/build-web.log"

# Emscripten's tools need Debian's Node.js modules (acorn) when the node on
# the path is not Debian's own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

echo "Building the web page; log: $log" >&2
# The configure preset "web" of web/CMakePresets.json, through emcmake.
if ! { emcmake cmake -S "$root/web" --preset web &&
       cmake --build "$root/build/web-wasm" --parallel "$(nproc)"; } >"$log" 2>&1; then
  echo "The web build failed; the last lines of $log:" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
