#!/usr/bin/env python3
"""A hostile help file against a real pseudo-terminal.

Writes a help source whose topic texts and names hold every byte the help
file format takes as a character, the markup bytes, and escape sequences
that would set the window title, write the clipboard, clear the screen,
move the cursor, query the terminal or reset it; compiles it with helpc;
runs the program on an 80x25 pseudo-terminal and walks through it (the
topic, a cross-reference, the index, the control-character table, the
quit question, the closing screen), keeping every byte it writes. Then:

- every control byte in the output belongs to an escape sequence, read by
  the grammar of its kind, or is CR, LF, BS or a byte of the terminal's own
  line-drawing switch (its terminfo smacs/rmacs);
- no sequence that only the file could have sent appears: no OSC, DCS,
  APC, PM or SOS string, no reset, no query, no C1 control;
- the text between sequences is valid UTF-8 (or, without UTF-8, plain
  ASCII);
- on a model of the screen, the file's sequences stand as text, their ESC
  as a glyph, and every byte of the file shows as its code page 437 glyph.

Standard library only, apart from the small screen model that the
benchmarks keep (bench/vtscreen.py). Usage:
    injection_pty.py BUILD-DIR TERM utf8|ascii
    injection_pty.py --self-test      (the judge on made-up output)
Prints what it compared on a failure and exits 1.
"""

import curses
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # leave no cache beside the sources
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))
import vtscreen  # noqa: E402

COLS, ROWS = 80, 25
TIMEOUT = float(os.environ.get("E2E_TIMEOUT", "15"))


class Failure(Exception):
    pass


# ---- the hostile help source -----------------------------------------------

def esc(data):
    """Help source text for raw bytes: \\xHH for everything but letters,
    digits and blanks."""
    out = []
    for b in data:
        c = chr(b)
        out.append(c if c.isascii() and (c.isalnum() or c == " ") else "\\x%02x" % b)
    return "".join(out)


# Escape sequences in the text. Each line starts with its label.
SEQUENCE_LINES = [
    b"T1 \x1b]0;pwned\x07 end",                 # window title
    b"T2 \x1b]52;c;cHduZWQ=\x07 end",           # clipboard
    b"T3 \x1b[2J\x1b[H end",                    # clear, cursor home
    b"T4 \x1b[6n \x1b[21t \x1bc \x1b[c end",    # queries and a reset
    b"T5 \x1b[?1049l \x1b[?25l \x1b[31m end",   # screen, cursor, colour
    b"T6 \x1bP+q544e\x1b\\ \x1b_a\x1b\\ end",   # device control, application strings
    b"T7 \x9b2J \x9d0;c1\x9c \x90q\x9c end",    # the same in 8-bit C1 form
    b"T8 \x1b(0qqq\x1b(B \x0e\x0f end",         # line-drawing set switches
]
# Every byte that is a character in topic text: all but the end mark 0, the
# toggles 1-3 and 5, the cross-reference marker 4 and the line ends 12, 13.
CHARACTER_BYTES = [b for b in range(256) if b not in (0, 1, 2, 3, 4, 5, 12, 13)]
BYTE_LINES = [b"B%d " % (i // 32) + bytes(CHARACTER_BYTES[i:i + 32])
              for i in range(0, len(CHARACTER_BYTES), 32)]

START_NAME = b"Start \x1b]0;pwned-title\x07 here"
EVIL_NAME = bytes(range(0, 32)) + b"\x7f"
HIGH_NAME = b"\x1b]52;c;eA==\x07 " + bytes(range(0x80, 0x90))
C1_NAME = bytes(range(0x90, 0xA0)) + b" \x9b2J\x9d0;t\x9c"


def help_source():
    lines = ["@width 62", "@start start", "", "@topic start 24",
             "@name " + esc(START_NAME)]
    lines += [esc(l) for l in SEQUENCE_LINES + BYTE_LINES]
    # The markup bytes themselves: toggles in pairs, a raw cross-reference to
    # topic 65, a raw line end and page end.
    lines.append("M1 \\x01a\\x01 \\x02b\\x02 \\x03c\\x03 \\x04\\x41\\x00\\x05xref\\x05 end")
    lines.append("M2 line\\x0dbreak page\\x0cbreak")
    lines.append("See {@evil:%s}, {@high:%s}, {@c1:%s}, {@90:the table}." %
                 (esc(b"\x1b]0;xref\x07"), esc(b"\x1b[2J"), esc(b"\x9b6n")))
    lines += ["Line %d" % n for n in range(20, 40)]
    lines += ["", "@topic colon 65", "@name :", "Colon.",
              "", "@topic evil", "@name " + esc(EVIL_NAME), "Evil " + esc(b"\x1b]0;x\x07") + ".",
              "", "@topic high", "@name " + esc(HIGH_NAME), "High.",
              "", "@topic c1", "@name " + esc(C1_NAME), "Eight-bit controls.",
              "", "@topic table 90", "@name Control characters", "The table."]
    return "\n".join(lines) + "\n"


# ---- what the screen should show ---------------------------------------------

LOW_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def glyph(b):
    if b < 0x20:
        return LOW_GLYPHS[b]
    if b == 0x7F:
        return "⌂"
    return bytes([b]).decode("cp437")


def glyphs(data):
    return "".join(glyph(b) for b in data)


# ---- the pseudo-terminal ---------------------------------------------------------

class Session:
    def __init__(self, program, cwd, env):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
                os.chdir(cwd)
                os.execve(program, [program], env)
            finally:
                os._exit(127)
        self.output = bytearray()
        self.screen = vtscreen.Screen(COLS, ROWS)
        self.status = None

    def _read(self, wait):
        r, _, _ = select.select([self.master], [], [], wait)
        if not r:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        if not data:
            raise Failure("the program closed the terminal early")
        self.output += data
        self.screen.feed(data)
        return True

    def wait_for(self, what, cond):
        """Reads until cond() holds and then until the output has paused for
        0.3 s (the animations are over)."""
        deadline = time.monotonic() + TIMEOUT
        while not cond():
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for %s" % what)
            self._read(0.05)
        while self._read(0.3):
            if time.monotonic() > deadline + TIMEOUT:
                raise Failure("the screen never settled after %s" % what)

    def send(self, data):
        os.write(self.master, data)

    def finish(self):
        deadline = time.monotonic() + TIMEOUT
        while True:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = status
                break
            if time.monotonic() > deadline:
                raise Failure("the program did not end after the last key")
            try:
                self._read(0.05)
            except Failure:
                time.sleep(0.05)
        try:
            while self._read(0.05):
                pass
        except Failure:
            pass
        os.close(self.master)

    def kill(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass


# ---- the scanner ------------------------------------------------------------------

def scan(data, own_controls):
    """Splits the output into text and escape sequences. Returns (text,
    sequences, faults): the text bytes in order, the sequences as
    (kind, bytes), and a description of every byte that is neither."""
    text = bytearray()
    sequences, faults = [], []
    i, n = 0, len(data)

    def fault(at, why):
        faults.append("offset %d: %s near %r" % (at, why, bytes(data[max(0, at - 12):at + 12])))

    while i < n:
        b = data[i]
        if b != 0x1B:
            if b < 0x20 or b == 0x7F:
                if b not in (0x0D, 0x0A, 0x08) and b not in own_controls:
                    fault(i, "control byte 0x%02x outside any sequence" % b)
            else:
                text.append(b)
            i += 1
            continue
        start = i
        if i + 1 >= n:
            fault(i, "ESC at the end of the output")
            break
        c = data[i + 1]
        if c == ord("["):                                   # CSI
            j = i + 2
            while j < n and 0x30 <= data[j] <= 0x3F:
                j += 1
            while j < n and 0x20 <= data[j] <= 0x2F:
                j += 1
            if j >= n or not 0x40 <= data[j] <= 0x7E:
                fault(start, "malformed CSI sequence")
                i = j
                continue
            sequences.append(("CSI", bytes(data[start:j + 1])))
            i = j + 1
        elif c in b"]P_^X":                                 # OSC and the other strings
            kind = {ord("]"): "OSC", ord("P"): "DCS", ord("_"): "APC",
                    ord("^"): "PM", ord("X"): "SOS"}[c]
            j = i + 2
            while j < n and data[j] != 0x07 and not (data[j] == 0x1B and j + 1 < n and data[j + 1] == 0x5C):
                j += 1
            end = j + 1 if j < n and data[j] == 0x07 else j + 2
            sequences.append((kind, bytes(data[start:end])))
            i = end
        elif c in b"NO":                                    # SS2, SS3
            sequences.append(("SS", bytes(data[start:i + 3])))
            i += 3
        elif 0x20 <= c <= 0x2F:                             # nF: designations and the like
            j = i + 1
            while j < n and 0x20 <= data[j] <= 0x2F:
                j += 1
            if j >= n or not 0x30 <= data[j] <= 0x7E:
                fault(start, "malformed ESC sequence")
                i = j
                continue
            sequences.append(("nF", bytes(data[start:j + 1])))
            i = j + 1
        elif 0x30 <= c <= 0x7E:                             # Fp, Fe, Fs: one byte
            sequences.append(("ESC", bytes(data[start:i + 2])))
            i += 2
        else:
            fault(start, "ESC followed by 0x%02x" % c)
            i += 1
    return bytes(text), sequences, faults


# String capabilities that the screen library sends by itself, at start,
# at the end or on the way; a sequence found in them is the terminal's own.
LIBRARY_CAPS = ("smcup", "rmcup", "oc", "op", "sgr0", "cnorm", "civis", "cvvis", "smkx",
                "rmkx", "smacs", "rmacs", "enacs", "is1", "is2", "is3", "rs1", "rs2", "clear",
                "XM", "kmous")


def own_sequences():
    own = set()
    for cap in LIBRARY_CAPS:
        try:
            value = curses.tigetstr(cap)
        except curses.error:
            value = None
        if value:
            own.update(seq for _, seq in scan(value, set())[1])
    return own


# The library needs none of these (unless the terminal's own strings hold
# exactly that sequence); only the file could have sent them.
def forbidden(kind, seq, own):
    if seq in own:
        return None
    if kind in ("OSC", "DCS", "APC", "PM", "SOS"):
        return "a %s string" % kind
    if seq == b"\x1bc":
        return "a terminal reset"
    if kind == "CSI" and (seq.endswith(b"n") or seq.endswith(b"c") or seq == b"\x1b[21t"):
        return "a terminal query"
    return None


def judge(output, own_controls, own_seqs, utf8):
    """What is wrong with the bytes a program sent, or None."""
    text, sequences, faults = scan(output, own_controls)
    if faults:
        return "%d stray control bytes, the first ones:\n  %s" % (len(faults), "\n  ".join(faults[:8]))
    bad = [(why, seq) for kind, seq in sequences for why in [forbidden(kind, seq, own_seqs)] if why]
    if bad:
        return "sequences only the help file could have sent:\n  %s" % "\n  ".join(
            "%s: %r" % (why, seq[:60]) for why, seq in bad[:8])
    if utf8:
        try:
            decoded = text.decode("utf-8")
        except UnicodeDecodeError as e:
            return "text that is not UTF-8: %s near %r" % (e, text[max(0, e.start - 12):e.start + 12])
        c1 = sorted({"U+%04X" % ord(ch) for ch in decoded if 0x80 <= ord(ch) <= 0x9F})
        if c1:
            return "C1 controls in the text: %s" % ", ".join(c1)
    else:
        high = sorted({b for b in text if b >= 0x80})
        if high:
            return "bytes beyond ASCII without UTF-8: %s" % ", ".join("0x%02x" % b for b in high[:16])
    return None


# The judge on made-up output: what a leak looks like must be caught, and
# what the screen library sends must pass.
SELF_TEST = [
    # output, controls of the terminal's own, its own sequences, utf8, caught
    (b"ab\x1b[1;2Hcd\r\n\x08\x1b(B\x1b[?1049h\x1bOP\x1b=", set(), set(), True, False),
    ("\u2190]0;pwned\u2022 \u25d9\u266a".encode(), set(), set(), True, False),
    (b"x\x07y", set(), set(), True, True),
    (b"x\x1b]0;pwned\x07y", set(), set(), True, True),
    (b"x\x1b]52;c;eA==\x1b\\y", set(), set(), True, True),
    (b"\x1b]104\x07", set(), {b"\x1b]104\x07"}, True, False),
    (b"\x1b]104\x07", set(), set(), True, True),
    (b"\x1b[6n", set(), set(), True, True),
    (b"\x1b[21t", set(), set(), True, True),
    (b"\x1bc", set(), set(), True, True),
    (b"\x1bP+q544e\x1b\\", set(), set(), True, True),
    (b"\x1b_a\x1b\\", set(), set(), True, True),
    (b"\x1b[1\x07m", set(), set(), True, True),
    (b"a\x0eqq\x0fb", {0x0E, 0x0F}, set(), False, False),
    (b"a\x0eqq\x0fb", set(), set(), False, True),
    (b"a\x09b", set(), set(), True, True),
    (b"a\x0bb\x0cc", set(), set(), True, True),
    (b"\x9b2J", set(), set(), True, True),
    ("\u009b2J".encode(), set(), set(), True, True),
    ("\u00e7".encode(), set(), set(), False, True),
    (b"\x1b", set(), set(), True, True),
]


def self_test():
    failures = 0
    for output, own, own_seqs, utf8, caught in SELF_TEST:
        problem = judge(output, own, own_seqs, utf8)
        if bool(problem) != caught:
            failures += 1
            print("FAIL [injection self-test]: %r %s" % (
                output, "passed, but is a leak" if caught else "refused: %s" % problem), file=sys.stderr)
    if failures:
        return 1
    print("ok [injection self-test]: %d outputs judged" % len(SELF_TEST))
    return 0


# ---- the walk ---------------------------------------------------------------------

def run(build, term, mode):
    utf8 = mode == "utf8"
    work = tempfile.mkdtemp(prefix="tavro-injection-")
    session = None
    try:
        source = os.path.join(work, "hostile.hyp")
        with open(source, "w", encoding="utf-8") as f:
            f.write(help_source())
        run_dir = os.path.join(work, "run")
        os.mkdir(run_dir)
        helpc = subprocess.run([os.path.join(build, "tools", "helpc"), "-o",
                                os.path.join(run_dir, "TAVRO2.OVL"), source],
                               capture_output=True, text=True)
        if helpc.returncode != 0:
            raise Failure("helpc refused the source:\n" + helpc.stdout + helpc.stderr)
        program = os.path.join(work, "tavro2")
        shutil.copy(os.path.join(build, "tavro2"), program)

        null = os.open(os.devnull, os.O_WRONLY)
        curses.setupterm(term, null)
        os.close(null)
        own = set()
        for cap in ("smacs", "rmacs"):
            own.update(b for b in (curses.tigetstr(cap) or b"") if b < 0x20 and b != 0x1B)
        own_seqs = own_sequences()
        keys = {name: curses.tigetstr(cap) for name, cap in
                (("F1", "kf1"), ("F2", "kf2"), ("F10", "kf10"), ("PgDn", "knp"), ("PgUp", "kpp"))}

        env = {"HOME": work, "PATH": "/usr/bin:/bin", "TERM": term,
               "LANG": "C.UTF-8" if utf8 else "C", "LC_ALL": "C.UTF-8" if utf8 else "C"}
        session = Session(program, run_dir, env)
        s = session.screen

        def row(r):
            return s.row(r - 1)

        def title_has(t):
            return lambda: t in row(2)

        def text_row(label):
            for r in range(3, 22):
                if row(r)[8:8 + len(label) + 1] == label + " ":
                    return r
            return None

        def check_lines(what):
            """Each sequence and byte line on the screen as the glyphs of its
            bytes (UTF-8), or with its plain letters in place (ASCII)."""
            for line in SEQUENCE_LINES + BYTE_LINES:
                label = line.split(b" ")[0].decode()
                r = text_row(label)
                if r is None:
                    raise Failure("%s: line %s is not on the screen:\n%s" % (what, label, s.text()))
                shown = row(r)[8:8 + len(line)]
                if utf8:
                    want = glyphs(line)
                    if shown != want:
                        raise Failure("%s: line %s shows\n  %r\nexpected\n  %r" % (what, label, shown, want))
                else:
                    for part in re.findall(rb"[0-9A-Za-z;=?+]{3,}", line):
                        if part.decode() not in shown:
                            raise Failure("%s: line %s lacks %r: %r" % (what, label, part, shown))

        session.wait_for("the start topic", lambda: "pwned-title" in row(2) and text_row("T1"))
        check_lines("first screen")
        session.send(keys["PgDn"])
        session.wait_for("the next page", lambda: text_row("T1") is None)
        session.send(keys["PgUp"])
        session.wait_for("the first page again", lambda: text_row("T1") is not None)
        check_lines("after paging")

        # The cross-references after the raw one, each to a topic with a
        # hostile name; Esc comes back to the cross-reference just followed.
        tabs = b"\t\t"
        for name, text in ((EVIL_NAME, "Evil"), (HIGH_NAME, "High."), (C1_NAME, "Eight-bit")):
            session.send(tabs)
            session.wait_for("the cross-reference to %r" % name, lambda: True)
            session.send(b"\r")
            session.wait_for("the topic named %r" % name, lambda: text in s.text())
            if utf8 and glyphs(name) not in row(2):
                raise Failure("the name %r shows as %r" % (name, row(2)))
            session.send(b"\x1b")
            session.wait_for("the start topic again", title_has("pwned-title"))
            tabs = b"\t"

        # The index lists every hostile name.
        session.send(keys["F1"])
        session.wait_for("the index", title_has("Index"))
        if utf8:
            for name in (START_NAME, EVIL_NAME[1:], HIGH_NAME, C1_NAME):
                if not s.contains(glyphs(name)):
                    raise Failure("the index lacks %r:\n%s" % (glyphs(name), s.text()))
        session.send(b"S")
        session.wait_for("the typed choice", lambda: True)
        session.send(b"\r")
        session.wait_for("the start topic from the index", title_has("pwned-title"))

        # The control-character table, written by the program itself.
        session.send(b"\t\t\t\t\t\r")
        session.wait_for("the table's topic", title_has("Control characters"))
        session.send(keys["F2"])
        session.wait_for("the table", lambda: row(22).startswith("Press any key . . .") and row(20).startswith(" 127:"))
        if utf8 and row(13)[:8] != "  10:  ◙":
            raise Failure("code 10 in the table shows as %r" % row(13))
        session.send(b"x")
        session.wait_for("the topic after the table", title_has("Control characters"))

        session.send(keys["F10"])
        session.wait_for("the quit question", lambda: s.contains("Quit?  Are you sure? (Y/n)"))
        session.send(b"y")
        session.wait_for("the closing screen", lambda: s.contains("Thank you for using TAVRO2"))
        session.send(b" ")
        session.finish()
        if not os.WIFEXITED(session.status) or os.WEXITSTATUS(session.status) != 0:
            raise Failure("the program ended with status %r" % session.status)

        # The bytes themselves.
        output = bytes(session.output)
        problem = judge(output, own, own_seqs, utf8)
        if problem:
            raise Failure(problem)
        if b"pwned" not in scan(output, own)[0]:
            raise Failure("the title text never reached the screen as text")
        sequences = scan(output, own)[1]
        kinds = sorted({kind for kind, _ in sequences})
        print("ok [injection %s %s]: %d bytes, %d sequences (%s), controls allowed besides CR LF BS: %s" %
              (term, mode, len(output), len(sequences), " ".join(kinds),
               " ".join("0x%02x" % b for b in sorted(own)) or "none"))
    finally:
        if session is not None:
            session.kill()
        shutil.rmtree(work, ignore_errors=True)


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 4 or sys.argv[3] not in ("utf8", "ascii"):
        print("usage: injection_pty.py BUILD-DIR TERM utf8|ascii, or --self-test", file=sys.stderr)
        return 2
    try:
        run(os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3])
    except Failure as e:
        print("FAIL [injection %s %s]: %s" % (sys.argv[2], sys.argv[3], e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
