# Helpers for the real-terminal tests that walk through the tutorial itself.
# Built on lib.sh (its tmux server, pane reading, waiting, exit code and
# terminal-state checks); sourced as
#     source "$(dirname "$0")/tutorial_lib.sh" "$@"
#
# The program runs from a directory of its own holding only a copy of the
# help file, with a copy of the program elsewhere, so the help file that is
# read is always the one the test put there.

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" "$@"

# The pane is read as UTF-8 text: character counts, cut and sed work on
# characters, whatever locale the tests were started in.
export LC_ALL=C.UTF-8

TUTORIAL_CONTENT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../content" && pwd)

# tutorial_start [-x COLS] [-y ROWS] [-f HELPFILE] [VAR=value ...]
#   Starts the program in a new pane of COLS x ROWS (80x25 by default) in a
#   fresh directory that holds a copy of HELPFILE (the built help file by
#   default). The wrapper records the terminal's modes before and after and
#   the exit code, as lib.sh's e2e_start does, so that expect_exit and
#   expect_restored apply.
tutorial_start() {
  local cols=80 rows=25 helpfile="$E2E_BUILD/TAVRO2.OVL" opt
  OPTIND=1
  while getopts "x:y:f:" opt; do
    case $opt in
      x) cols=$OPTARG ;;
      y) rows=$OPTARG ;;
      f) helpfile=$OPTARG ;;
      *) fail "tutorial_start: bad option" ;;
    esac
  done
  shift $((OPTIND - 1))
  [ -f "$helpfile" ] || fail "no help file at $helpfile"
  tm kill-server >/dev/null 2>&1
  rm -f "$E2E_WORK/rc" "$E2E_WORK/stty.before" "$E2E_WORK/stty.after"
  rm -rf "${E2E_WORK:?}/run" "${E2E_WORK:?}/bin"
  mkdir -p "$E2E_WORK/run" "$E2E_WORK/bin"
  cp "$helpfile" "$E2E_WORK/run/TAVRO2.OVL"
  cp "$E2E_BIN" "$E2E_WORK/bin/tavro2"
  local assignments="" a
  for a in "$@"; do assignments="$assignments '$a'"; done
  cat >"$E2E_WORK/run.sh" <<EOF
cd '$E2E_WORK/run'
stty -g >'$E2E_WORK/stty.before'
env -i HOME='$E2E_WORK' PATH=/usr/bin:/bin LANG=C.UTF-8 TERM="\$TERM" $assignments '$E2E_WORK/bin/tavro2'
echo \$? >'$E2E_WORK/rc.tmp'
stty -g >'$E2E_WORK/stty.after'
mv '$E2E_WORK/rc.tmp' '$E2E_WORK/rc'
exec sleep 3600
EOF
  tm new-session -d -s "$E2E_SESSION" -x "$cols" -y "$rows" "sh '$E2E_WORK/run.sh'" ||
    fail "tmux cannot start a session"
}

# The pane no longer changes: two captures 0.2 s apart are the same. The
# opening glide and the exploding frames are animations, so a screen is
# only compared once it has settled.
pane_settled() {
  local a b
  a=$(pane_text_styled; tm display -p -t "$E2E_SESSION" '#{cursor_x},#{cursor_y}')
  sleep 0.2
  b=$(pane_text_styled; tm display -p -t "$E2E_SESSION" '#{cursor_x},#{cursor_y}')
  [ "$a" = "$b" ]
}
wait_settled() { wait_until "the screen to settle" pane_settled; }

# The topic name in the top of the frame (row 2, between " ESC = Back " and
# " F10 = Quit "), without the double lines and the padding around it.
# The fill is double lines, or the line-drawing set's "q" on a terminal
# without UTF-8.
frame_title() {
  pane_row 2 | sed -E -e 's/^.*ESC = Back //' -e 's/ F10 = Quit.*$//' \
    -e 's/^(═+|q+)? //' -e 's/ (═+|q+)?$//'
}
title_is() { [ "$(frame_title)" = "$1" ]; }

# Waits for the topic NAME in the frame and for the screen to settle.
wait_for_title() {
  wait_until "the topic \"$1\" in the frame" title_is "$1"
  wait_settled
}

# The cursor's place, 1-based "COL ROW".
cursor_place() {
  local x y
  read -r x y < <(tm display -p -t "$E2E_SESSION" '#{cursor_x} #{cursor_y}')
  echo "$((x + 1)) $((y + 1))"
}
expect_cursor() {
  local got
  got=$(cursor_place)
  [ "$got" = "$1 $2" ] || fail "$3: cursor at $got, expected $1 $2"
}

# Column (1-based, in characters) where TEXT starts on pane row ROW; empty
# when the row does not hold it.
column_of() {
  local line
  line=$(pane_row "$1")
  case $line in
    *"$2"*) ;;
    *) return 0 ;;
  esac
  local before=${line%%"$2"*}
  echo $((${#before} + 1))
}

# Characters COL.. COL+LEN-1 of pane row ROW (columns count characters).
row_cells() {
  local line
  line=$(pane_row "$1")
  printf '%s\n' "${line:$(($2 - 1)):$3}"
}

# Row ROW is exactly TEXT once its trailing blanks are dropped.
expect_row() {
  local got
  got=$(pane_row "$1" | sed 's/ *$//')
  [ "$got" = "$2" ] || fail "$3: row $1 is '$got', expected '$2'"
}

# F10, the question, y: the closing screen on rows 10 and 12, which waits
# for a key; then the key ends the program with exit code 0 and leaves the
# terminal as it was, with the closing screen still on it.
quit_tutorial() {
  send_keys F10
  wait_for_text "Quit?  Are you sure? (Y/n)"
  send_keys y
  wait_for_row 12 "Press any key . . ."
  expect_row 10 "Thank you for using TAVRO2, the DOS tutorial." "closing screen"
  expect_row 11 "" "closing screen"
  [ "$(pane_text | grep -c .)" = 2 ] || fail "the closing screen holds more than its two lines"
  sleep 0.3
  expect_running
  send_keys "${1:-Space}"
  expect_exit 0
  expect_restored
  has_text "Thank you for using TAVRO2, the DOS tutorial." || fail "the closing screen did not stay on the terminal"
}

# Topic names and cross-references read from the tutorial's sources, so the
# tests follow the text rather than restate it.
#   hyp_topic_name ID-OR-NUMBER   the @name of that topic
#   hyp_xrefs ID                  "target<TAB>text" of each cross-reference
#                                 of topic ID, in order
hyp_topic_name() {
  awk -v want="$1" '
    /^@topic / { hit = ($2 == want || $3 == want); next }
    hit && /^@name / { sub(/^@name /, ""); print; exit }
  ' "$TUTORIAL_CONTENT"/*.hyp
}
hyp_xrefs() {
  awk -v want="$1" '
    /^@topic / { hit = ($2 == want || $3 == want); next }
    /^@/ || /^;;/ { next }
    hit {
      line = $0
      while (match(line, /\{@[^:}]*:[^}]*\}/)) {
        ref = substr(line, RSTART + 2, RLENGTH - 3)
        colon = index(ref, ":")
        print substr(ref, 1, colon - 1) "\t" substr(ref, colon + 1)
        line = substr(line, RSTART + RLENGTH)
      }
    }
  ' "$TUTORIAL_CONTENT"/*.hyp
}

# From any topic: the main menu, the tour to topic 13, F2, and the first
# window of the drive exercise on the screen.
start_drive_exercise() {
  local n
  send_keys F9
  wait_for_title "$(hyp_topic_name 9)"
  for n in 10 11 12 13; do
    send_keys F8
    wait_for_title "$(hyp_topic_name "$n")"
  done
  send_keys F2
  wait_for_text "1 of 6"
}

# From any topic: topic 90 picked in the index by typing its name.
open_control_topic() {
  send_keys F1
  wait_for_title "Index"
  send_keys -l "Control"
  wait_settled
  send_keys Enter
  wait_for_title "$(hyp_topic_name 90)"
}

# From any topic: the control-character table of topic 90 on the screen.
show_control_table() {
  open_control_topic
  send_keys F2
  wait_for_row 22 "Press any key . . ."
}
