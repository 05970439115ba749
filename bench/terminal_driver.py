#!/usr/bin/env python3
"""Runs full-screen programs in an 80x25 pseudo-terminal and measures them
side by side: time to the first full screen, the CPU time and the bytes sent
to the terminal for a fixed run of keys, the bytes of a one-line scroll, and
the peak resident memory.

CPU time is the kernel's count of nanoseconds on a CPU for every thread of
the program (/proc/PID/task/*/schedstat), read when the program has gone
quiet; peak memory is VmHWM from /proc/PID/status, read just before the
key that ends the program. Keys are sent one at a time, each
after the program has answered the one before (no output for --quiet-ms), as
a person types; a program therefore never gets the chance to skip drawing
because more input is waiting.

Only the standard library is used. Called by terminal.sh, which prepares the
programs and their texts.
"""

import argparse
import curses
import fcntl
import json
import os
import select
import signal
import statistics
import struct
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vtscreen  # noqa: E402


class Failure(Exception):
    pass


def peak_rss_kb(pid):
    """VmHWM: the peak resident set of the program's own address space. (The
    ru_maxrss of wait4 would count the launcher's pages too, which the child
    shares until exec.)"""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return 0


def schedstat_ns(pid):
    total = 0
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return total


class Session:
    """One program on a fresh pseudo-terminal."""

    def __init__(self, argv, env, cwd, cols, rows):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        slave_name = os.ttyname(slave)
        actions = [
            (os.POSIX_SPAWN_OPEN, 0, slave_name, os.O_RDWR, 0),
            (os.POSIX_SPAWN_DUP2, 0, 1),
            (os.POSIX_SPAWN_DUP2, 0, 2),
        ]
        self.screen = vtscreen.Screen(cols, rows)
        self.bytes = 0
        self.chunks = []  # (ns since start, byte count)
        self.app_cursor = False
        self.tail = b""
        self.exited = None
        here = os.getcwd()
        os.chdir(cwd)
        try:
            self.t0 = time.perf_counter_ns()
            # The new session's first terminal opened becomes its controlling one.
            self.pid = os.posix_spawn(argv[0], argv, env, file_actions=actions, setsid=True)
        finally:
            os.chdir(here)
        os.close(slave)

    def now_ns(self):
        return time.perf_counter_ns() - self.t0

    def _take(self, data):
        self.bytes += len(data)
        self.chunks.append((self.now_ns(), len(data)))
        self.screen.feed(data)
        # Which form the cursor keys take (DECCKM), as a terminal would track it.
        seen = self.tail + data
        on, off = seen.rfind(b"\x1b[?1h"), seen.rfind(b"\x1b[?1l")
        if on != off:
            self.app_cursor = on > off
        self.tail = seen[-8:]

    def pump(self, quiet_ms, limit_s, until=None):
        """Reads until the program has been quiet for quiet_ms and until(self)
        holds. Returns the time of the last byte read (ns since start)."""
        deadline = time.monotonic() + limit_s
        last = None
        while True:
            ready = until is None or until(self)
            wait = quiet_ms / 1000.0 if ready else 0.05
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("no quiet screen within %.0f s" % limit_s)
            r, _, _ = select.select([self.master], [], [], min(wait, left))
            if not r:
                if ready:
                    return last if last is not None else self.now_ns()
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                data = b""
            if not data:
                raise Failure("the program ended early")
            self._take(data)
            last = self.now_ns()

    def send(self, data):
        os.write(self.master, data)

    def cpu_ns(self):
        return schedstat_ns(self.pid)

    def finish(self, limit_s):
        """Waits for the program to end, draining its output; returns rusage."""
        deadline = time.monotonic() + limit_s
        while True:
            pid, status, usage = os.wait4(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.exited = status
                break
            if time.monotonic() > deadline:
                os.kill(self.pid, signal.SIGKILL)
                os.wait4(self.pid, 0)
                raise Failure("the program did not end")
            r, _, _ = select.select([self.master], [], [], 0.05)
            if r:
                try:
                    data = os.read(self.master, 65536)
                except OSError:
                    data = b""
                if data:
                    self._take(data)
        os.close(self.master)
        return usage

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.wait4(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        try:
            os.close(self.master)
        except OSError:
            pass


class Keys:
    """Key strings from terminfo, in the cursor-key form the program asked for."""

    def __init__(self, term, fd):
        curses.setupterm(term, fd)

        def cap(name):
            s = curses.tigetstr(name)
            if not s:
                raise Failure("terminfo of %s has no %s" % (term, name))
            return s

        self.table = {
            "Down": cap("kcud1"), "Up": cap("kcuu1"), "PgDn": cap("knp"), "PgUp": cap("kpp"),
            "F10": cap("kf10"),
        }

    def get(self, name, app_cursor):
        s = self.table.get(name)
        if s is None:
            return name.encode()
        # terminfo gives the application form (ESC O B); without DECCKM set a
        # terminal sends ESC [ B.
        if not app_cursor and s.startswith(b"\x1bO") and name in ("Down", "Up"):
            s = b"\x1b[" + s[2:]
        return s


def harness_mix():
    keys = []
    for _ in range(20):
        keys += ["Down"] * 24 + ["PgDn"] + ["Up"] * 24 + ["PgUp"]
    return keys


def run_once(prog, args, keys):
    env = {
        "PATH": "/usr/bin:/bin",
        "TERM": args.term,
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
        "HOME": args.home,
        "LESSHISTFILE": "-",
    }
    env.update(prog.get("env", {}))
    s = Session(prog["argv"], env, prog.get("cwd", args.home), args.cols, args.rows)
    result = {"program": prog["name"]}
    try:
        marker = prog["ready"]
        ready_at = s.pump(prog.get("ready_quiet_ms", args.ready_quiet_ms), 30,
                          until=lambda ss: ss.screen.contains(marker))
        result["start_wall_ms"] = ready_at / 1e6
        result["start_cpu_ms"] = s.cpu_ns() / 1e6
        result["start_bytes"] = s.bytes
        # Pauses in the output before the first screen: the program waiting
        # on purpose (its own animation delays) rather than working.
        gaps, prev = 0, 0
        for t, _ in s.chunks:
            if t > ready_at:
                break
            if prev and t - prev >= args.gap_ms * 1e6:
                gaps += t - prev
            prev = t
        result["start_pauses_ms"] = gaps / 1e6
        result["first_screen"] = s.screen.text()

        cpu0, bytes0 = s.cpu_ns(), s.bytes
        for k in keys:
            s.send(k_bytes(k, s, prog))
            s.pump(args.quiet_ms, 10)
        result["keys_cpu_ms"] = (s.cpu_ns() - cpu0) / 1e6
        result["keys_bytes"] = s.bytes - bytes0
        result["keys_screen"] = s.screen.text()

        # One-line scrolls: Down on the bottom row (less scrolls on every
        # Down); scroll_after Downs first bring the cursor there.
        if prog.get("scroll_after") is not None:
            for _ in range(prog["scroll_after"]):
                s.send(k_bytes("Down", s, prog))
                s.pump(args.quiet_ms, 10)
            sizes = []
            for _ in range(args.scrolls):
                b0 = s.bytes
                s.send(k_bytes("Down", s, prog))
                s.pump(args.quiet_ms, 10)
                sizes.append(s.bytes - b0)
            result["scroll_bytes"] = statistics.median(sizes)
            result["scroll_bytes_max"] = max(sizes)
            result["scroll_sizes"] = sizes

        for i, step in enumerate(prog["quit"]):
            if i == len(prog["quit"]) - 1:
                result["peak_rss_kb"] = peak_rss_kb(s.pid)
            s.send(k_bytes(step, s, prog))
            if i < len(prog["quit"]) - 1:
                s.pump(args.ready_quiet_ms, 30)
        usage = s.finish(30)
        result["total_cpu_ms"] = (usage.ru_utime + usage.ru_stime) * 1e3
        result["exit_status"] = os.waitstatus_to_exitcode(s.exited)
    except Failure as e:
        result["error"] = str(e)
        result["screen"] = s.screen.text()
        s.kill()
    return result


KEYS = None


def k_bytes(name, session, prog):
    if name in KEYS.table:
        return KEYS.get(name, session.app_cursor)
    return name.encode()


METRICS = [
    ("start_cpu_ms", "CPU to first full screen (ms)", "%.2f"),
    ("start_wall_ms", "wall to first full screen (ms)", "%.1f"),
    ("start_pauses_ms", "  of which designed pauses (ms)", "%.1f"),
    ("keys_cpu_ms", "CPU for 1,000 keys (ms)", "%.1f"),
    ("keys_bytes", "bytes to terminal, 1,000 keys", "%d"),
    ("scroll_bytes", "bytes for one-line scroll, median", "%d"),
    ("scroll_bytes_max", "bytes for one-line scroll, most", "%d"),
    ("start_bytes", "bytes of the first screen", "%d"),
    ("peak_rss_kb", "peak resident memory (KiB)", "%d"),
]


def table(medians, names, nkeys):
    ours = names[0]
    head = "%-34s" % "metric (median)" + "".join("%12s" % n for n in names)
    head += "".join("%12s" % ("%s/%s" % (ours[:5], n[:5])) for n in names[1:])
    lines = [head, "-" * len(head)]
    for key, label, fmt in METRICS:
        row = "%-34s" % label.replace("1,000", "{:,}".format(nkeys))
        vals = [medians[n].get(key) for n in names]
        row += "".join("%12s" % (fmt % v if v is not None else "-") for v in vals)
        for v in vals[1:]:
            if vals[0] is None or not v:
                row += "%12s" % "-"
            else:
                row += "%12s" % ("%.2f" % (vals[0] / v))
        lines.append(row)
    return "\n".join(lines)


def main():
    global KEYS
    ap = argparse.ArgumentParser(description="side-by-side terminal measurements")
    ap.add_argument("--config", required=True, help="JSON list of programs (see terminal.sh)")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--cols", type=int, default=80)
    ap.add_argument("--rows", type=int, default=25)
    ap.add_argument("--term", default="xterm-256color")
    ap.add_argument("--home", required=True, help="empty directory used as HOME")
    ap.add_argument("--quiet-ms", type=float, default=15, help="silence that ends a key's answer")
    ap.add_argument("--ready-quiet-ms", type=float, default=400,
                    help="silence that ends the first screen")
    ap.add_argument("--gap-ms", type=float, default=5, help="shortest pause counted as designed")
    ap.add_argument("--scrolls", type=int, default=20, help="one-line scrolls measured")
    ap.add_argument("--keys", type=int, default=1000, help="keys of the mix to send (tries)")
    ap.add_argument("--json", help="write every run's figures here")
    ap.add_argument("--screens", help="write the screens seen here")
    args = ap.parse_args()
    with open(args.config) as f:
        progs = json.load(f)

    probe_master, probe_slave = os.openpty()
    KEYS = Keys(args.term, probe_slave)
    os.close(probe_master)
    os.close(probe_slave)
    keys = harness_mix()[:args.keys]

    runs = {p["name"]: [] for p in progs}
    for i in range(args.runs):
        for p in progs:  # interleaved, so drift in the machine's load hits all alike
            r = run_once(p, args, keys)
            if "error" in r:
                print("%s run %d failed: %s\n%s" % (p["name"], i + 1, r["error"], r["screen"]),
                      file=sys.stderr)
                return 1
            runs[p["name"]].append(r)
            print("run %d %-8s start %.1f ms CPU, keys %.1f ms CPU, %d bytes" %
                  (i + 1, p["name"], r["start_cpu_ms"], r["keys_cpu_ms"], r["keys_bytes"]),
                  file=sys.stderr)

    names = [p["name"] for p in progs]
    medians = {}
    for n in names:
        medians[n] = {k: statistics.median(r[k] for r in runs[n]) if k in runs[n][0] else None
                      for k, _, _ in METRICS}
    print(table(medians, names, len(keys)))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"runs": {n: [{k: v for k, v in r.items() if not k.endswith("screen")}
                                    for r in runs[n]] for n in names},
                       "medians": medians}, f, indent=1)
    if args.screens:
        with open(args.screens, "w") as f:
            for n in names:
                r = runs[n][-1]
                f.write("==== %s: first full screen\n%s\n" % (n, r["first_screen"]))
                f.write("==== %s: after the 1,000 keys\n%s\n" % (n, r["keys_screen"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
