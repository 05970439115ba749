#!/usr/bin/env bash
# The same window on other terminals: monochrome with NO_COLOR (renditions,
# never a colour), eight colours in the PC's order, and a locale without
# UTF-8 (line-drawing characters, nothing but ASCII sent as text).
source "$(dirname "$0")/lib.sh" "$@"

[ -f "$E2E_BUILD/TAVRO2.OVL" ] || fail "no help file beside the program"

# SGR parameters that set a colour: 30-37, 38, 40-47, 48, 90-97, 100-107.
colour_codes() { grep -oE $'\e\\[[0-9;]*m' | grep -E '\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;|m)'; }

leave_tutorial() {
  send_keys F10
  wait_for_text "Are you sure?"
  send_keys y
  wait_for_row 12 "Press any key"
  send_keys Enter
  expect_exit 0
  expect_restored
}

e2e_start NO_COLOR=1
wait_for_row 2 "╔ ESC = Back ═"
styled=$(pane_text_styled)
[ -z "$(printf '%s' "$styled" | colour_codes)" ] || fail "colours with NO_COLOR: $(printf '%s' "$styled" | colour_codes | sort -u | head)"
printf '%s' "$styled" | sed -n 2p | grep -qF $'\e[7m ESC = Back ' || fail "the frame header is not in reverse video"
leave_tutorial

e2e_start TERM=xterm
wait_for_row 2 "╔ ESC = Back ═"
# Cyan (PC 3) on blue (PC 1) are ANSI 6 and 4; the text's yellow (PC 14)
# is bold ANSI 3 on blue.
pane_text_styled | sed -n 2p | grep -qE $'\e\\[36m\e\\[44m' || fail "eight-colour frame: $(pane_text_styled | sed -n 2p | cat -v | cut -c1-120)"
pane_text_styled | sed -n 3p | grep -qE $'\e\\[1m.*\e\\[33m' || fail "eight-colour text: $(pane_text_styled | sed -n 3p | cat -v | cut -c1-120)"
leave_tutorial

e2e_start LANG=C
wait_for_row 2 "ESC = Back"
pane_text | LC_ALL=C grep -q $'[\x80-\xff]' && fail "bytes beyond ASCII without UTF-8: $(pane_row 2)"
# The frame's double lines come out of the line-drawing set, switched in by
# the terminal's shift-out.
pane_text_styled | sed -n 2p | grep -qF $'\x0e' || fail "no line-drawing characters: $(pane_text_styled | sed -n 2p | cat -v | cut -c1-120)"
leave_tutorial
pass "monochrome, eight colours and ASCII"
