#!/usr/bin/env bash
# The whole tutorial, not only its first screen, on plainer terminals:
# with NO_COLOR every screen (topic, index, table, the quit question's
# message window) carries renditions but never a colour, and a cross-reference
# still stands out; in a locale without UTF-8 only ASCII reaches the pane,
# the frame is drawn with stand-ins and the reader can still move, follow,
# pick from the index, run the table and quit.
source "$(dirname "$0")/tutorial_lib.sh" "$@"

start_name=$(hyp_topic_name 24)
mapfile -t xrefs < <(hyp_xrefs 24)
first_target=${xrefs[0]%%$'\t'*}
first_text=${xrefs[0]#*$'\t'}

# SGR parameters that set a colour: 30-38, 40-48, 90-97, 100-107.
colour_codes() { grep -oE $'\e\\[[0-9;]*m' | grep -E '\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;|m)'; }
expect_no_colour() {
  local found
  found=$(pane_text_styled | colour_codes | sort -u | head -5 | cat -v)
  [ -z "$found" ] || fail "$1 with NO_COLOR carries colours: $found"
}

tutorial_start NO_COLOR=1
wait_for_title "$start_name"
expect_no_colour "the start topic"
send_keys Tab
wait_settled
read -r _ xrow < <(cursor_place)
pane_text_styled | sed -n "${xrow}p" | grep -qF "m$first_text"$'\e' ||
  fail "the cross-reference does not stand out with NO_COLOR: $(pane_text_styled | sed -n "${xrow}p" | cat -v)"
send_keys F1
wait_for_title "Index"
expect_no_colour "the index"
send_keys -l "Control"
wait_settled
expect_no_colour "the index with a choice"
# The chosen entry stands out by a rendition of its own.
pane_text_styled | grep -F "Control characters" | grep -qE $'\e\\[[0-9;]*m ?Control characters' ||
  fail "the index entry does not stand out: $(pane_text_styled | grep -F "Control characters" | cat -v)"
send_keys Enter
wait_for_title "$(hyp_topic_name 90)"
send_keys F2
wait_for_row 22 "Press any key . . ."
wait_settled
[ -z "$(pane_text_styled | colour_codes)" ] || fail "the table with NO_COLOR carries colours"
send_keys x
wait_for_title "$(hyp_topic_name 90)"
send_keys F10
wait_for_text "Quit?  Are you sure? (Y/n)"
wait_settled
expect_no_colour "the quit question"
send_keys n
wait_for_title "$(hyp_topic_name 90)"
expect_no_colour "the topic after the question"
quit_tutorial

# No UTF-8: ASCII only, whatever the screen.
expect_ascii() {
  pane_text | LC_ALL=C grep -q $'[\x80-\xff]' && fail "$1: bytes beyond ASCII without UTF-8: $(pane_text | LC_ALL=C grep $'[\x80-\xff]' | head -2)"
  return 0
}
tutorial_start LANG=C LC_ALL=C
wait_for_title "$start_name"
expect_ascii "the start topic"
[ "$(row_cells 2 7 1)" != " " ] && [ "$(row_cells 22 72 1)" != " " ] || fail "no frame corners in stand-ins"
send_keys Tab
wait_settled
read -r xcol xrow < <(cursor_place)
[ "$(row_cells "$xrow" "$xcol" "${#first_text}")" = "$first_text" ] || fail "Tab did not reach '$first_text'"
send_keys Enter
wait_for_title "$(hyp_topic_name "$first_target")"
expect_ascii "the followed topic"
send_keys Escape
wait_for_title "$start_name"
expect_cursor "$xcol" "$xrow" "back without UTF-8"
open_control_topic
expect_ascii "the control-character topic"
send_keys F2
wait_for_row 22 "Press any key . . ."
wait_settled
expect_ascii "the table"
# Every code keeps to its own row as one visible stand-in; line feed and
# carriage return break nothing.
for k in $(seq 0 15); do
  glyph='[!-~]'
  [ "$k" = 0 ] && glyph=' '  # code 0 shows as a blank cell
  line=$(pane_row $((3 + k)))
  printf '%s\n' "$line" | grep -qE "^$(printf '%4d' "$k"):  $glyph     $((k + 16)):  [!-~]\$" ||
    fail "table row $((3 + k)) is '$line'"
done
pane_row 20 | grep -qE '^ 127:  [!-~]$' || fail "table row 20 is '$(pane_row 20)'"
send_keys x
wait_for_title "$(hyp_topic_name 90)"
quit_tutorial
pass "monochrome and ASCII terminals through the whole tutorial"
