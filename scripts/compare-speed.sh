#!/usr/bin/env bash
# scripts/compare-speed.sh [-n RUNS] [-c CORPUS] COMMAND [ARG...]
# scripts/compare-speed.sh [-c CORPUS] --node MODULE [EXPORT]
#
# Times the whole corpus (bench/corpus.txt, comments dropped) through one
# varnex-cli --json process against one process of another balancer, given
# as COMMAND [ARG...], which reads the same equations, one per line, on its
# standard input. Both run RUNS times (3 by default), alternating, in the
# same run; the best time of each is compared and the ratio printed.
# VARNEX_CLI names the varnex-cli to time (default build/varnex-cli).
#
# With --node, like for like in one Node.js process: the WebAssembly build
# (build/web/varnex.js, or VARNEX_JS) against a balancer that runs on Node.js,
# the Node module MODULE (its export, or its function EXPORT, takes one
# equation text; resolved from the current folder), each equation timed on
# its own; prints the median per equation and the ratio
# (bench/node_corpus.js).
#
#   scripts/compare-speed.sh node other-balancer.js
#   (cd folder-with-node_modules && scripts/compare-speed.sh --node chem-eb)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cli=${VARNEX_CLI:-$root/build/varnex-cli}
corpus=$root/bench/corpus.txt
runs=3

usage() {
  echo "usage: $0 [-n RUNS] [-c CORPUS] COMMAND [ARG...]" >&2
  echo "       $0 [-c CORPUS] --node MODULE [EXPORT]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case $1 in
    -n) [ $# -ge 2 ] || usage; runs=$2; shift 2 ;;
    -c) [ $# -ge 2 ] || usage; corpus=$2; shift 2 ;;
    --node)
      [ $# -ge 2 ] && [ $# -le 3 ] || usage
      js=${VARNEX_JS:-$root/build/web/varnex.js}
      [ -f "$js" ] || { echo "$0: no $js (run scripts/build-web.sh, or set VARNEX_JS)" >&2; exit 1; }
      exec node "$root/bench/node_corpus.js" "$js" "$corpus" "${@:2}" ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || usage
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage
[ -x "$cli" ] || { echo "$0: no varnex-cli at $cli (build it, or set VARNEX_CLI)" >&2; exit 1; }

equations=$(mktemp)
trap 'rm -f "$equations"' EXIT
grep -v '^#' "$corpus" | grep -v '^[[:space:]]*$' > "$equations"
count=$(wc -l < "$equations")

# The strict notation where the program offers a choice, so that both read
# the corpus as the window does.
flags=(--json)
if "$cli" --help 2>/dev/null | grep -q -- '--strict'; then flags+=(--strict); fi

# Nanoseconds one run of a command takes on the corpus; its output is
# dropped, its exit status ignored (a rejected equation is not a failure).
run() {
  local start end
  start=$(date +%s%N)
  "$@" < "$equations" > /dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $((end - start))
}

best_varnex=
best_other=
for ((i = 0; i < runs; i++)); do
  t=$(run "$cli" "${flags[@]}")
  [ -z "$best_varnex" ] || [ "$t" -lt "$best_varnex" ] && best_varnex=$t
  t=$(run "$@")
  [ -z "$best_other" ] || [ "$t" -lt "$best_other" ] && best_other=$t
done

lines=$("$cli" "${flags[@]}" < "$equations" 2>/dev/null | wc -l || true)
[ "$lines" -eq "$count" ] || echo "warning: varnex-cli answered $lines of $count equations" >&2

awk -v n="$count" -v runs="$runs" -v a="$best_varnex" -v b="$best_other" -v other="$*" 'BEGIN {
  printf "%d equations, best of %d runs each\n", n, runs
  printf "varnex-cli %s: %.1f ms (%.2f us an equation)\n", "--json", a / 1e6, a / 1e3 / n
  printf "%s: %.1f ms (%.2f us an equation)\n", other, b / 1e6, b / 1e3 / n
  printf "ratio: varnex-cli is %.1fx as fast\n", b / a
}'
