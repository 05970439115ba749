#!/usr/bin/env bash
# Mouse reporting is asked for only where the terminal has a mouse; every
# button ends the final wait, in the SGR and the X10 encodings; where there
# is no mouse, clicks are nothing and only keys count.
source "$(dirname "$0")/lib.sh" "$@"

installed_help_file && { echo "skipped: a help file is installed on this machine"; exit 0; }

for button in 0 1 2; do
  e2e_start -n
  wait_for_row 10 "Help window failed.  2"
  send_click 30 10 "$button"
  expect_exit 0
  expect_restored
done

# A terminal that ignores the SGR request reports in the X10 form.
e2e_start -n
wait_for_row 10 "Help window failed.  2"
send_bytes 1b 5b 4d 20 30 2a 23 30 2a  # press, then release, at column 16, row 10
expect_exit 0
expect_restored

e2e_start -n TERM=vt220
wait_for_row 10 "Help window failed.  2"
case $(pane_state) in
  *" 0") ;;
  *) fail "mouse reporting asked of a terminal without a mouse: $(pane_state)" ;;
esac
send_click 30 10
sleep 0.3
expect_running
send_keys Enter
expect_exit 0
expect_restored
has_text "Help window failed.  2" || fail "the last screen did not stay on a terminal without an alternate screen"
pass "mouse buttons, encodings and terminals without a mouse"
