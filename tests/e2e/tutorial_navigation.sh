#!/usr/bin/env bash
# A reader's way through the tutorial in a real terminal: the start topic in
# its frame, a cross-reference reached with Tab and followed with Enter, Esc
# back to the same place, the index with a choice by typing, the tour ring
# with F7 and F8, F9, and leaving with F10 and y: closing screen, exit code
# 0, terminal as it was.
source "$(dirname "$0")/tutorial_lib.sh" "$@"

start_name=$(hyp_topic_name 24)
[ -n "$start_name" ] || fail "no start topic 24 in the sources"

tutorial_start
wait_for_title "$start_name"

# The frame: corners at columns 7 and 72, rows 2 and 22; the four texts in
# its top and bottom; the left side down column 7, the scroll bar's arrows
# at the ends of the right side, the medium-shade shadow right of it.
[ "$(column_of 2 "╔")" = 7 ] || fail "top left corner at column '$(column_of 2 "╔")'"
[ "$(column_of 2 "╗")" = 72 ] || fail "top right corner at column '$(column_of 2 "╗")'"
[ "$(column_of 22 "╚")" = 7 ] || fail "bottom left corner at column '$(column_of 22 "╚")'"
[ "$(column_of 22 "╝")" = 72 ] || fail "bottom right corner at column '$(column_of 22 "╝")'"
[ "$(column_of 2 " ESC = Back ")" = 8 ] || fail "' ESC = Back ' at column '$(column_of 2 " ESC = Back ")', expected 8"
[ "$(column_of 2 " F10 = Quit ")" = 60 ] || fail "' F10 = Quit ' at column '$(column_of 2 " F10 = Quit ")', expected 60"
[ "$(column_of 22 " F1 = Index ")" = 8 ] || fail "' F1 = Index ' at column '$(column_of 22 " F1 = Index ")', expected 8"
row_has 2 "═ $start_name ═" || fail "the topic name is not in the top of the frame"
for row in $(seq 3 21); do
  [ "$(row_cells "$row" 7 1)" = "║" ] || fail "left side missing on row $row"
  [ "$(row_cells "$row" 73 2)" = "▒▒" ] || fail "shadow missing on row $row"
done
[ "$(row_cells 3 72 1)" = "▲" ] || fail "no scroll bar up arrow on row 3"
[ "$(row_cells 21 72 1)" = "▼" ] || fail "no scroll bar down arrow on row 21"
expect_cursor 9 3 "start topic"

# From the start topic F7 goes to the last page of the tour; Esc comes back.
send_keys F7
wait_for_title "$(hyp_topic_name 15)"
send_keys Escape
wait_for_title "$start_name"
expect_cursor 9 3 "start topic again"

# Tab: the cursor goes to the first cross-reference, drawn in a colour of
# its own; Tab again to the second, Shift-Tab back to the first.
mapfile -t xrefs < <(hyp_xrefs 24)
[ "${#xrefs[@]}" -ge 2 ] || fail "the start topic has fewer than two cross-references"
first_target=${xrefs[0]%%$'\t'*}
first_text=${xrefs[0]#*$'\t'}
second_text=${xrefs[1]#*$'\t'}

under_cursor() {
  local col row
  read -r col row < <(cursor_place)
  row_cells "$row" "$col" "${#1}"
}
expect_under_cursor() {
  local got
  got=$(under_cursor "$1")
  [ "$got" = "$1" ] || fail "$2: the cursor is on '$got' at $(cursor_place), expected '$1'"
}

send_keys Tab
wait_until "the cursor on \"$first_text\"" eval '[ "$(under_cursor "$first_text")" = "$first_text" ]'
read -r xcol xrow < <(cursor_place)
pane_text_styled | sed -n "${xrow}p" | grep -qF "m$first_text"$'\e' ||
  fail "the cross-reference is not drawn in a colour of its own: $(pane_text_styled | sed -n "${xrow}p" | cat -v)"
send_keys Tab
wait_until "the cursor on \"$second_text\"" eval '[ "$(under_cursor "$second_text")" = "$second_text" ]'
send_keys BTab
wait_until "the cursor back on \"$first_text\"" eval '[ "$(under_cursor "$first_text")" = "$first_text" ]'
wait_settled
read -r xcol xrow < <(cursor_place)
before_follow=$(pane_text)

# Enter follows it; Esc comes back to the same lines with the cursor on the
# same cross-reference.
target_name=$(hyp_topic_name "$first_target")
send_keys Enter
wait_for_title "$target_name"
expect_cursor 9 3 "followed cross-reference"
send_keys Escape
wait_for_title "$start_name"
expect_cursor "$xcol" "$xrow" "back from the cross-reference"
[ "$(pane_text)" = "$before_follow" ] || fail "Esc did not bring back the same lines: $(diff <(echo "$before_follow") <(pane_text))"

# The index: F1, then typing a name's beginning moves to it and Enter
# shows it. The first item is the first name in order, not the one typed.
send_keys F1
wait_for_title "Index"
row_has 3 "Control characters" && fail "the index should not start at \"Control characters\""
send_keys -l "Control"
wait_settled
send_keys Enter
wait_for_title "$(hyp_topic_name 90)"

# The tour keys do nothing on a topic outside the ring.
for key in F8 F7; do
  send_keys "$key"
  wait_settled
  title_is "$(hyp_topic_name 90)" || fail "$key changed the topic outside the tour to \"$(frame_title)\""
done

# F9, then F8 through the ring and round; F7 the other way and round.
send_keys F9
wait_for_title "$(hyp_topic_name 9)"
for n in 10 11 12 13 14 15 10; do
  send_keys F8
  wait_for_title "$(hyp_topic_name "$n")"
done
for n in 15 14 13 12 11 10 15; do
  send_keys F7
  wait_for_title "$(hyp_topic_name "$n")"
done

# F7 or F8 while the index shows leaves the index there; Esc closes it and
# the topic from before comes back.
send_keys F1
wait_for_title "Index"
send_keys F8
wait_settled
title_is "Index" || fail "F8 on the index showed \"$(frame_title)\""
send_keys Escape
wait_for_title "$(hyp_topic_name 15)"

quit_tutorial
pass "start topic, cross-references, index, tour ring, quitting"
