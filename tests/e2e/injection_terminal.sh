#!/usr/bin/env bash
# No byte of a help file reaches the terminal as a control code: a hostile
# help file (every character byte, the markup bytes, names of control codes
# and escape sequences for the window title, the clipboard, clearing, cursor
# moves, queries and resets) is run on a pseudo-terminal and every byte the
# program writes is judged, on a UTF-8 terminal and on two without UTF-8
# (line drawing switched by ESC ( 0 and by shift-out). The judge is first
# tried on made-up output, so that a leak is known to be caught.
set -u
build=$(cd "${1:?usage: bash $0 <build-dir>}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
command -v python3 >/dev/null || { echo "FAIL [injection]: python3 is needed" >&2; exit 1; }
[ -x "$build/tools/helpc" ] || { echo "FAIL [injection]: no help compiler at $build/tools/helpc" >&2; exit 1; }

python3 "$here/injection_pty.py" --self-test || exit 1
for config in "xterm-256color utf8" "xterm ascii" "tmux-256color ascii"; do
  # shellcheck disable=SC2086 # two words: the terminal and the mode
  python3 "$here/injection_pty.py" "$build" $config || exit 1
done
echo "ok [injection_terminal]: no help-file byte reached the terminal as a control code"
