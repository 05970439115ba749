# Helpers for the real-terminal tests. Each test runs the built program in a
# tmux server of its own (its own socket, no user configuration), in a
# detached pane of 80x25 unless told otherwise, sends keys, reads the pane
# back and checks what a user would see. The server is always killed at the
# end.
#
# A test script starts with
#     source "$(dirname "$0")/lib.sh" "$@"
# and is run as `bash script <build-dir>`.

set -u

E2E_BUILD=$(cd "${1:?usage: bash $0 <build-dir>}" && pwd)
E2E_BIN="$E2E_BUILD/tavro2"
E2E_NAME=$(basename "$0" .sh)
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavro-e2e-$E2E_NAME.XXXXXX")
E2E_SOCKET="tavro-e2e-$E2E_NAME-$$"
E2E_SESSION=e2e
E2E_TIMEOUT=${E2E_TIMEOUT:-15}

cat >"$E2E_WORK/tmux.conf" <<'EOF'
set -g status off
set -g history-limit 200
set -g default-terminal "tmux-256color"
EOF

tm() { tmux -L "$E2E_SOCKET" -f "$E2E_WORK/tmux.conf" "$@"; }

e2e_cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

# fail MESSAGE: reports, shows the pane as it is, and ends the test.
fail() {
  echo "FAIL [$E2E_NAME]: $*" >&2
  if tm has-session -t "$E2E_SESSION" 2>/dev/null; then
    echo "--- pane ($(tm display -p -t "$E2E_SESSION" '#{pane_width}x#{pane_height}')) ---" >&2
    tm capture-pane -p -t "$E2E_SESSION" >&2
    echo "--- end of pane ---" >&2
  fi
  exit 1
}

pass() { echo "ok [$E2E_NAME]: $*"; }

[ -x "$E2E_BIN" ] || fail "no program at $E2E_BIN"
command -v tmux >/dev/null || fail "tmux is not installed"

# e2e_start [-x COLS] [-y ROWS] [-n] [-i FILE] [-o] [VAR=value ...]
#   Starts the program in a new pane (ending any earlier one). -n runs a copy
#   of the program alone in a directory of its own, so that no help file can
#   be found; otherwise the program is the built one, whose help file lies
#   beside it. -i gives standard input from FILE; -o sends standard output
#   into a pipe. The assignments go into the program's environment, which is
#   otherwise only HOME, PATH, LANG=C.UTF-8, the pane's TERM and the
#   sanitizers' options; "TERM=" leaves TERM empty.
#   Before and after the program the wrapper records the terminal's modes
#   (stty -g), and afterwards the exit code; it then keeps the pane open so
#   that its state can be read.
e2e_start() {
  local cols=80 rows=25 alone=0 input="" pipe=0
  local opt
  OPTIND=1
  while getopts "x:y:ni:o" opt; do
    case $opt in
      x) cols=$OPTARG ;;
      y) rows=$OPTARG ;;
      n) alone=1 ;;
      i) input=$OPTARG ;;
      o) pipe=1 ;;
      *) fail "e2e_start: bad option" ;;
    esac
  done
  shift $((OPTIND - 1))
  tm kill-server >/dev/null 2>&1
  rm -f "$E2E_WORK/rc" "$E2E_WORK/stty.before" "$E2E_WORK/stty.after"
  local dir="$E2E_WORK/empty" bin="$E2E_BIN"
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ "$alone" = 1 ]; then
    mkdir -p "$E2E_WORK/alone"
    cp "$E2E_BIN" "$E2E_WORK/alone/tavro2"
    bin="$E2E_WORK/alone/tavro2"
  fi
  local redirect=""
  [ -n "$input" ] && redirect="<'$input'"
  [ "$pipe" = 1 ] && redirect="$redirect | cat"
  local assignments="" a v
  # A sanitizer build keeps the options it was given.
  for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!v:-}" ] && assignments="$assignments '$v=${!v}'"
  done
  for a in "$@"; do assignments="$assignments '$a'"; done
  cat >"$E2E_WORK/run.sh" <<EOF
cd '$dir'
stty -g >'$E2E_WORK/stty.before'
env -i HOME='$E2E_WORK' PATH=/usr/bin:/bin LANG=C.UTF-8 TERM="\$TERM" $assignments '$bin' $redirect
echo \$? >'$E2E_WORK/rc.tmp'
stty -g >'$E2E_WORK/stty.after'
mv '$E2E_WORK/rc.tmp' '$E2E_WORK/rc'
exec sleep 3600
EOF
  tm new-session -d -s "$E2E_SESSION" -x "$cols" -y "$rows" "sh '$E2E_WORK/run.sh'" ||
    fail "tmux cannot start a session"
}

# The pane's text, one line a row.
pane_text() { tm capture-pane -p -t "$E2E_SESSION"; }
# The pane with its colours and renditions as escape sequences.
pane_text_styled() { tm capture-pane -p -e -t "$E2E_SESSION"; }
# Row N (1-based) of the pane.
pane_row() { pane_text | sed -n "${1}p"; }
# "cursor-visible alternate-screen mouse-reporting", each 1 or 0.
pane_state() { tm display -p -t "$E2E_SESSION" '#{cursor_flag} #{alternate_on} #{mouse_any_flag}'; }

# wait_until DESCRIPTION COMMAND...: retries COMMAND until it succeeds.
wait_until() {
  local what=$1
  shift
  local tries=$((E2E_TIMEOUT * 20))
  while ! "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "timed out waiting for $what"
    sleep 0.05
  done
}

has_text() { pane_text | grep -qF -- "$1"; }
row_has() { pane_row "$1" | grep -qF -- "$2"; }
has_exited() { [ -f "$E2E_WORK/rc" ]; }

wait_for_text() { wait_until "\"$1\" on the pane" has_text "$1"; }
wait_for_row() { wait_until "\"$2\" on row $1" row_has "$1" "$2"; }

# The exit code of the program, once it has ended.
wait_for_exit() {
  wait_until "the program to end" has_exited
  cat "$E2E_WORK/rc"
}

expect_exit() {
  local rc
  rc=$(wait_for_exit)
  [ "$rc" = "$1" ] || fail "exit code $rc, expected $1"
}

expect_running() { has_exited && fail "the program ended; it should be waiting"; return 0; }

# The terminal is as it was found: the same modes, cursor shown, the normal
# screen, no mouse reporting.
expect_restored() {
  local state
  state=$(pane_state)
  [ "$state" = "1 0 0" ] || fail "terminal state '$state' (cursor alternate mouse), expected '1 0 0'"
  cmp -s "$E2E_WORK/stty.before" "$E2E_WORK/stty.after" ||
    fail "terminal modes changed: $(cat "$E2E_WORK/stty.before") -> $(cat "$E2E_WORK/stty.after")"
}

send_keys() { tm send-keys -t "$E2E_SESSION" "$@"; }
# Bytes as the terminal would send them, in hex: send_bytes 1b 5b 41
send_bytes() { tm send-keys -t "$E2E_SESSION" -H "$@"; }
# A mouse click in the SGR encoding at a 1-based pane cell; button 0 left,
# 1 middle, 2 right. Press and release, as a terminal sends them.
send_click() {
  local col=$1 row=$2 button=${3:-0}
  send_bytes $(printf '\033[<%d;%d;%dM\033[<%d;%d;%dm' "$button" "$col" "$row" "$button" "$col" "$row" |
    od -An -tx1)
}

resize_pane() { tm resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

# The process id of the program (the wrapper's child), from /proc.
program_pid() {
  local shell stat pid comm state ppid rest
  shell=$(tm display -p -t "$E2E_SESSION" '#{pane_pid}')
  for stat in /proc/[0-9]*/stat; do
    read -r pid comm state ppid rest <"$stat" 2>/dev/null || continue
    if [ "$ppid" = "$shell" ] && [ "$comm" = "(tavro2)" ]; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}

# Whether a help file would be found outside the build directory, which
# spoils the tests that need none.
installed_help_file() { [ -f /usr/local/share/tavro2/TAVRO2.OVL ] || [ -f /usr/share/tavro2/TAVRO2.OVL ]; }
