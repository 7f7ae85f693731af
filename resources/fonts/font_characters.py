#!/usr/bin/python3
"""Writes the character behind every code of the program's own fonts as a C++ header.

The fonts carry their glyphs at 8-bit codes whose standard-encoding characters are mere carriers (the summation sign
sits at "/", the Greek capital sigma at "R"). A document that shows such a code and wants its text to read right
(a PDF's ToUnicode map) needs the character the glyph stands for: the Unicode source the layout table gives for the
row, or the character its "text:" step names. Rows drawn by turning, mirroring or composing a glyph, and rows
without a Unicode source (or with a private-use one), stand for no character of their own and get U+FFFD, unless
a "text:" step names one. A sign no single character holds ("text:U+2A7D+U+0338") stands for its character and the
combining mark after it, which a second table lists.

    font_characters.py --table resources/fonts/layout.tsv --out <build>/generated/qx_font_characters.h
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_fonts  # noqa: E402  (needs no fontforge for reading the table)

_UNICODE_SOURCE = re.compile(r"(?:^|:)U\+([0-9A-Fa-f]{4,6})(?:/|$)")
_NAMED_SOURCE = re.compile(r"(?:^|:)name:uni([0-9A-Fa-f]{4,6})(?:[./]|$)")
_TEXT_STEP = re.compile(r"text:U\+([0-9A-Fa-f]{4,6})(?:\+U\+([0-9A-Fa-f]{4,6}))?")
_MEANING_CHANGES = ("mirror", "rotate", "add")
REPLACEMENT = 0xFFFD


def _usable(c):
    private = 0xE000 <= c <= 0xF8FF or c >= 0xF0000
    return 0x20 <= c <= 0x10FFFF and not 0xD800 <= c <= 0xDFFF and not private


def _text_step(row):
    """The "text:" step of a row as (character, mark or 0); None when the row has none."""
    steps = [step.strip() for step in row.get("transform", "").split(";") if step.strip()]
    for step in steps:
        if step.startswith("text:"):
            m = _TEXT_STEP.fullmatch(step)
            mark = int(m.group(2), 16) if m is not None and m.group(2) else 0
            if m is None or not _usable(int(m.group(1), 16)) or not (mark == 0 or 0x0300 <= mark <= 0x036F):
                raise build_fonts.BuildError("symbol or glyph row %r: %r names no usable character"
                                             % (row.get("name", row.get("role")), step))
            return int(m.group(1), 16), mark
    return None


def row_mark(row):
    """The combining mark that follows the character of a row in a document's text; 0 for none."""
    text = _text_step(row)
    return text[1] if text is not None else 0


def row_character(row):
    """The character one symbol or glyph row stands for."""
    steps = [step.strip() for step in row.get("transform", "").split(";") if step.strip()]
    text = _text_step(row)
    if text is not None:
        return text[0]
    if any(step.startswith(_MEANING_CHANGES) for step in steps):
        return REPLACEMENT
    source = row["source"]
    m = _UNICODE_SOURCE.search(source) or _NAMED_SOURCE.search(source)
    if m is None:
        return REPLACEMENT
    c = int(m.group(1), 16)
    return c if _usable(c) else REPLACEMENT


def header_text(layout):
    groups = layout.group_order
    faces = sorted({(family.replace(" ", ""), groups.index(group)) for family, group, _ in layout.faces})
    lines = ["// Generated from resources/fonts/layout.tsv by resources/fonts/font_characters.py: do not edit.",
             "// The character every code of the program's own faces stands for (0: the code is unused).",
             "#pragma once", "", "#include <array>", "#include <cstdint>", "#include <string_view>", "",
             "namespace qx::fontlayout {", "",
             "struct FaceGroup {",
             "    std::string_view face;  // the PostScript name of the regular face",
             "    std::uint8_t group;",
             "};", "",
             "// Sorted by face name.",
             "inline constexpr std::array<FaceGroup, %d> kFaceGroups = {{" % len(faces)]
    for name, index in faces:
        lines.append('    {"%s", %d},' % (name, index))
    lines += ["}};", "",
              "inline constexpr std::array<std::array<char32_t, 256>, %d> kGroupCharacters = {{" % len(groups)]
    for group in groups:
        table = [0] * 256
        for code, row in layout.group_glyphs(group).items():
            table[code] = row_character(row)
        lines.append("    {{  // %s" % group)
        for i in range(0, 256, 8):
            lines.append("        " + ", ".join("0x%04X" % c for c in table[i:i + 8]) + ",")
        lines.append("    }},")
    marks = []
    for index, group in enumerate(groups):
        for code, row in sorted(layout.group_glyphs(group).items()):
            mark = row_mark(row)
            if mark:
                marks.append((index, code, mark))
    lines += ["}};", "",
              "// The codes whose character a combining mark follows (a struck-through sign no character holds), by",
              "// group and code.",
              "struct GroupMark {",
              "    std::uint8_t group;",
              "    std::uint8_t code;",
              "    char32_t mark;",
              "};", "",
              "inline constexpr std::array<GroupMark, %d> kGroupMarks = {{" % len(marks)]
    for index, code, mark in marks:
        lines.append("    {%d, 0x%02X, 0x%04X}," % (index, code, mark))
    lines += ["}};", "", "}  // namespace qx::fontlayout", ""]
    return "\n".join(lines)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--table", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args(argv)
    try:
        text = header_text(build_fonts.Layout(a.table))
    except build_fonts.BuildError as e:
        print(e, file=sys.stderr)
        return 1
    try:
        with open(a.out, encoding="utf-8") as f:
            if f.read() == text:
                return 0  # unchanged: keep the timestamp so nothing recompiles
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
    tmp = a.out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, a.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
