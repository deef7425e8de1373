#!/usr/bin/env python3
"""Builds the UI language files from the text tables in data/uitexts/.

    scripts/gen_uitexts.py            write data/lan_EN.txt, data/lan_NL.txt, data/lan_DEF.txt
    scripts/gen_uitexts.py --check    exit 1 when a written file differs from what would be written

A language file is one line: a JSON object whose members are named "1" to "n" without gaps,
each holding the text with that number. The client stops reading at the first missing member,
so numbers that no table row names are filled with the number itself, which is also what the
client shows for a text it does not have.
"""

import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLES = ROOT / "data" / "uitexts"
OUTPUTS = {  # language file -> source table
    "lan_EN.txt": "en.tsv",
    "lan_NL.txt": "nl.tsv",
    "lan_DEF.txt": "en.tsv",  # the file shipped with the client: English
}
ESCAPES = {"n": "\n", "t": "\t", "\\": "\\"}


class TableError(Exception):
    pass


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 >= len(text) or text[i + 1] not in ESCAPES:
                raise TableError(f"{where}: unknown escape in {text!r}")
            out.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_table(path):
    """Returns {number: text} of one table, refusing anything ambiguous."""
    texts = {}
    raw = path.read_bytes()
    if b"\r" in raw:
        raise TableError(f"{path}: carriage return found (use \\n inside a text)")
    for lineno, line in enumerate(raw.decode("utf-8").split("\n"), 1):
        where = f"{path.name}:{lineno}"
        if not line.strip() or line.startswith("#"):
            continue
        number, tab, text = line.partition("\t")
        if not tab or not re.fullmatch(r"[1-9][0-9]*", number):
            raise TableError(f"{where}: expected NUMBER<TAB>TEXT")
        n = int(number)
        if n in texts:
            raise TableError(f"{where}: number {n} appears twice")
        texts[n] = unescape(text, where)
    if not texts:
        raise TableError(f"{path}: no texts")
    return texts


def language_file(texts):
    highest = max(texts)
    members = {str(n): texts.get(n, str(n)) for n in range(1, highest + 1)}
    return json.dumps(members, ensure_ascii=False, separators=(",", ":")) + "\n"


def main(argv):
    check = "--check" in argv[1:]
    try:
        tables = {name: read_table(TABLES / name) for name in set(OUTPUTS.values())}
    except TableError as e:
        print(f"gen_uitexts: {e}", file=sys.stderr)
        return 2
    numbers = {name: set(t) for name, t in tables.items()}
    if len({frozenset(s) for s in numbers.values()}) != 1:
        for name, own in numbers.items():
            others = set().union(*(s for n, s in numbers.items() if n != name))
            missing = sorted(others - own)
            if missing:
                print(f"gen_uitexts: {name} lacks {missing}", file=sys.stderr)
        return 2
    stale = []
    for out, source in OUTPUTS.items():
        path = ROOT / "data" / out
        content = language_file(tables[source]).encode("utf-8")
        if check:
            if not path.exists() or path.read_bytes() != content:
                stale.append(out)
        else:
            path.write_bytes(content)
    if stale:
        print("gen_uitexts: stale, run scripts/gen_uitexts.py: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
