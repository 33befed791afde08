#!/usr/bin/env python3
"""Reads the string tables of res/texts/ (the resource compiler's own syntax) for the builds
that have no resource compiler's tables to load: writes them as C++ data.

text_tables.py IDS_HEADER OUTPUT TABLE.rc...
"""
import re
import sys

ESCAPES = {"r": "\r", "n": "\n", "t": "\t", "\\": "\\", '"': '"', "0": "\0"}


def read_ids(path):
    ids = {}
    for line in open(path, encoding="utf-8"):
        m = re.match(r"#define\s+(IDS_\w+)\s+(\d+)\s*$", line)
        if m:
            ids[m.group(1)] = int(m.group(2))
    return ids


def read_text(literal, where):
    """The text of one quoted string: "" is a quote, and the C escapes the tables use."""
    out, i = [], 0
    while i < len(literal):
        c = literal[i]
        if c == '"':
            if literal[i + 1:i + 2] != '"':
                sys.exit(f"{where}: a lone quote inside the text")
            out.append('"')
            i += 2
        elif c == "\\":
            e = literal[i + 1:i + 2]
            if e not in ESCAPES:
                sys.exit(f"{where}: unknown escape \\{e}")
            out.append(ESCAPES[e])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_table(path, ids):
    language, texts, inside = None, {}, False
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        where = f"{path}:{number}"
        line = line.strip()
        if not line or line.startswith("//") or line.startswith("#"):
            continue
        m = re.match(r"LANGUAGE\s+(0x[0-9A-Fa-f]+|\d+)\s*,\s*(0x[0-9A-Fa-f]+|\d+)$", line)
        if m:
            language = (int(m.group(2), 0) << 10) | int(m.group(1), 0)
        elif line == "STRINGTABLE":
            pass
        elif line in ("BEGIN", "{"):
            inside = True
        elif line in ("END", "}"):
            inside = False
        else:
            m = re.match(r'(IDS_\w+)\s+"(.*)"$', line)
            if not inside or not m:
                sys.exit(f"{where}: not a line of a string table: {line}")
            if m.group(1) not in ids:
                sys.exit(f"{where}: {m.group(1)} is not in the names of the texts")
            texts[ids[m.group(1)]] = read_text(m.group(2), where)
    if language is None:
        sys.exit(f"{path}: no LANGUAGE statement")
    return language, texts


def literal(text):
    """A C++ literal of the text's UTF-8 bytes."""
    out = []
    for b in text.encode("utf-8"):
        if 32 <= b < 127 and chr(b) not in '"\\?':
            out.append(chr(b))
        else:
            out.append(f"\\{b:03o}")
    return '"' + "".join(out) + '"'


def main():
    ids = read_ids(sys.argv[1])
    tables = sorted(read_table(p, ids) for p in sys.argv[3:])
    lines = ["// Made by cmake/text_tables.py from res/TextIds.h and res/texts/*.rc.", "{"]
    for language, texts in tables:
        lines.append(f"    {{0x{language:04X}, {{")
        for key in sorted(texts):
            lines.append(f"        {{{key}, {literal(texts[key])}}},")
        lines.append("    }},")
    lines.append("}")
    text = "\n".join(lines) + "\n"
    try:
        if open(sys.argv[2], encoding="utf-8").read() == text:
            return
    except OSError:
        pass
    open(sys.argv[2], "w", encoding="utf-8").write(text)


main()
