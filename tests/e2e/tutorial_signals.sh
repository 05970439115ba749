#!/usr/bin/env bash
# A signal that ends the program while it is deep inside the tutorial
# (the index, the control-character table, the drive exercise's typed line,
# the quit question, the closing screen) still ends it with exit code 0 and
# hands the terminal back as it was found.
source "$(dirname "$0")/tutorial_lib.sh" "$@"

reach_index() {
  send_keys F1
  wait_for_title "Index"
}
reach_table() {
  show_control_table
}
# The user's turn in window 4, with half a command typed.
reach_typed_line() {
  start_drive_exercise
  send_keys Right
  wait_for_text "2 of 6"
  send_keys Right
  wait_for_text "3 of 6"
  send_keys Right
  wait_for_text "4 of 6"
  wait_settled
  send_keys x
  wait_settled
  send_keys c
  wait_until "the typed letter" eval 'pane_text | grep -q "^A>c"'
}
reach_question() {
  send_keys F10
  wait_for_text "Quit?  Are you sure? (Y/n)"
}
reach_closing_screen() {
  reach_question
  send_keys y
  wait_for_row 12 "Press any key . . ."
}

# place signal
cases="reach_index INT
reach_table TERM
reach_typed_line HUP
reach_question TERM
reach_closing_screen HUP"

while read -r reach signal; do
  tutorial_start
  wait_for_title "$(hyp_topic_name 24)"
  "$reach"
  wait_settled
  case $(pane_state) in
    *" 1 1") ;;
    *) fail "$reach: state '$(pane_state)', expected the alternate screen and mouse reporting" ;;
  esac
  pid=$(program_pid) || fail "$reach: no program to signal"
  kill -s "$signal" "$pid"
  expect_exit 0
  expect_restored
  echo "ok: SIG$signal at $reach"
done <<<"$cases"
pass "signals inside the tutorial end it cleanly"
