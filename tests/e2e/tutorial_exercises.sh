#!/usr/bin/env bash
# The hands-on parts in a real terminal: F2 on a topic without an exercise
# (the notice), the control-character table (every code as its glyph, line
# feed and carriage return included, on a cleared screen), and the drive
# exercise at the simulated prompt in the left half, with the program's own
# typing, right and wrong answers and the answer typed after three misses.
source "$(dirname "$0")/tutorial_lib.sh" "$@"

# The left 40 columns of the pane, row by row, trailing blanks dropped.
left_half() {
  local line
  while IFS= read -r line; do
    line=${line:0:40}
    printf '%s\n' "${line%"${line##*[! ]}"}"
  done < <(pane_text)
}

# Pane rows FIRST.. hold the given lines in their left halves.
expect_left_rows() {
  local first=$1 what=$2
  shift 2
  local got want
  got=$(left_half | sed -n "$first,$((first + $# - 1))p")
  want=$(printf '%s\n' "$@")
  [ "$got" = "$want" ] || fail "$what: left half differs:
$(diff <(echo "$want") <(echo "$got"))"
}

tutorial_start
wait_for_title "$(hyp_topic_name 24)"

# The start topic has no exercise: a centred notice, then the window again.
send_keys F2
wait_for_text "No exercise is available for this topic"
wait_settled
has_text "Press any key when ready." || fail "the notice lacks its second line"
# Centred: the frame from column 20 and row 9, the text from column 22.
[ "$(column_of 11 "No exercise")" = 22 ] || fail "the notice's text is not at column 22 of row 11"
[ "$(column_of 9 "╔")" = 20 ] || fail "the notice's frame does not start at column 20 of row 9"
send_keys x
wait_for_title "$(hyp_topic_name 24)"

# The table of control characters, from topic 90 reached through the index.
show_control_table
wait_settled

glyphs=(" " ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼ ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼)
expect_row 1 "C>" "control table"
for k in $(seq 0 15); do
  expect_row $((3 + k)) "$(printf '%4d:  %s     %2d:  %s' "$k" "${glyphs[k]}" $((k + 16)) "${glyphs[k + 16]}")" "control table"
done
# Line feed and carriage return stand in their own rows as glyphs.
[ "$(row_cells 13 8 1)" = "◙" ] || fail "code 10 is not shown as its glyph on row 13"
[ "$(row_cells 16 8 1)" = "♪" ] || fail "code 13 is not shown as its glyph on row 16"
expect_row 20 " 127:  ⌂" "control table"
expect_row 22 "Press any key . . ." "control table"
for row in 2 19 21 23 24 25; do expect_row "$row" "" "control table"; done
sleep 0.3
has_text "$(hyp_topic_name 90)" && fail "the tutorial window came back before a key"
send_keys x
wait_for_title "$(hyp_topic_name 90)"

# The drive exercise of topic 13, reached through the tour.
# The simulated drive starts as C: the program first types A: itself.
start_drive_exercise
wait_settled
expect_left_rows 1 "before window 1" "C>A:" "" "A>"
row=$(pane_text | grep -n "1 of 6" | cut -d: -f1)
[ "$(column_of "$row" "1 of 6")" -gt 40 ] || fail "the message window is not in the right half"

send_keys x
wait_for_text "2 of 6"
send_keys x
# Window 2's action types B: with its Enter mark, then window 3 opens.
wait_for_text "3 of 6"
wait_settled
expect_left_rows 1 "after window 2" "C>A:" "" "A>B:" "" "B>"
send_keys x
wait_for_text "4 of 6"
wait_settled
expect_left_rows 1 "after window 3" "C>A:" "" "A>B:" "" "B>a:" "" "A>"

# Window 4: the user's turn; a right answer in lower case is marked.
send_keys x
wait_settled
send_keys -l "c:"
send_keys Enter
wait_for_text "5 of 6"
wait_settled
expect_left_rows 7 "after window 4" "A>c:    Right!" "" "C>"

# Window 5: a lone letter is a miss; blanks around the answer are not.
send_keys x
wait_settled
send_keys b Enter
wait_for_text "Bad command or file name"
wait_settled
send_keys -l "  B:  "
send_keys Enter
wait_for_text "6 of 6"
wait_settled
expect_left_rows 9 "after window 5" "C>b" "" "Bad command or file name" "" "C>  B:    Right!" "" "B>"

# Window 6: three misses, and the program types the answer, unmarked.
send_keys x
wait_settled
send_keys x Enter
send_keys Enter
send_keys -l 'a:\'
send_keys Enter
wait_for_text "That concludes this exercise"
wait_settled
transcript=("C>A:" "" "A>B:" "" "B>a:" "" "A>c:    Right!" "" "C>b" "" "Bad command or file name" ""
  "C>  B:    Right!" "" "B>x" "" "Bad command or file name" "" "B>" "" "Bad command or file name" ""
  'B>a:\' "" "Bad command or file name" "" "B>A:" "" "A>")
# The working area has scrolled: the last 25 lines of the session show.
expect_left_rows 1 "the whole session" "${transcript[@]:$((${#transcript[@]} - 25))}"
has_text "<ENTER>" && fail "an Enter mark was left on the screen"
send_keys x
wait_for_title "$(hyp_topic_name 13)"

quit_tutorial
pass "no-exercise notice, control-character table, drive exercise"
