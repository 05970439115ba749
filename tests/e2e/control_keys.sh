#!/usr/bin/env bash
# Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-S and Ctrl-Q are keys of the program, never
# signals or flow control: each one ends the final wait the normal way (the
# last screen is printed on the normal screen, which only happens then).
source "$(dirname "$0")/lib.sh" "$@"

installed_help_file && { echo "skipped: a help file is installed on this machine"; exit 0; }

for key in C-c C-z 'C-\' C-s C-q; do
  e2e_start -n
  wait_for_row 10 "Help window failed.  2"
  send_keys "$key"
  expect_exit 0
  expect_restored
  has_text "Help window failed.  2" || fail "$key did not end the program as a key"
done
pass "control keys are read as keys"
