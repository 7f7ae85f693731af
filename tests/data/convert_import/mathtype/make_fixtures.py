#!/usr/bin/env python3
"""Writes the MathType reader's byte fixtures into this folder: one equation (an italic x on a line) in every
carrier, and an equation that uses every record kind the version-5 reader converts."""
import struct

# The top-level list ends with its END too.
BARE = bytes.fromhex("0501000600410000010002008378000000")


def write(name, data):
    with open(name, "wb") as out:
        out.write(data)


def escape_record(payload):
    # An escape record (function 0x0626) whose parameters are the escape number, the byte count and the payload.
    params = struct.pack("<HH", 15, len(payload)) + payload
    if len(params) % 2:
        params += b"\0"
    return struct.pack("<IH", 3 + len(params) // 2, 0x0626) + params


def metafile(records):
    body = b"".join(records) + struct.pack("<IH", 3, 0)
    words = (18 + len(body)) // 2
    return struct.pack("<HHHIHIH", 1, 9, 0x300, words, 0, 6, 0) + body


def placeable(standard):
    header = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 100, 50, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", header):
        checksum ^= word
    return header + struct.pack("<H", checksum) + standard


def pict_comment(data, fmt=1):
    return b"MATH" + struct.pack(">HhH", fmt, len(data), sum(data) & 0xFFFF) + data


def pict(data, header):
    body = bytearray(b"\0" * 600) + pict_comment(data) + b"\0\xff"
    struct.pack_into(">H", body, 0, len(body) & 0xFFFF)
    if header:
        return b"\0" * 512 + bytes(body)
    return bytes(body)


EVERY = bytes.fromhex(
    "05 01 00 06 00 41 00 00"            # header: MTEF 5, key "A", options 0
    "13 55 54 46 38 00"                  # ENCODING_DEF "UTF8"
    "10 00 e8 03 00 00 00 00"            # COLOR_DEF red
    "10 05 00 00 e8 03 00 00 00 00 6e 00"  # COLOR_DEF CMYK magenta, named
    "11 01 54 69 6d 65 73 00"            # FONT_DEF 1 "Times"
    "08 01 03"                           # FONT_STYLE_DEF font 1, bold italic
    "12 00 02 11 2f 2f 01 3f 02 00 01 02"  # EQN_PREFS
    "01 0a 82 7e 01 00 10 00"            # LINE: nudge (2, -2), one tab stop
    "09 65 80 01"                        # SIZE 12 pt
    "0f 01"                              # COLOR 1
    "02 00 83 78 00"                     # x
    "0a"                                 # FULL
    "02 01 83 79 00 06 00 02 06 00 05 00"  # y with a dot and a prime
    "02 04 84 b1 03 61"                  # alpha
    "0e"                                 # SUBSYM
    "02 00 98 01 ef"                     # thin space
    "04 00 04 01"                        # PILE
    "  01 00 02 00 81 61 00 02 00 97 00 00 02 00 81 3d 00 00"  # a & =
    "  01 00 02 00 81 62 00 00"          # b
    "  00"
    "05 00 00 02 01 01 02 00 00"         # MATRIX 1 x 2
    "  01 00 02 00 88 31 00 00"          # 1
    "  01 01"                            # null line
    "  00"
    "06 00 0c"                           # EMBELL on its own: an arrow over
    "64 02 aa bb"                        # a later version's record
    "07 01 00 10 00"                     # RULER
    "02 24 7f 41"                        # A in an explicit font
    "00"
    "00")

write("bare.bin", BARE)
write("every_record.bin", EVERY)
write("text_lines.txt", b"MathType!MTEF!5!1!+-\r\nfeaagaqqaaqaaiaadIhaaaaa!\r\n")
write("annotation.xml",
      b"<math><semantics><mi>x</mi>\n<annotation encoding='MathType-MTEF'>MathType@MTEF@5@5@+="
      b"feaagaqqaaqaaiaadIhaaaaa@</annotation></semantics></math>\n")
write("placeable.wmf", placeable(metafile([escape_record(b"MathTypeUU" + struct.pack("<h", len(BARE)) + BARE)])))
write("standard.wmf", metafile([escape_record(b"not a comment"),
                                escape_record(b"MathTypeUU" + struct.pack("<h", len(BARE)) + BARE)]))
write("pict_header.pict", pict(BARE, True))
write("pict_bare.pict", pict(BARE, False))


# Templates: one equation per MTEF version holding fences, roots, fractions, scripts, integrals, big operators,
# arrows, decorations, a template read over and fractions nested six deep.
def ch5(c, face=0x83):
    return bytes([2, 0, face, ord(c), 0])


def line5(*content):
    return b"\x01\x00" + b"".join(content) + b"\x00"


def tmpl5(selector, variation, *content):
    return bytes([3, 0, selector, variation, 0]) + b"".join(content) + b"\x00"


def ch3(c, face=0x83):
    return bytes([2, face, ord(c), 0])


def line3(*content):
    return b"\x01" + b"".join(content) + b"\x00"


def tmpl3(selector, variation, *content):
    return bytes([3, selector, variation, 0]) + b"".join(content) + b"\x00"


def nested(line, tmpl, ch, fraction, depth):
    inner = line(ch("a"))
    for _ in range(depth):
        inner = line(tmpl(fraction, 0, inner, line(ch("b"))))
    return inner


TEMPLATES5 = bytes.fromhex("05 01 00 06 00 41 00 00") + line5(
    tmpl5(1, 3, line5(ch5("x")), ch5("("), bytes.fromhex("09 65 80 02"), ch5(")")),  # (x) with a larger )
    tmpl5(10, 1, line5(ch5("x")), line5(ch5("3"))),                                  # cube root
    tmpl5(11, 0, line5(ch5("a")), line5(ch5("b"))),                                  # a/b
    tmpl5(15, 0x31, line5(ch5("f")), line5(ch5("0")), line5(ch5("1")), ch5("i")),    # integral 0..1
    tmpl5(16, 0x30, line5(ch5("k")), line5(ch5("k")), line5(ch5("n")), ch5("s")),    # sum
    tmpl5(29, 0, line5(ch5("i")), line5(ch5("2"))),                                  # sub- and superscript
    tmpl5(30, 3, line5(ch5("u")), line5(ch5("v")), ch5("<"), ch5("|"), ch5(">")),    # bra-ket
    tmpl5(31, 2, line5(ch5("v")), ch5("a")),                                         # vector arrow
    tmpl5(37, 0x1F, line5(ch5("b"))),                                                # box
    tmpl5(36, 6, line5(ch5("c"))),                                                   # cross
    tmpl5(31, 0x0B, line5(tmpl5(11, 0, line5(ch5("p")), line5(ch5("q")))), ch5("h")),  # read over
    nested(line5, tmpl5, ch5, 11, 6),
    ch5("z")) + b"\x00"

TEMPLATES3 = bytes.fromhex("03 01 01 03 00") + line3(
    tmpl3(1, 0, line3(ch3("x")), ch3("("), ch3(")")),
    tmpl3(13, 1, line3(ch3("x")), line3(ch3("3"))),
    tmpl3(14, 0, line3(ch3("a")), line3(ch3("b"))),
    tmpl3(24, 0, line3(ch3("f")), line3(ch3("0")), line3(ch3("1")), ch3("i")),
    tmpl3(29, 1, line3(ch3("k")), line3(ch3("k")), line3(ch3("n")), ch3("s")),
    tmpl3(15, 2, line3(ch3("i")), line3(ch3("2"))),
    tmpl3(45, 0, line3(ch3("u")), line3(ch3("v")), ch3("<"), ch3("|"), ch3(">")),
    tmpl3(47, 0, line3(ch3("v"))),
    tmpl3(15, 3, line3(tmpl3(14, 0, line3(ch3("p")), line3(ch3("q")))), b"\x11"),
    b"\x22\x83\x78\x00\x86\x82\x7e\x02\x00\x00",                                      # x with a nudged dot
    bytes.fromhex("02 98 02 00 12 82 73 00"),                                        # a space, an automatic s
    nested(line3, tmpl3, ch3, 14, 6),
    ch3("z")) + b"\x00"

write("templates5.bin", TEMPLATES5)
write("templates3.bin", TEMPLATES3)
write("../../fuzz/mtef/templates5.bin", TEMPLATES5)
write("../../fuzz/mtef/templates3.bin", TEMPLATES3)
for name in ("bare.bin", "pict_bare.pict", "pict_header.pict", "placeable.wmf", "standard.wmf"):
    with open(name, "rb") as source:
        write("../../fuzz/mtef/" + name, source.read())
