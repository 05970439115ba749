#!/usr/bin/env bash
# A terminal smaller than 80x25 shows only a request to enlarge it; once it
# is large enough the program carries on where it was, centred in a larger
# terminal, and clicks count in screen cells. Ctrl-C leaves while the
# request shows.
source "$(dirname "$0")/lib.sh" "$@"

installed_help_file && { echo "skipped: a help file is installed on this machine"; exit 0; }

e2e_start -n -x 60 -y 20
wait_for_text "at least 80x25 (it is 60x20)"
[ "$(pane_text | grep -c .)" = 1 ] || fail "the request should be the only line"
send_keys x  # not for the program while it cannot be seen
sleep 0.3
expect_running

resize_pane 80 25
wait_for_row 10 "Help window failed.  2"
has_text "at least" && fail "the request stayed on the screen"

resize_pane 100 31
wait_for_row 13 "          Help window failed.  2"
send_click 1 1  # outside the screen: no click for the program
sleep 0.3
expect_running

resize_pane 79 25
wait_for_text "(it is 79x25)"
resize_pane 80 26
wait_for_row 10 "Help window failed.  2"

send_click 5 10
expect_exit 0
expect_restored

# Ctrl-C is the way out while the program cannot be shown.
e2e_start -n -x 80 -y 24
wait_for_text "(it is 80x24), or press Ctrl-C to leave"
send_keys C-c
expect_exit 0
expect_restored
pass "enlarge request, resizing and centring"
