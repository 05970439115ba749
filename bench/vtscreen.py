"""A small model of a VT100/xterm screen: enough of the control sequences
that full-screen programs send to know which characters stand where. Colours
and modes are read and dropped. Used by terminal_driver.py to check what a
program showed and to keep a copy of its screens."""

import codecs

# The DEC special graphics set, for programs that draw lines through it.
DEC_GRAPHICS = {
    "j": "┘", "k": "┐", "l": "┌", "m": "└", "n": "┼", "q": "─", "t": "├", "u": "┤",
    "v": "┴", "w": "┬", "x": "│", "a": "▒", "`": "◆", "~": "·", "f": "°", "g": "±",
    "0": "█", "h": "░", "y": "≤", "z": "≥", "{": "π", "|": "≠", "}": "£",
}


class Screen:
    def __init__(self, cols=80, rows=25):
        self.cols, self.rows = cols, rows
        self.grid = [[" "] * cols for _ in range(rows)]
        self.r = self.c = 0
        self.top, self.bottom = 0, rows - 1
        self.saved = (0, 0)
        self.wrap_pending = False
        self.g = ["B", "B"]
        self.shift = 0
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self.state = "text"
        self.seq = ""

    # ---- reading ------------------------------------------------------------

    def text(self):
        return "\n".join("".join(row).rstrip() for row in self.grid)

    def row(self, r):
        return "".join(self.grid[r])

    def contains(self, s):
        return any(s in "".join(row) for row in self.grid)

    # ---- feeding ------------------------------------------------------------

    def feed(self, data):
        for ch in self.decoder.decode(data):
            self._char(ch)

    def _char(self, ch):
        if self.state == "text":
            if ch == "\x1b":
                self.state, self.seq = "esc", ""
            elif ch < " " or ch == "\x7f":
                self._control(ch)
            else:
                self._print(ch)
        elif self.state == "esc":
            if ch == "[":
                self.state, self.seq = "csi", ""
            elif ch == "]":
                self.state = "osc"
            elif ch in "()":
                self.state, self.seq = "charset", ch
            elif ch in " #%":
                self.state = "skip1"
            else:
                self.state = "text"
                self._escape(ch)
        elif self.state == "csi":
            if "@" <= ch <= "~":
                self.state = "text"
                self._csi(self.seq, ch)
            else:
                self.seq += ch
        elif self.state == "osc":
            if ch == "\x07":
                self.state = "text"
            elif ch == "\x1b":
                self.state = "skip1"  # ESC \ ends it
        elif self.state == "charset":
            self.g[0 if self.seq == "(" else 1] = ch
            self.state = "text"
        else:  # skip1
            self.state = "text"

    def _control(self, ch):
        if ch == "\r":
            self.c, self.wrap_pending = 0, False
        elif ch in "\n\x0b\x0c":
            self._index()
        elif ch == "\b":
            self.c, self.wrap_pending = max(0, self.c - 1), False
        elif ch == "\t":
            self.c = min(self.cols - 1, (self.c // 8 + 1) * 8)
        elif ch == "\x0e":
            self.shift = 1
        elif ch == "\x0f":
            self.shift = 0

    def _print(self, ch):
        if self.g[self.shift] == "0":
            ch = DEC_GRAPHICS.get(ch, ch)
        if self.wrap_pending:
            self.c, self.wrap_pending = 0, False
            self._index()
        self.grid[self.r][self.c] = ch
        if self.c == self.cols - 1:
            self.wrap_pending = True
        else:
            self.c += 1
        self.last = ch

    def _index(self):
        if self.r == self.bottom:
            self._scroll_up(1)
        elif self.r < self.rows - 1:
            self.r += 1

    def _scroll_up(self, n, at=None):
        top = self.top if at is None else at
        for _ in range(n):
            del self.grid[top]
            self.grid.insert(self.bottom, [" "] * self.cols)

    def _scroll_down(self, n, at=None):
        top = self.top if at is None else at
        for _ in range(n):
            del self.grid[self.bottom]
            self.grid.insert(top, [" "] * self.cols)

    def _escape(self, ch):
        if ch == "7":
            self.saved = (self.r, self.c)
        elif ch == "8":
            self.r, self.c = self.saved
        elif ch == "D":
            self._index()
        elif ch == "E":
            self.c = 0
            self._index()
        elif ch == "M":
            if self.r == self.top:
                self._scroll_down(1)
            elif self.r > 0:
                self.r -= 1
        elif ch == "c":
            self.__init__(self.cols, self.rows)

    def _csi(self, seq, final):
        private = seq[:1] in ("?", ">", "<", "=")
        body = seq[1:] if private else seq
        try:
            params = [int(p) if p else 0 for p in body.split(";")] if body else []
        except ValueError:
            return
        if private:
            return
        p1 = params[0] if params else 0
        n = max(1, p1)
        self.wrap_pending = False
        if final == "A":
            self.r = max(self.top if self.r >= self.top else 0, self.r - n)
        elif final in "Be":
            self.r = min(self.bottom if self.r <= self.bottom else self.rows - 1, self.r + n)
        elif final in "Ca":
            self.c = min(self.cols - 1, self.c + n)
        elif final == "D":
            self.c = max(0, self.c - n)
        elif final == "E":
            self.r, self.c = min(self.rows - 1, self.r + n), 0
        elif final == "F":
            self.r, self.c = max(0, self.r - n), 0
        elif final in "G`":
            self.c = min(self.cols - 1, n - 1)
        elif final == "d":
            self.r = min(self.rows - 1, n - 1)
        elif final in "Hf":
            row = params[0] if len(params) > 0 and params[0] else 1
            col = params[1] if len(params) > 1 and params[1] else 1
            self.r, self.c = min(self.rows, row) - 1, min(self.cols, col) - 1
        elif final == "J":
            if p1 == 0:
                self._erase_line(self.r, self.c, self.cols)
                for r in range(self.r + 1, self.rows):
                    self._erase_line(r, 0, self.cols)
            elif p1 == 1:
                for r in range(self.r):
                    self._erase_line(r, 0, self.cols)
                self._erase_line(self.r, 0, self.c + 1)
            else:
                for r in range(self.rows):
                    self._erase_line(r, 0, self.cols)
        elif final == "K":
            lo, hi = {0: (self.c, self.cols), 1: (0, self.c + 1)}.get(p1, (0, self.cols))
            self._erase_line(self.r, lo, hi)
        elif final == "X":
            self._erase_line(self.r, self.c, min(self.cols, self.c + n))
        elif final == "P":
            row = self.grid[self.r]
            del row[self.c:self.c + n]
            row.extend([" "] * (self.cols - len(row)))
        elif final == "@":
            row = self.grid[self.r]
            row[self.c:self.c] = [" "] * n
            del row[self.cols:]
        elif final == "L":
            if self.top <= self.r <= self.bottom:
                self._scroll_down(min(n, self.bottom - self.r + 1), at=self.r)
        elif final == "M":
            if self.top <= self.r <= self.bottom:
                self._scroll_up(min(n, self.bottom - self.r + 1), at=self.r)
        elif final == "S":
            self._scroll_up(n)
        elif final == "T":
            self._scroll_down(n)
        elif final == "b":
            last = getattr(self, "last", " ")
            for _ in range(n):
                self._print(last)
        elif final == "r":
            top = (params[0] if len(params) > 0 and params[0] else 1) - 1
            bottom = (params[1] if len(params) > 1 and params[1] else self.rows) - 1
            if top < bottom:
                self.top, self.bottom = top, min(bottom, self.rows - 1)
                self.r = self.c = 0

    def _erase_line(self, r, lo, hi):
        row = self.grid[r]
        for c in range(lo, hi):
            row[c] = " "
