# Sourced by the shell tests that drive a program under Xvfb.
#
# wait_for WHAT COMMAND...: polls COMMAND every 50 ms until it succeeds; after
# 30 s calls the test's own fail() with "timed out waiting for WHAT".
wait_for() {
  local what=$1 i
  shift
  for ((i = 0; i < 600; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  fail "timed out waiting for $what"
}
