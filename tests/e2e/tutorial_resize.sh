#!/usr/bin/env bash
# The tutorial through changes of the terminal's size: started in a pane
# too small for it (the request to enlarge, then the start topic once it is
# large enough), shrunk and enlarged again while a topic shows (the same
# lines at the same place), centred in a larger pane and back, and resized
# while the control-character table and an exercise's message window show.
source "$(dirname "$0")/tutorial_lib.sh" "$@"

start_name=$(hyp_topic_name 24)

# Rows TOP.. and columns LEFT.. of the pane, 80 columns by 25 rows.
screen_at() {
  local left=$1 top=$2 line
  pane_text | sed -n "$top,$((top + 24))p" | while IFS= read -r line; do
    printf '%s\n' "${line:$((left - 1)):80}"
  done
}
same_screen() {
  local got
  got=$(screen_at "$@")
  [ "$got" = "$want" ]
}
# expect_screen_at SCREEN LEFT TOP WHAT: the 80x25 SCREEN shows again at
# column LEFT, row TOP of the pane.
expect_screen_at() {
  want=$1
  wait_until "$4 (its 80x25 screen at column $2, row $3)" same_screen "$2" "$3"
}

# Too small from the start: only the request, until the pane is enlarged.
tutorial_start -x 70 -y 20
wait_for_text "at least 80x25 (it is 70x20)"
[ "$(pane_text | grep -c .)" = 1 ] || fail "the request should be the only line"
resize_pane 80 25
wait_for_title "$start_name"
has_text "at least" && fail "the request stayed on the screen"
row_has 22 " F1 = Index " || fail "the frame's bottom is missing after enlarging"

# A topic scrolled down a page, then the pane shrinks and grows back.
send_keys PageDown
wait_until "the next page" eval '[ "$(row_cells 22 54 17)" = "Page Up/Page Down" ]'
wait_settled
before=$(screen_at 1 1)
cursor=$(cursor_place)
resize_pane 79 24
wait_for_text "at least 80x25 (it is 79x24)"
resize_pane 80 25
expect_screen_at "$before" 1 1 "the topic as it was"
wait_settled
[ "$(cursor_place)" = "$cursor" ] || fail "the cursor moved from $cursor to $(cursor_place) over the resize"

# Larger: the same screen, centred; the keys still work there.
resize_pane 100 31
expect_screen_at "$before" 11 4 "the topic centred in a 100x31 pane"
send_keys PageUp
wait_until "the first page" eval '[ "$(pane_row 5 | grep -c "$start_name")" = 1 ]'
send_keys PageDown
expect_screen_at "$before" 11 4 "the same page after Page Down in the larger pane"
resize_pane 80 25
expect_screen_at "$before" 1 1 "the topic back in the corner"

# The control-character table, shrunk away and back.
show_control_table
wait_settled
table=$(screen_at 1 1)
resize_pane 60 20
wait_for_text "(it is 60x20)"
resize_pane 80 25
expect_screen_at "$table" 1 1 "the table as it was"
send_keys x
wait_for_title "$(hyp_topic_name 90)"

# A message window of the drive exercise, with the pane made larger and
# then exactly 80x25 again; the exercise goes on afterwards.
start_drive_exercise
wait_settled
message=$(screen_at 1 1)
resize_pane 90 27
expect_screen_at "$message" 6 2 "the message window centred in a 90x27 pane"
resize_pane 80 25
expect_screen_at "$message" 1 1 "the message window as it was"
send_keys x
wait_for_text "2 of 6"
# The left arrow steps back, and on the first window leaves the exercise.
send_keys Left
wait_for_text "1 of 6"
send_keys Left
wait_for_title "$(hyp_topic_name 13)"

quit_tutorial
pass "start too small, shrinking, enlarging and centring with a topic, the table and a message window"
