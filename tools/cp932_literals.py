#!/usr/bin/env python3
"""Copies a source tree, writing every non-ASCII character inside a string or
character literal as the octal escapes of its code page 932 bytes, so that a
compiler without that execution character set (clang) still puts the game's
Shift-JIS texts into the binary byte for byte. Comments and everything else
stay as they are. The bytes come from glibc's iconv, the converter g++ uses.

usage: cp932_literals.py SOURCE_DIR OUT_DIR
"""
import os
import shutil
import subprocess
import sys

SKIP = {".git", "build", "build-asan", "build-fuzz"}
SOURCES = (".cpp", ".h", ".cc", ".hpp")


def cp932(chars):
    """Each character's bytes, from one call to iconv."""
    text = "\n".join(chars) + "\n"
    out = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP932"], input=text.encode("utf-8"),
                         capture_output=True, check=True).stdout
    parts = out.split(b"\n")
    return dict(zip(chars, parts))


def literal_spans(text):
    """(start, end) of each string and character literal's body."""
    spans = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            close = text.index("(", i)
            delim = ")" + text[i + 2:close] + '"'
            end = text.index(delim, close)
            spans.append((close + 1, end))
            i = end + len(delim)
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and text[i - 1] not in "LUu8":
                i += 1  # a digit separator
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            spans.append((i + 1, j))
            i = j + 1
        else:
            i += 1
    return spans


def convert(text, table):
    out, last = [], 0
    for start, end in literal_spans(text):
        body = text[start:end]
        if all(ord(ch) < 128 for ch in body):
            continue
        out.append(text[last:start])
        out.append("".join(ch if ord(ch) < 128 else "".join("\\%03o" % b for b in table[ch]) for ch in body))
        last = end
    out.append(text[last:])
    return "".join(out)


def main():
    source, target = sys.argv[1], sys.argv[2]
    files = []
    for root, dirs, names in os.walk(source):
        dirs[:] = [d for d in dirs if d not in SKIP and not d.startswith("build")]
        for name in names:
            files.append(os.path.relpath(os.path.join(root, name), source))
    texts = {}
    chars = set()
    for rel in files:
        if rel.endswith(SOURCES):
            with open(os.path.join(source, rel), encoding="utf-8") as f:
                texts[rel] = f.read()
            for start, end in literal_spans(texts[rel]):
                chars.update(ch for ch in texts[rel][start:end] if ord(ch) >= 128)
    table = cp932(sorted(chars)) if chars else {}
    for rel in files:
        dest = os.path.join(target, rel)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        if rel in texts:
            new = convert(texts[rel], table)
            old = None
            if os.path.exists(dest):
                with open(dest, encoding="utf-8") as f:
                    old = f.read()
            if old != new:  # an unchanged file keeps its time: the build stays incremental
                with open(dest, "w", encoding="utf-8") as f:
                    f.write(new)
        elif not os.path.exists(dest) or os.path.getmtime(dest) < os.path.getmtime(os.path.join(source, rel)):
            shutil.copy2(os.path.join(source, rel), dest)


if __name__ == "__main__":
    main()
