#!/usr/bin/env python3
"""Exports the tutorial's topics from the compiled help file, for reading the
same text in other programs: as plain text (one topic after another) and as
Texinfo (one node per topic, cross-references as references).

The help file is what content/*.hyp compiles to, so the lines, wrapping and
cross-references are exactly those the tutorial shows.

    export_tutorial.py TAVRO2.OVL --text out.txt --texinfo out.texi
"""

import argparse
import re
import struct
import sys

SECTENDMARK, INDEXMARKER, XREFTOGGLE = 0, 4, 5
TOGGLES = (1, 2, 3)
LINE_ENDS = (12, 13)
HEADER = struct.Struct("<4sHHHHBBBBh16s")  # 34 bytes, little-endian

# What the PC shows for the bytes that are control codes elsewhere; the rest
# of the upper half is code page 437 as Python knows it.
PC_LOW = ("\u0020\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640"
          "\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193"
          "\u2192\u2190\u221f\u2194\u25b2\u25bc")


def pc_char(b):
    if b < 32:
        return PC_LOW[b]
    if b == 127:
        return "\u2302"
    return bytes([b]).decode("cp437")


class HelpFile:
    def __init__(self, data):
        (ident, self.highest, self.biggest, self.picks, size_names, _longest_name,
         _longest_pick, self.width, _scrolling, _max_line, table) = HEADER.unpack_from(data, 0)
        if ident != b"OPH1":
            raise ValueError("not a help file")
        self.table = table
        self.data = data
        name_index = HEADER.size
        names = name_index + 2 * self.highest
        topic_index = names + size_names
        file_index = topic_index + 2 * self.picks
        self.names = {}
        for t in range(1, self.highest + 1):
            (ofs,) = struct.unpack_from("<H", data, name_index + 2 * (t - 1))
            if ofs != 0xFFFF:
                control = (~data[names + ofs]) & 0x7F
                raw = bytes((~b) & 0xFF for b in data[names + ofs + 1:names + ofs + 1 + control])
                self.names[t] = "".join(pc_char(b) for b in raw)
        self.entries = [struct.unpack_from("<iH", data, file_index + 6 * (t - 1))
                        for t in range(1, self.highest + 1)]

    def text(self, topic):
        start, length = self.entries[topic - 1]
        if start < 0:
            return b"\0"
        out = bytearray()
        codes = []
        for b in self.data[start:start + length]:
            codes.append(b & 0x0F)
            codes.append(b >> 4)
        i = 0
        while i < len(codes):
            c = codes[i]
            if c < 15:
                out.append(self.table[c])
                i += 1
            elif i + 2 < len(codes):
                out.append(codes[i + 1] | (codes[i + 2] << 4))
                i += 3
            else:
                break
        return bytes(out)


def lines_of(text):
    """Lines of a topic as lists of pieces: (characters, target or None)."""
    lines, pieces, chars = [], [], []
    target, in_xref = None, False
    i = 0
    while i < len(text):
        b = text[i]
        if b == INDEXMARKER:
            target = text[i + 1] | (text[i + 2] << 8)
            i += 3
            continue
        if b == XREFTOGGLE:
            pieces.append(("".join(chars), target if in_xref else None))
            chars = []
            in_xref = not in_xref
        elif b in TOGGLES:
            pass
        elif b in LINE_ENDS or b == SECTENDMARK:
            pieces.append(("".join(chars), target if in_xref else None))
            chars = []
            lines.append(pieces)
            pieces = []
            if b == SECTENDMARK:
                break
        else:
            chars.append(pc_char(b))
        i += 1
    while lines and all(not s for s, _ in lines[-1]):
        lines.pop()
    return lines


def topic_order(help_file, start):
    topics = [t for t in range(1, help_file.highest + 1) if help_file.entries[t - 1][0] >= 0]
    if start in topics:
        topics.remove(start)
        topics.insert(0, start)
    return topics


def export_text(help_file, topics):
    out = []
    for t in topics:
        name = help_file.names.get(t, "Topic %d" % t)
        out += [name, "=" * len(name), ""]
        for pieces in lines_of(help_file.text(t)):
            out.append("".join(s for s, _ in pieces).rstrip())
        out.append("")
    return "\n".join(out) + "\n"


def texi_escape(s):
    return s.replace("@", "@@").replace("{", "@{").replace("}", "@}")


def node_names(help_file, topics):
    """Node names without the characters Info reserves, unique."""
    names, used = {}, set()
    for t in topics:
        base = re.sub(r"[:,.()@{}'`]", "", help_file.names.get(t, "Topic %d" % t))
        base = re.sub(r"\s+", " ", base).strip() or "Topic %d" % t
        name, n = base, 2
        while name.lower() in used or name.lower() == "top":
            name, n = "%s %d" % (base, n), n + 1
        used.add(name.lower())
        names[t] = name
    return names


def export_texinfo(help_file, topics, title):
    nodes = node_names(help_file, topics)
    out = ["\\input texinfo", "@setfilename tutorial.info", "@documentencoding UTF-8",
           "@settitle " + texi_escape(title), "", "@node Top", "@top " + texi_escape(title),
           "", "@menu"]
    out += ["* %s::" % nodes[t] for t in topics]
    out += ["@end menu", ""]
    for t in topics:
        out += ["@node " + nodes[t], "@chapter " + texi_escape(help_file.names.get(t, nodes[t])),
                "", "@format"]
        for pieces in lines_of(help_file.text(t)):
            line = []
            for s, target in pieces:
                if target in nodes and s:
                    # Info cannot hold a colon in a reference's label.
                    label = texi_escape(s.replace(":", "")).replace(",", "@comma{}")
                    line.append("@ref{%s,%s}" % (nodes[target], label))
                else:
                    line.append(texi_escape(s))
            out.append("".join(line).rstrip() or "@w{}")
        out += ["@end format", ""]
    out.append("@bye")
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("helpfile")
    ap.add_argument("--text")
    ap.add_argument("--texinfo")
    ap.add_argument("--start", type=int, default=24, help="topic put first (the start topic)")
    args = ap.parse_args()
    with open(args.helpfile, "rb") as f:
        help_file = HelpFile(f.read())
    topics = topic_order(help_file, args.start)
    if args.text:
        with open(args.text, "w", encoding="utf-8") as f:
            f.write(export_text(help_file, topics))
    if args.texinfo:
        with open(args.texinfo, "w", encoding="utf-8") as f:
            f.write(export_texinfo(help_file, topics, "TAVRO2, the DOS tutorial"))
    nodes = node_names(help_file, topics)
    print(nodes[topics[0]])  # the start node, for the Info reader
    return 0


if __name__ == "__main__":
    sys.exit(main())
