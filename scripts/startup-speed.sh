#!/usr/bin/env bash
# scripts/startup-speed.sh [-r ROUNDS] [-k RUNS]
#
# Whole-process start-up: `varnex-cli 'H2+O2=H2O'` against /bin/true, the
# floor of starting any program here. Each round starts each of the two RUNS
# times (50 by default) from this shell, in turn; a round's figures are its
# wall time and its processor time (user and system, of the processes
# started) divided by RUNS. Prints the median over ROUNDS rounds (9 by
# default) of each and of the difference, in milliseconds. On a busy machine
# the processor time is the figure to read.
# VARNEX_CLI names the varnex-cli to time (default build/varnex-cli).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cli=${VARNEX_CLI:-$root/build/varnex-cli}
rounds=9
runs=50
while getopts r:k: option; do
  case $option in
    r) rounds=$OPTARG ;;
    k) runs=$OPTARG ;;
    *) echo "usage: $0 [-r ROUNDS] [-k RUNS]" >&2; exit 2 ;;
  esac
done
[ -x "$cli" ] || { echo "$0: no varnex-cli at $cli (build it, or set VARNEX_CLI)" >&2; exit 1; }

# Seconds that RUNS starts of a command take: wall, then processor time.
runs_of() {
  local TIMEFORMAT='%3R %3U %3S' i
  { time { for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done; } 2>/dev/null; } 2>&1 |
    awk '{ print $1, $2 + $3 }'
}

runs_of "$cli" 'H2+O2=H2O' >/dev/null  # warm-up: the file cache
results=()
for ((r = 0; r < rounds; r++)); do
  results+=("$(runs_of "$cli" 'H2+O2=H2O') $(runs_of /bin/true)")
done
printf '%s\n' "${results[@]}" | awk -v runs="$runs" -v rounds="$rounds" '
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    k = 1000 / runs
    w[NR] = $1 * k; c[NR] = $2 * k; fw[NR] = $3 * k; fc[NR] = $4 * k
    dw[NR] = w[NR] - fw[NR]; dc[NR] = c[NR] - fc[NR]
  }
  END {
    printf "start-up, median of %d rounds of %d runs each, ms:  wall  processor\n", rounds, runs
    printf "  varnex-cli H2+O2=H2O                       %6.2f  %6.2f\n", median(w, NR), median(c, NR)
    printf "  /bin/true                                  %6.2f  %6.2f\n", median(fw, NR), median(fc, NR)
    printf "  difference                                 %6.2f  %6.2f\n", median(dw, NR), median(dc, NR)
  }'
