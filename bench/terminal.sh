#!/usr/bin/env bash
# Measures the tutorial side by side with less and the Info reader, on the
# same machine, in one run, in the same 80x25 pseudo-terminal: the tutorial's
# text goes to less as plain text and to info as an Info file made with
# makeinfo, both exported from the compiled help file.
#
#   bench/terminal.sh [BUILD_DIR] [driver options...]
#
# BUILD_DIR holds tavro2 and TAVRO2.OVL (default: build-perf beside this
# directory). Driver options go to terminal_driver.py, e.g. --runs 5 or
# --json out.json --screens screens.txt. Needs python3, less, info and
# makeinfo (Debian: apt-get install less info texinfo).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-perf"
if [[ $# -gt 0 && $1 != -* ]]; then
  build=$(cd "$1" && pwd)
  shift
fi

for f in "$build/tavro2" "$build/TAVRO2.OVL"; do
  if [[ ! -e $f ]]; then
    echo "terminal.sh: $f is missing; build first:" >&2
    echo "  cmake -S $root -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build $build" >&2
    exit 1
  fi
done
for tool in python3 less info makeinfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "terminal.sh: $tool is missing (Debian: apt-get install less info texinfo python3)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"

start_node=$(python3 "$here/export_tutorial.py" "$build/TAVRO2.OVL" \
  --text "$work/tutorial.txt" --texinfo "$work/tutorial.texi")
makeinfo --no-split -o "$work/tutorial.info" "$work/tutorial.texi" 2>"$work/makeinfo.log" || {
  cat "$work/makeinfo.log" >&2
  exit 1
}

# How each program is started, what its first full screen shows, how many
# Downs bring its cursor to the bottom row (for the one-line scroll) and
# which keys end it. tavro2 asks before quitting and waits for a key on its
# closing screen. info stays inside the node (Page Only), as the others stay
# inside their text.
python3 - "$work/programs.json" "$build" "$work" "$start_node" "$(command -v less)" \
  "$(command -v info)" <<'EOF'
import json, sys
out, build, work, node, less, info = sys.argv[1:7]
json.dump([
    {"name": "tavro2", "argv": [build + "/tavro2"], "ready": "Welcome!",
     "scroll_after": 18, "quit": ["F10", "y", " "]},
    {"name": "less", "argv": [less, work + "/tutorial.txt"], "ready": "Welcome!",
     "scroll_after": 0, "quit": ["q"]},
    {"name": "info", "argv": [info, "--variable", "scroll-behaviour=Page Only",
                              "-f", work + "/tutorial.info", "-n", node],
     "ready": "Welcome!", "quit": ["q"]},
], open(out, "w"), indent=1)
EOF

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "less:    $(less --version | head -1)"
echo "info:    $(info --version | head -1)"
echo "tavro2:  $build/tavro2"
echo
python3 "$here/terminal_driver.py" --config "$work/programs.json" --home "$work/home" "$@"
