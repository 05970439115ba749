#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT while the program waits restore the terminal
# and end it with exit code 0; a stop gives the terminal back until the
# program continues; a crash signal restores it and then takes its usual
# course.
source "$(dirname "$0")/lib.sh" "$@"

for signal in TERM HUP INT; do
  e2e_start
  wait_for_text "ESC = Back"
  case $(pane_state) in
    *" 1 1") ;;
    *) fail "tutorial screen: state '$(pane_state)', expected the alternate screen and mouse reporting" ;;
  esac
  kill -s "$signal" "$(program_pid)" || fail "no program to signal"
  expect_exit 0
  expect_restored
done

# A stop hands the terminal back; continuing takes it again and redraws.
e2e_start
wait_for_text "ESC = Back"
pid=$(program_pid)
before=$(pane_text_styled)
kill -s TSTP "$pid"
wait_until "the terminal handed back" eval '[ "$(pane_state)" = "1 0 0" ]'
kill -s CONT "$pid"
wait_until "the terminal taken again" eval 'case $(pane_state) in *" 1 1") true ;; *) false ;; esac'
wait_until "the same screen, colours and all" eval '[ "$(pane_text_styled)" = "$before" ]'
kill -s TERM "$pid"
expect_exit 0
expect_restored

e2e_start
wait_for_text "ESC = Back"
kill -s SEGV "$(program_pid)"
# The default action gives 139; a sanitizer build reports and gives its own.
[ "$(wait_for_exit)" != 0 ] || fail "a crash signal must not end the program as a success"
expect_restored
pass "signals restore the terminal"
