#!/usr/bin/env bash
# Where the program cannot run it says why in one line and ends with exit
# code 0, touching nothing: TERM dumb, unknown or empty, standard input or
# output not a terminal.
source "$(dirname "$0")/lib.sh" "$@"

check_refusal() {
  local what=$1 text=$2
  shift 2
  e2e_start "$@"
  expect_exit 0
  wait_for_text "$text"
  [ "$(pane_text | grep -c .)" = 1 ] || fail "$what: expected exactly one line, got: $(pane_text)"
  expect_restored
}

check_refusal "TERM=dumb" '"dumb" cannot show a full screen' TERM=dumb
check_refusal "unknown TERM" '"no-such-terminal" is not known to terminfo' TERM=no-such-terminal
check_refusal "empty TERM" "TERM is not set" TERM=
check_refusal "input not a terminal" "standard input is not a terminal" -i /dev/null
check_refusal "output not a terminal" "standard output is not a terminal" -o
pass "refusals are one clear line and exit code 0"
