#!/usr/bin/env python3
"""Writes the MTEF cases both MathType readers are compared over: one small equation per kind of record, character
set and embellishment that equations written by other programs hold. Each goes into this folder and, as a seed,
into the folders of the two MathType fuzz targets. Run it from this folder."""

HEADER5 = bytes([5, 1, 0, 6, 9]) + b"DSMT6\0" + bytes([1])
HEADER3 = bytes([3, 1, 1, 3, 0])

# Typefaces (stored as the value + 128).
TEXT, FUNCTION, VARIABLE, LCGREEK, UCGREEK, SYMBOL, NUMBER, USER1, MTEXTRA, EXPAND = 1, 2, 3, 4, 5, 6, 8, 9, 11, 22


def ch5(code, face=VARIABLE, position=None, embell=()):
    options = (0x04 if position is not None else 0) | (0x01 if embell else 0)
    out = bytes([2, options, face + 128 if face > 0 else 128 + face, code & 0xFF, code >> 8])
    if position is not None:
        out += bytes([position])
    if embell:
        out += b"".join(bytes([6, 0, t]) for t in embell) + b"\0"
    return out


def text5(s, face=VARIABLE):
    return b"".join(ch5(ord(c), NUMBER if c.isdigit() else face) for c in s)


def line5(*content):
    return b"\x01\x00" + b"".join(content) + b"\x00"


NULL5 = b"\x01\x01"


def tmpl5(selector, variation, *content):
    return bytes([3, 0, selector, variation, 0]) + b"".join(content) + b"\x00"


def eq5(*content, before=b""):
    return HEADER5 + before + line5(*content) + b"\x00"


def ch3(code, face=VARIABLE, embell=(), options=0):
    tag = 0x02 | (0x20 if embell else 0) | options << 4
    out = bytes([tag, face + 128 if face > 0 else 128 + face, code & 0xFF, code >> 8])
    if embell:
        out += b"".join(bytes([6, t, 0]) for t in embell) + b"\0"  # an MTEF 3 EMBELL: its type, then a byte 0
    return out


def text3(s, face=VARIABLE):
    return b"".join(ch3(ord(c), NUMBER if c.isdigit() else face) for c in s)


def line3(*content):
    return b"\x01" + b"".join(content) + b"\x00"


NULL3 = b"\x11"


def tmpl3(selector, variation, *content):
    return bytes([3, selector, variation, 0]) + b"".join(content) + b"\x00"


def eq3(*content, before=b""):
    return HEADER3 + before + line3(*content) + b"\x00"


CASES = {
    # Records of later versions before the first line.
    "v5_future_first": eq5(text5("x"), ch5(0x3D, SYMBOL, 0x3D), text5("2"), before=bytes([0x64, 3, 1, 2, 3])),
    "v5_comment_first": eq5(text5("x"), before=bytes([0x66, 3, ord("a"), ord("b"), 0])),
    # The definitions an equation starts with: an encoding, fonts, preferences whose sizes end inside a byte.
    "v5_definitions": eq5(text5("y"), before=b"\x13WinAllBasicCodePages\x00\x11\x03Times New Roman\x00\x11\x03Symbol\x00"
                          + bytes([0x12, 0, 3, 0x21, 0x2F, 0x27, 0xF2, 0x5F, 2, 0x21, 0x0F, 0x3F, 2, 1, 0, 0, 0x0A])),
    # MTEF 3 variations of 11 and up: each selector takes the bits it tests.
    "v3_fraction_var11": eq3(tmpl3(14, 11, line3(text3("a")), line3(text3("b")))),
    "v3_sum_var17": eq3(tmpl3(30, 0x11, line3(text3("k")), line3(text3("i")), line3(text3("n")),
                              ch3(0xE5, SYMBOL))),
    "v3_scripts_var14": eq3(text3("x"), tmpl3(15, 14, line3(text3("i")), line3(text3("2")))),
    "v3_root_var12": eq3(tmpl3(13, 12, line3(text3("y")), NULL3)),
    "v3_limit_var14": eq3(tmpl3(39, 14, line3(text3("lim", FUNCTION)), line3(text3("n")), line3(text3("m")))),
    # A limit whose slots hold embellished characters: n with a prime under, an arrow and x with a dot over.
    "v3_limit_embellished": eq3(tmpl3(39, 1, line3(text3("lim", FUNCTION)),
                                      line3(ch3(ord("n"), embell=(5,)), ch3(0xAE, SYMBOL), text3("0")), NULL3),
                                ch3(ord("x"), embell=(2,))),
    # A variation no template shows: the template is left out and the equation goes on.
    "v3_sum_var3_left_out": eq3(tmpl3(29, 3, line3(text3("a")), NULL3, NULL3, ch3(0xE5, SYMBOL)), text3("z")),
    "v5_box_top_left_out": eq5(tmpl5(37, 0x08, line5(text5("a"))), text5("z")),
    # Growing floors and ceilings: the symbol font's pieces of MTEF 3, the Unicode corners of MTEF 5.
    "v3_floor": eq3(tmpl3(6, 0, line3(text3("x")), ch3(0xF8F0, EXPAND), ch3(0xF8FB, EXPAND))),
    "v3_ceiling": eq3(tmpl3(7, 0, line3(text3("x")), ch3(0xF8EE, EXPAND), ch3(0xF8F9, EXPAND))),
    "v5_floor": eq5(tmpl5(6, 3, line5(text5("x")), ch5(0x230A, SYMBOL), ch5(0x230B, SYMBOL))),
    "v5_ceiling": eq5(tmpl5(7, 3, line5(text5("x")), ch5(0x2308, SYMBOL), ch5(0x2309, SYMBOL))),
    # The selectors at the top of each version's range.
    "v3_arc_selector48": eq3(tmpl3(48, 0, line3(text3("AB")))),
    "v5_box_selector37": eq5(tmpl5(37, 0x1E, line5(text5("b")))),
    # A pile of two lines, and a matrix with its borders and inner rules.
    "v5_pile": eq5(bytes([4, 0, 2, 1]), line5(text5("a"), ch5(0x3D, SYMBOL, 0x3D), text5("1")),
                   line5(text5("b"), ch5(0x3D, SYMBOL, 0x3D), text5("2")), b"\x00"),
    "v3_pile": eq3(bytes([4, 2, 1]), line3(text3("a")), line3(text3("b")), b"\x00"),
    "v5_matrix_borders": eq5(bytes([5, 0, 0, 2, 1, 2, 2, 0x15, 0x15]), line5(text5("a")), line5(text5("b")),
                             line5(text5("c")), line5(text5("d")), b"\x00"),
    # Character sets: a symbol font named by a font record, the codes that tell the two phis and the two dots
    # apart, and a Greek letter given by its code in a text typeface.
    "v3_symbol_font_record": eq3(ch3(ord("p"), USER1), ch3(ord("r"), USER1), before=b"\x08\x89\x00Symbol\x00"),
    "v3_unicode_pi": eq3(ch3(0x03C0), ch3(0x03D5, LCGREEK)),
    "v5_symbol_font_pi": eq5(ch5(0x03C0, -1, 0x70), ch5(0x0061, -1),
                             before=b"\x11\x01Times New Roman\x00\x11\x01Symbol\x00\x08\x02\x00"),
    "v5_phis_and_dots": eq5(ch5(0x03D5, LCGREEK, 0x66), ch5(0x03C6, LCGREEK, 0x6A), ch5(0x22C5, SYMBOL, 0xD7),
                            ch5(0x00B7, TEXT), ch5(0x03C0, TEXT)),
    # Text in a far-east font: its characters by their codes.
    "v5_far_east_text": eq5(ch5(0x4E2D, 12), ch5(ord("A"), 12)),
    # Every embellishment on a character of its own.
    "v5_embellishments": eq5(*[ch5(ord("x"), embell=(t,)) for t in range(2, 38)]),
    "v3_embellishments": eq3(*[ch3(ord("x"), embell=(t,)) for t in range(2, 21)]),
    # A fraction whose denominator holds nested subscripts: S with the subscript 0 and that with the subscript 1.
    "v5_nested_subscripts": eq5(tmpl5(11, 0, line5(text5("a")),
                                      line5(text5("S"), tmpl5(27, 0, line5(text5("0"), tmpl5(27, 0, line5(text5("1")),
                                                                                               NULL5)),
                                                              NULL5)))),
}

for name, data in CASES.items():
    for folder in (".", "../fuzz/mtef", "../fuzz/mtef-direct"):
        with open(f"{folder}/{'' if folder == '.' else 'case_'}{name}.bin", "wb") as out:
            out.write(data)
