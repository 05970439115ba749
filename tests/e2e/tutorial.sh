#!/usr/bin/env bash
# The tutorial through a real terminal: its window drawn with the PC's
# glyphs and colours, paging keys, the quit question answered by key and by
# mouse, and the closing screen left on the terminal.
source "$(dirname "$0")/lib.sh" "$@"

[ -f "$E2E_BUILD/TAVRO2.OVL" ] || fail "no help file beside the program"

e2e_start
wait_for_row 2 "╔ ESC = Back ═"
row_has 1 "C>" || fail "the simulated prompt is missing"
# The frame is cyan on blue (0x13): the 256-colour entries nearest the VGA colours.
pane_text_styled | sed -n 2p | grep -qF $'\e[38;5;37m\e[48;5;19m' || fail "frame colours: $(pane_text_styled | sed -n 2p | od -c | head -3)"
first=$(pane_row 3)

send_keys PageDown
wait_until "the next page" eval '[ "$(pane_row 3)" != "$first" ]'
send_keys PageUp
wait_until "the first page again" eval '[ "$(pane_row 3)" = "$first" ]'

send_keys F10
wait_for_text "Are you sure?"
send_keys n
wait_until "the question to close" eval '! has_text "Are you sure?"'

# The quit spot in the frame's top right corner, by mouse.
wait_for_row 2 "F10 = Quit"
quit_col=$(pane_row 2 | sed "s/F10 = Quit.*//" | LC_ALL=C.UTF-8 wc -m)
send_click $((quit_col + 2)) 2
wait_for_text "Are you sure?"
send_keys y
wait_for_row 12 "Press any key"
send_keys Escape
expect_exit 0
expect_restored
has_text "Press any key" || fail "the closing screen did not stay on the terminal"
pass "tutorial window, keys, quit question and closing screen"
