#!/usr/bin/env bash
# Without a help file the program shows "Help window failed.  2" on row 10,
# waits for a key, ends with exit code 0 after one and leaves the terminal as
# it found it, with that last screen still readable.
source "$(dirname "$0")/lib.sh" "$@"

installed_help_file && { echo "skipped: a help file is installed on this machine"; exit 0; }

e2e_start -n
wait_for_row 10 "Help window failed.  2"
[ "$(pane_state)" = "1 1 1" ] || fail "while waiting: state '$(pane_state)', expected the alternate screen with mouse reporting"
sleep 0.3
expect_running
send_keys x
expect_exit 0
expect_restored
has_text "Help window failed.  2" || fail "the last screen did not stay on the terminal"
pass "missing help file reported, key ends the program, terminal restored"
