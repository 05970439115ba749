#!/usr/bin/env bash
# The mouse on the tutorial window, with clicks sent as the terminal sends
# them once the program has asked for mouse reports (SGR press and release,
# through tmux's send-keys -H: tmux's own send-keys -M only replays a mouse
# event that a client delivered, which a detached test has none of).
# Clicks in the text place the cursor and follow a cross-reference; the
# frame's spots go back, open the index, show the main menu, page and move
# to the next cross-reference; the scroll bar's arrows scroll a line; the
# right button goes back; a click picks from the index; the left button
# answers the quit question.
source "$(dirname "$0")/tutorial_lib.sh" "$@"

start_name=$(hyp_topic_name 24)
mapfile -t xrefs < <(hyp_xrefs 24)
first_target=${xrefs[0]%%$'\t'*}
first_text=${xrefs[0]#*$'\t'}
target_name=$(hyp_topic_name "$first_target")

tutorial_start
wait_for_title "$start_name"
case $(pane_state) in
  *" 1") ;;
  *) fail "the program did not ask for mouse reports: state '$(pane_state)'" ;;
esac

# A click on plain text moves the cursor there.
send_click 20 5
wait_until "the cursor at 20 5" eval '[ "$(cursor_place)" = "20 5" ]'

# The first click on a cross-reference only moves the cursor onto it; the
# second follows it.
xrow=$(pane_text | grep -nF "$first_text" | head -1 | cut -d: -f1)
[ -n "$xrow" ] || fail "the first cross-reference '$first_text' is not on the screen"
xcol=$(column_of "$xrow" "$first_text")
send_click $((xcol + 1)) "$xrow"
wait_until "the cursor on the cross-reference" eval '[ "$(cursor_place)" = "$((xcol + 1)) $xrow" ]'
wait_settled
title_is "$start_name" || fail "the first click on a cross-reference left the topic"
send_click $((xcol + 1)) "$xrow"
wait_for_title "$target_name"

# Page Down and Page Up in the bottom of the frame scroll by a page and
# leave the history alone: one step back afterwards reaches the topic
# before.
top=$(pane_row 3)
send_click 65 22
wait_until "a page further" eval '[ "$(pane_row 3)" != "$top" ]'
wait_settled
title_is "$target_name" || fail "Page Down left the topic"
send_click 56 22
wait_until "the first page again" eval '[ "$(pane_row 3)" = "$top" ]'
wait_settled

# The scroll bar's arrows scroll one line (the text moves, the slider
# beside it too).
text_row() { row_cells "$1" 8 64; }
second=$(text_row 4)
first=$(text_row 3)
send_click 72 21
wait_until "one line down" eval '[ "$(text_row 3)" = "$second" ]'
send_click 72 3
wait_until "one line up" eval '[ "$(text_row 3)" = "$first" ]'
wait_settled

# " ESC = Back " goes back, also right of its text.
send_click 24 2
wait_for_title "$start_name"
expect_cursor $((xcol + 1)) "$xrow" "back by the frame"

# The left side of the frame moves to the next cross-reference.
send_click 20 5
wait_until "the cursor at 20 5" eval '[ "$(cursor_place)" = "20 5" ]'
send_click 7 10
wait_until "the cursor on the next cross-reference" eval '[ "$(cursor_place)" = "$xcol $xrow" ]'
wait_settled
title_is "$start_name" || fail "the left side left the topic"

# The middle of the top shows the main menu; Esc comes back.
send_click 30 2
wait_for_title "$(hyp_topic_name 9)"
send_keys Escape
wait_for_title "$start_name"

# The right button goes back one topic.
send_keys F9
wait_for_title "$(hyp_topic_name 9)"
send_click 40 10 2
wait_for_title "$start_name"

# " F1 = Index " opens the index; a click marks an entry, a second picks it.
send_click 12 22
wait_for_title "Index"
pick=$(row_cells 6 9 62 | sed 's/ *$//')
[ -n "$pick" ] || fail "no index entry on row 6"
send_click 12 6
wait_settled
title_is "Index" || fail "one click on an index entry left the index"
send_click 12 6
wait_for_title "$pick"

# The left button answers yes to the quit question.
send_keys F10
wait_for_text "Quit?  Are you sure? (Y/n)"
wait_settled
send_click 40 10
wait_for_row 12 "Press any key . . ."
send_keys Space
expect_exit 0
expect_restored
pass "clicks in the text, on the frame, the scroll bar, the index and the quit question"
