#!/usr/bin/python3
"""Builds the program's own TrueType fonts from resources/fonts/layout.tsv.

Modes (each reads the layout table given by --table):
  --codes-header FILE   writes the symbol table's code column as a C++ header (no fontforge needed)
  --list WHAT           prints groups, sources of a group, or output files of a group, one a line
  --group NAME          builds every face of one glyph group into --out, through the cache
  --licences            copies the licence texts of the sources into --out
  --summary             prints how long the whole font step took, from the groups' stamp files

fontforge is imported only when a group has to be generated; a group found in the cache is copied without it.
"""

import argparse
import atexit
import hashlib
import math
import os
import re
import shutil
import struct
import sys
import tempfile
import time

SOURCE_DATE_EPOCH = 1577836800  # 2020-01-01: fixed so that two builds give the same bytes
CACHE_FORMAT = "qxfonts-1"
# The math axis in font units: the middle of the minus sign in every text face the fonts are built from.
MATH_AXIS = 250

# Codes above 0x7F that Windows-1252 and the PostScript standard encoding both define, with no two used codes
# sharing a carrier character.
HIGH_CODES = [0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB1, 0xB2, 0xB3, 0xB4,
              0xB6, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBF, 0xC3, 0xC4, 0xC6, 0xC7, 0xC8, 0xCA, 0xCD, 0xCE, 0xCF,
              0xE8, 0xE9, 0xEA, 0xF1, 0xF5, 0xF8, 0xFA, 0xFB]

# PostScript standard encoding: code -> (glyph name, Unicode).
_STD_ASCII = ("space exclam quotedbl numbersign dollar percent ampersand quoteright parenleft parenright asterisk "
              "plus comma hyphen period slash zero one two three four five six seven eight nine colon semicolon "
              "less equal greater question at A B C D E F G H I J K L M N O P Q R S T U V W X Y Z bracketleft "
              "backslash bracketright asciicircum underscore quoteleft a b c d e f g h i j k l m n o p q r s t u v "
              "w x y z braceleft bar braceright asciitilde").split()
STANDARD_ENCODING = {}
for _i, _n in enumerate(_STD_ASCII):
    _c = 0x20 + _i
    STANDARD_ENCODING[_c] = (_n, {0x27: 0x2019, 0x60: 0x2018}.get(_c, _c))
STANDARD_ENCODING.update({
    0xA1: ("exclamdown", 0x00A1), 0xA2: ("cent", 0x00A2), 0xA3: ("sterling", 0x00A3), 0xA4: ("fraction", 0x2044),
    0xA5: ("yen", 0x00A5), 0xA6: ("florin", 0x0192), 0xA7: ("section", 0x00A7), 0xA8: ("currency", 0x00A4),
    0xA9: ("quotesingle", 0x0027), 0xAA: ("quotedblleft", 0x201C), 0xAB: ("guillemotleft", 0x00AB),
    0xAC: ("guilsinglleft", 0x2039), 0xAD: ("guilsinglright", 0x203A), 0xAE: ("fi", 0xFB01), 0xAF: ("fl", 0xFB02),
    0xB1: ("endash", 0x2013), 0xB2: ("dagger", 0x2020), 0xB3: ("daggerdbl", 0x2021),
    0xB4: ("periodcentered", 0x00B7), 0xB6: ("paragraph", 0x00B6), 0xB7: ("bullet", 0x2022),
    0xB8: ("quotesinglbase", 0x201A), 0xB9: ("quotedblbase", 0x201E), 0xBA: ("quotedblright", 0x201D),
    0xBB: ("guillemotright", 0x00BB), 0xBC: ("ellipsis", 0x2026), 0xBD: ("perthousand", 0x2030),
    0xBF: ("questiondown", 0x00BF), 0xC1: ("grave", 0x0060), 0xC2: ("acute", 0x00B4), 0xC3: ("circumflex", 0x02C6),
    0xC4: ("tilde", 0x02DC), 0xC5: ("macron", 0x00AF), 0xC6: ("breve", 0x02D8), 0xC7: ("dotaccent", 0x02D9),
    0xC8: ("dieresis", 0x00A8), 0xCA: ("ring", 0x02DA), 0xCB: ("cedilla", 0x00B8), 0xCD: ("hungarumlaut", 0x02DD),
    0xCE: ("ogonek", 0x02DB), 0xCF: ("caron", 0x02C7), 0xD0: ("emdash", 0x2014), 0xE1: ("AE", 0x00C6),
    0xE3: ("ordfeminine", 0x00AA), 0xE8: ("Lslash", 0x0141), 0xE9: ("Oslash", 0x00D8), 0xEA: ("OE", 0x0152),
    0xEB: ("ordmasculine", 0x00BA), 0xF1: ("ae", 0x00E6), 0xF5: ("dotlessi", 0x0131), 0xF8: ("lslash", 0x0142),
    0xF9: ("oslash", 0x00F8), 0xFA: ("oe", 0x0153), 0xFB: ("germandbls", 0x00DF),
})


def cp1252_to_unicode(code):
    """The character a Windows-1252 byte stands for (0x81, 0x8D, 0x8F, 0x90, 0x9D map to themselves)."""
    try:
        return ord(bytes([code]).decode("cp1252"))
    except UnicodeDecodeError:
        return code


def allowed_codes(text_face):
    codes = list(range(0x21, 0x7F)) + HIGH_CODES
    return ([0x20] if text_face else []) + codes


def check_codes(codes, where):
    """The code rules every face obeys; raises on the first breach."""
    carriers = {}
    for c in codes:
        if c in (0xD0, 0xD1) or 0x80 <= c <= 0xA0 or c < 0x20 or c > 0xFF:
            raise BuildError("%s: code 0x%02X may not be used" % (where, c))
        if c not in STANDARD_ENCODING:
            raise BuildError("%s: code 0x%02X has no standard-encoding character" % (where, c))
        for u in {cp1252_to_unicode(c), STANDARD_ENCODING[c][1]}:
            if u in carriers and carriers[u] != c:
                raise BuildError("%s: codes 0x%02X and 0x%02X share the carrier U+%04X" % (where, carriers[u], c, u))
            carriers[u] = c
    return carriers


class BuildError(Exception):
    pass


# ----------------------------------------------------------------------------------------------------------------
# The layout table

class Layout:
    def __init__(self, path):
        self.path = path
        self.sources = {}      # key -> (package, file)
        self.chains = {}       # name -> [regular, bold, italic, bolditalic] lists of (key, bold, slant)
        self.groups = {}       # name -> dict
        self.group_order = []
        self.faces = []        # (family, group, [styles])
        self.slots = {}        # slot -> [groups]
        self.symbols = []      # dicts in id order
        self.glyphs = {}       # group -> {code: dict}
        with open(path, encoding="utf-8") as f:
            for lineno, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                fields = line.split("\t")
                try:
                    self._row(fields)
                except (IndexError, ValueError) as e:
                    raise BuildError("%s:%d: malformed row (%s)" % (path, lineno, e))
        self._validate()

    def _row(self, f):
        kind = f[0]
        if kind == "source":
            self.sources[f[1]] = (f[2], f[3])
        elif kind == "chain":
            styles = []
            for col in f[2:6]:
                entries = []
                for item in col.split(","):
                    parts = item.split(":")
                    entries.append((parts[0], "bold" in parts[1:], "slant" in parts[1:]))
                styles.append(entries)
            self.chains[f[1]] = styles
        elif kind == "group":
            self.groups[f[1]] = {"name": f[1], "kind": f[2], "ascent": int(f[3]), "descent": int(f[4]),
                                 "linegap": int(f[5]), "chains": f[6].split(","), "licence": f[7]}
            self.group_order.append(f[1])
        elif kind == "face":
            self.faces.append((f[1], f[2], f[3].split(",")))
        elif kind == "slot":
            self.slots[int(f[1])] = f[2].split(",")
        elif kind == "symbol":
            row = {"id": int(f[1]), "name": f[2], "slot": int(f[3]), "class": int(f[4]), "code": int(f[5], 16),
                   "source": f[6], "transform": f[7] if len(f) > 7 else "", "note": f[8] if len(f) > 8 else ""}
            if row["id"] != len(self.symbols):
                raise BuildError("symbol row %d out of order" % row["id"])
            self.symbols.append(row)
        elif kind == "glyph":
            g = {"group": f[1], "code": int(f[2], 16), "role": f[3], "source": f[4],
                 "transform": f[5] if len(f) > 5 else "", "note": f[6] if len(f) > 6 else ""}
            bucket = self.glyphs.setdefault(f[1], {})
            if g["code"] in bucket:
                raise BuildError("group %s: code 0x%02X given twice" % (f[1], g["code"]))
            bucket[g["code"]] = g
        else:
            raise ValueError("unknown row kind %r" % kind)

    def _validate(self):
        if len(self.symbols) != 716:
            raise BuildError("the symbol table has %d rows, not 716" % len(self.symbols))
        for name in self.group_order:
            for ch in self.groups[name]["chains"]:
                if ch not in self.chains:
                    raise BuildError("group %s names the unknown chain %s" % (name, ch))
        for ch, styles in self.chains.items():
            for entries in styles:
                for key, _, _ in entries:
                    if key not in self.sources:
                        raise BuildError("chain %s names the unknown source %s" % (ch, key))
        for family, group, _ in self.faces:
            if group not in self.groups:
                raise BuildError("face %s names the unknown group %s" % (family, group))
        for name in self.group_order:
            self.group_glyphs(name)  # checks codes

    def group_glyphs(self, group):
        """code -> glyph description for one group: its symbol rows (through the slots) and its other glyphs."""
        out = {}
        for slot, groups in self.slots.items():
            if group not in groups:
                continue
            for row in self.symbols:
                if row["slot"] == slot:
                    if row["code"] in out:
                        raise BuildError("group %s: symbol rows %d and %d share code 0x%02X"
                                         % (group, out[row["code"]]["id"], row["id"], row["code"]))
                    out[row["code"]] = dict(row, role="symbol row %d %s" % (row["id"], row["name"]))
        for code, g in self.glyphs.get(group, {}).items():
            if code in out:
                raise BuildError("group %s: code 0x%02X is both a symbol row and a glyph row" % (group, code))
            out[code] = g
        check_codes(sorted(out), "group " + group)
        text = self.groups[group]["kind"] in ("text", "greek", "alphabet")
        for c in sorted(out):
            if c not in allowed_codes(text):
                raise BuildError("group %s: code 0x%02X is outside the allowed codes" % (group, c))
        return out

    def group_sources(self, group):
        keys = []
        for ch in self.groups[group]["chains"]:
            for entries in self.chains[ch]:
                for key, _, _ in entries:
                    if key not in keys:
                        keys.append(key)
        return keys

    def group_faces(self, group):
        return [(fam, styles) for fam, g, styles in self.faces if g == group]


STYLE_INDEX = {"R": 0, "B": 1, "I": 2, "BI": 3}
SUBFAMILY = {"R": "Regular", "B": "Bold", "I": "Italic", "BI": "Bold Italic"}
PS_SUFFIX = {"R": "", "B": "-Bold", "I": "-Italic", "BI": "-BoldItalic"}


def face_outputs(layout, group):
    """(family, subfamily key, outline style, PostScript name) for every file a group yields."""
    out = []
    for family, styles in layout.group_faces(group):
        for st in styles:
            if "<" in st:
                name_style, outline_style = st.split("<")
            else:
                name_style = outline_style = st
            ps = family.replace(" ", "") + PS_SUFFIX[name_style]
            out.append((family, name_style, outline_style, ps))
    return out


# ----------------------------------------------------------------------------------------------------------------
# The code column header

def write_codes_header(layout, path):
    lines = ["// Generated from resources/fonts/layout.tsv by resources/fonts/build_fonts.py: do not edit.",
             "// The glyph code, font slot and TeX name of every symbol-table row, in id order.",
             "#pragma once", "", "#include <array>", "#include <cstdint>", "#include <string_view>", "",
             "namespace qx::fontlayout {", "",
             "inline constexpr std::size_t kSymbolCount = %d;" % len(layout.symbols), "",
             "inline constexpr std::array<std::uint16_t, kSymbolCount> kSymbolCodes = {"]
    for i in range(0, len(layout.symbols), 16):
        lines.append("    " + ", ".join("0x%02X" % r["code"] for r in layout.symbols[i:i + 16]) + ",")
    lines += ["};", "", "inline constexpr std::array<std::uint8_t, kSymbolCount> kSymbolSlots = {"]
    for i in range(0, len(layout.symbols), 32):
        lines.append("    " + ", ".join("%d" % r["slot"] for r in layout.symbols[i:i + 32]) + ",")
    lines += ["};", "", "inline constexpr std::array<std::string_view, kSymbolCount> kSymbolNames = {"]
    for r in layout.symbols:
        lines.append('    "%s",' % r["name"].replace("\\", "\\\\"))
    lines += ["};", "", "}  // namespace qx::fontlayout", ""]
    text = "\n".join(lines)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return  # unchanged: keep the timestamp so nothing recompiles
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


# ----------------------------------------------------------------------------------------------------------------
# Cache

def sha256_file(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def check_sources(layout, group):
    for key in layout.group_sources(group):
        package, path = layout.sources[key]
        if not os.path.isfile(path):
            raise BuildError("font source %s is missing: install the Debian package %s" % (path, package))


def cache_key(layout, group, table_path):
    h = hashlib.sha256()
    h.update(CACHE_FORMAT.encode())
    h.update(sha256_file(os.path.abspath(__file__)).encode())
    h.update(sha256_file(table_path).encode())
    h.update(group.encode())
    for key in layout.group_sources(group):
        h.update(key.encode())
        h.update(sha256_file(layout.sources[key][1]).encode())
    return h.hexdigest()[:32]


def default_cache_dir():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "quintalex", "fonts")


# ----------------------------------------------------------------------------------------------------------------
# sfnt rewriting: our own cmap and name tables, fixed dates, embedding and class bits

def _checksum(data):
    data = data + b"\0" * ((4 - len(data) % 4) % 4)
    return sum(struct.unpack(">%dL" % (len(data) // 4), data)) & 0xFFFFFFFF


def read_tables(blob):
    num = struct.unpack(">H", blob[4:6])[0]
    tables = {}
    for i in range(num):
        tag, _, off, length = struct.unpack(">4sLLL", blob[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("latin-1")] = blob[off:off + length]
    return blob[:4], tables


def write_tables(version, tables):
    tags = sorted(tables)
    num = len(tags)
    es = 1 << int(math.floor(math.log2(num)))
    header = version + struct.pack(">HHHH", num, es * 16, int(math.log2(es)), num * 16 - es * 16)
    offset = 12 + 16 * num
    directory = b""
    body = b""
    for tag in tags:
        data = tables[tag]
        if tag == "head":
            data = data[:8] + b"\0\0\0\0" + data[12:]
        directory += struct.pack(">4sLLL", tag.encode("latin-1"), _checksum(data), offset + len(body), len(data))
        body += data + b"\0" * ((4 - len(data) % 4) % 4)
    blob = bytearray(header + directory + body)
    head_off = 12 + 16 * num + sum(len(tables[t]) + (4 - len(tables[t]) % 4) % 4 for t in tags[:tags.index("head")])
    adjust = (0xB1B0AFBA - _checksum(bytes(blob))) & 0xFFFFFFFF
    blob[head_off + 8:head_off + 12] = struct.pack(">L", adjust)
    return bytes(blob)


def post_glyph_names(post, num_glyphs):
    """Glyph names of a format 2 post table, by glyph id."""
    from_mac = _MAC_GLYPH_NAMES
    fmt = struct.unpack(">L", post[:4])[0]
    if fmt != 0x00020000:
        raise BuildError("expected a format 2 post table")
    n = struct.unpack(">H", post[32:34])[0]
    idx = struct.unpack(">%dH" % n, post[34:34 + 2 * n])
    pos = 34 + 2 * n
    extra = []
    while pos < len(post):
        ln = post[pos]
        extra.append(post[pos + 1:pos + 1 + ln].decode("latin-1"))
        pos += 1 + ln
    return [from_mac[i] if i < 258 else extra[i - 258] for i in idx]


_MAC_GLYPH_NAMES = (".notdef .null nonmarkingreturn space exclam quotedbl numbersign dollar percent ampersand "
                    "quotesingle parenleft parenright asterisk plus comma hyphen period slash zero one two three four "
                    "five six seven eight nine colon semicolon less equal greater question at A B C D E F G H I J K L "
                    "M N O P Q R S T U V W X Y Z bracketleft backslash bracketright asciicircum underscore grave a b c "
                    "d e f g h i j k l m n o p q r s t u v w x y z braceleft bar braceright asciitilde Adieresis Aring "
                    "Ccedilla Eacute Ntilde Odieresis Udieresis aacute agrave acircumflex adieresis atilde aring "
                    "ccedilla eacute egrave ecircumflex edieresis iacute igrave icircumflex idieresis ntilde oacute "
                    "ograve ocircumflex odieresis otilde uacute ugrave ucircumflex udieresis dagger degree cent "
                    "sterling section bullet paragraph germandbls registered copyright trademark acute dieresis "
                    "notequal AE Oslash infinity plusminus lessequal greaterequal yen mu partialdiff summation product "
                    "pi integral ordfeminine ordmasculine Omega ae oslash questiondown exclamdown logicalnot radical "
                    "florin approxequal Delta guillemotleft guillemotright ellipsis nonbreakingspace Agrave Atilde "
                    "Otilde OE oe endash emdash quotedblleft quotedblright quoteleft quoteright divide lozenge "
                    "ydieresis Ydieresis fraction currency guilsinglleft guilsinglright fi fl daggerdbl periodcentered "
                    "quotesinglbase quotedblbase perthousand Acircumflex Ecircumflex Aacute Edieresis Egrave Iacute "
                    "Icircumflex Idieresis Igrave Oacute Ocircumflex apple Ograve Uacute Ucircumflex Ugrave dotlessi "
                    "circumflex tilde macron breve dotaccent ring cedilla hungarumlaut ogonek caron Lslash lslash "
                    "Scaron scaron Zcaron zcaron brokenbar Eth eth Yacute yacute Thorn thorn minus multiply "
                    "onesuperior twosuperior threesuperior onehalf onequarter threequarters franc Gbreve gbreve "
                    "Idotaccent Scedilla scedilla Cacute cacute Ccaron ccaron dcroat").split()


def build_cmap(char_to_gid):
    """One (3,1) format 4 subtable."""
    chars = sorted(char_to_gid)
    segments = []
    for c in chars:
        g = char_to_gid[c]
        if segments and segments[-1][1] == c - 1 and segments[-1][2] + (c - segments[-1][0]) == g:
            segments[-1][1] = c
        else:
            segments.append([c, c, g])
    segments.append([0xFFFF, 0xFFFF, 0])
    n = len(segments)
    es = 1 << int(math.floor(math.log2(n)))
    ends = b"".join(struct.pack(">H", s[1]) for s in segments)
    starts = b"".join(struct.pack(">H", s[0]) for s in segments)
    deltas = b"".join(struct.pack(">H", (s[2] - s[0]) & 0xFFFF if s[0] != 0xFFFF else 1) for s in segments)
    ranges = b"\0\0" * n
    body = (struct.pack(">HHHH", 2 * n, 2 * es, int(math.log2(es)), 2 * n - 2 * es) + ends + b"\0\0" + starts
            + deltas + ranges)
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHL", 0, 1, 3, 1, 12) + sub


def build_name(records):
    """records: {name id: text}; written for Macintosh English and Windows English (US), equal texts."""
    entries = []
    for nid, text in sorted(records.items()):
        entries.append((1, 0, 0, nid, text.encode("mac_roman", errors="replace")))
    for nid, text in sorted(records.items()):
        entries.append((3, 1, 0x409, nid, text.encode("utf-16-be")))
    strings = b""
    recs = b""
    for pid, eid, lid, nid, data in entries:
        recs += struct.pack(">HHHHHH", pid, eid, lid, nid, len(data), len(strings))
        strings += data
    return struct.pack(">HHH", 0, len(entries), 6 + 12 * len(entries)) + recs + strings


def rewrite_font(blob, code_names, names, style, metrics):
    """Replaces cmap and name, fixes dates, embedding, family class, style bits and vertical metrics."""
    version, tables = read_tables(blob)
    num_glyphs = struct.unpack(">H", tables["maxp"][4:6])[0]
    gid_of = {n: i for i, n in enumerate(post_glyph_names(tables["post"], num_glyphs))}
    char_to_gid = {}
    for code, gname in code_names.items():
        gid = gid_of[gname]
        for u in {cp1252_to_unicode(code), STANDARD_ENCODING[code][1]}:
            char_to_gid[u] = gid
    tables["cmap"] = build_cmap(char_to_gid)
    tables["name"] = build_name(names)
    for t in [t for t in tables if t not in ("cmap", "name", "head", "hhea", "hmtx", "maxp", "post", "OS/2",
                                             "glyf", "loca", "gasp")]:
        del tables[t]
    bold = style in ("B", "BI")
    italic = style in ("I", "BI")
    head = bytearray(tables["head"])
    stamp = SOURCE_DATE_EPOCH + 2082844800  # seconds since 1904
    head[20:28] = struct.pack(">Q", stamp)
    head[28:36] = struct.pack(">Q", stamp)
    head[44:46] = struct.pack(">H", (1 if bold else 0) | (2 if italic else 0))
    tables["head"] = bytes(head)
    asc, desc, gap = metrics
    hhea = bytearray(tables["hhea"])
    hhea[4:10] = struct.pack(">hhh", asc, -desc, gap)
    tables["hhea"] = bytes(hhea)
    os2 = bytearray(tables["OS/2"])
    os2[4:6] = struct.pack(">H", 700 if bold else 400)             # usWeightClass
    os2[8:10] = struct.pack(">H", 0)                               # fsType: installable embedding
    os2[30:32] = struct.pack(">H", 0)                              # sFamilyClass: no class (never 12, symbolic)
    sel = (1 if italic else 0) | (0x20 if bold else 0) | (0x40 if not (bold or italic) else 0) | 0x80
    os2[62:64] = struct.pack(">H", sel)                            # fsSelection, USE_TYPO_METRICS
    used = sorted(char_to_gid)
    os2[64:68] = struct.pack(">HH", used[0], min(used[-1], 0xFFFF))
    os2[68:74] = struct.pack(">hhh", asc, -desc, gap)              # typo ascender, descender, line gap
    os2[74:78] = struct.pack(">HH", asc, desc)                     # win ascent, descent
    tables["OS/2"] = bytes(os2)
    return write_tables(version, tables)


# ----------------------------------------------------------------------------------------------------------------
# Generation with fontforge

def _private_fontforge_config():
    """fontforge reads and writes its preferences under $XDG_CONFIG_HOME/fontforge (~/.config/fontforge): the build
    gives it an empty folder of its own, removed when the script ends, so that the user's folders are left alone and
    the user's preferences never reach the fonts. Must run before fontforge is first imported."""
    folder = tempfile.mkdtemp(prefix="qxfonts-fontforge-")
    atexit.register(shutil.rmtree, folder, True)
    os.environ["XDG_CONFIG_HOME"] = folder


class Generator:
    def __init__(self, layout, group):
        if "fontforge" not in sys.modules:
            _private_fontforge_config()
        import fontforge  # noqa: imported only when a group is generated
        import psMat
        self.ff = fontforge
        self.psMat = psMat
        self.layout = layout
        self.group = layout.groups[group]
        self.name = group
        self.opened = {}
        self.copyrights = []
        self.scratch = None

    def font(self, key):
        if key not in self.opened:
            path = self.layout.sources[key][1]
            f = self.ff.open(path)
            self.opened[key] = f
            text = (f.copyright or "").strip()
            if text and text not in self.copyrights:
                self.copyrights.append(text)
        return self.opened[key]

    # -- finding a source glyph
    def find(self, wanted, style, where):
        """(outlines, advance, slant wanted) for a glyph source in a style; bold outlines a source lacks are made."""
        chain = self.group["chains"][0]
        if ":" in wanted and wanted.split(":", 1)[0] in self.layout.chains:
            chain, wanted = wanted.split(":", 1)
        variant = None
        if "/" in wanted:
            wanted, var = wanted.split("/", 1)
            variant = (var[0], int(var[1:]))
        by_name = wanted.startswith("name:")
        key_text = wanted[5:] if by_name else wanted
        if not by_name and not key_text.startswith("U+"):
            raise BuildError("%s: source %r is neither U+XXXX nor name:glyph" % (where, wanted))
        for key, bold, slant in self.layout.chains[chain][STYLE_INDEX[style]]:
            f = self.font(key)
            if by_name:
                if key_text not in f:
                    continue
                g = f[key_text]
            else:
                u = int(key_text[2:], 16)
                if u not in f:
                    continue
                g = f[u]
                if not g.isWorthOutputting():
                    continue
            if variant:
                kind, n = variant
                names = (g.verticalVariants if kind == "v" else g.horizontalVariants) or ""
                names = names.split()
                if n >= len(names):
                    raise BuildError("%s: %s has no %s variant %d in %s" % (where, wanted, kind, n, key))
                g = f[names[n]]
            g.unlinkRef()
            layer = g.foreground
            if len(layer) == 0 and wanted not in ("U+0020",):
                continue
            width = g.width
            if bold and len(layer) > 0:
                layer, width = self.embolden(layer, width)
            return layer, width, slant
        raise BuildError("%s: %s not found along the %s chain (style %s)" % (where, wanted, chain, style))

    def embolden(self, layer, width):
        """Bold outlines for a source that has none: the glyph's strokes thickened, its advance kept."""
        if self.scratch is None:
            self.scratch = self.ff.font()
            self.scratch.em = 1000
        g = self.scratch.createChar(-1, "scratch")
        g.foreground = layer
        g.width = width
        g.changeWeight(32 if self.group["kind"] != "variable" else 24)
        out = g.foreground
        self.scratch.removeGlyph(g)
        return out, width

    # -- transforms
    def apply(self, glyph, transforms, style, where):
        m = self.psMat
        for t in [t for t in transforms.split(";") if t]:
            op, _, arg = t.partition(":")
            bb = glyph.boundingBox()
            width = glyph.width  # fontforge moves the advance with the outlines; each step sets it itself
            if op == "mirror":
                glyph.transform(m.compose(m.scale(-1, 1), m.translate(width, 0)))
                glyph.correctDirection()
                glyph.width = width
            elif op == "rotate":
                lsb = bb[0]
                cx, cy = (bb[0] + bb[2]) / 2, (bb[1] + bb[3]) / 2
                glyph.transform(m.compose(m.compose(m.translate(-cx, -cy), m.rotate(math.radians(float(arg)))),
                                          m.translate(cx, cy)))
                nb = glyph.boundingBox()
                rsb = width - bb[2]
                glyph.transform(m.translate(lsb - nb[0], 0))
                glyph.width = int(round(lsb + (nb[2] - nb[0]) + max(rsb, 0)))
            elif op == "scale":
                sx, sy = (float(v) for v in arg.split(","))
                cy = (bb[1] + bb[3]) / 2
                glyph.transform(m.compose(m.compose(m.translate(0, -cy), m.scale(sx, sy)), m.translate(0, cy)))
                glyph.width = int(round(width * sx))
            elif op == "slant":
                glyph.transform(m.skew(math.radians(float(arg))))
                glyph.width = width
            elif op == "span-v":
                lo, hi = -self.group["descent"], self.group["ascent"]
                h = bb[3] - bb[1]
                glyph.transform(m.compose(m.compose(m.translate(0, -bb[1]), m.scale(1, (hi - lo) / h)),
                                          m.translate(0, lo)))
                glyph.width = width
            elif op == "span-h":
                w = bb[2] - bb[0]
                glyph.transform(m.compose(m.translate(-bb[0], 0), m.scale(width / w, 1)))
                glyph.width = width
            elif op in ("add", "overlay"):
                src, _, off = arg.partition("@")
                dx, dy = (float(v) for v in off.split(",")) if off else (0.0, 0.0)
                layer, width, _ = self.find(src, style, where)
                if op == "overlay":
                    ob = layer.boundingBox()
                    dx += (bb[0] + bb[2]) / 2 - (ob[0] + ob[2]) / 2
                    dy += (bb[1] + bb[3]) / 2 - (ob[1] + ob[3]) / 2
                layer.transform(m.translate(dx, dy))
                fg = glyph.foreground
                for c in layer:
                    fg += c
                glyph.foreground = fg
                glyph.width = width
                nb = glyph.boundingBox()
                if nb[2] > width:
                    glyph.width = int(round(nb[2] + max(0, bb[0])))
            elif op == "merge":
                # Overlapping outlines (a stroke laid over a sign) become one outline, so that no fill rule
                # leaves their crossings empty.
                glyph.removeOverlap()
                glyph.width = width
            elif op == "axis":
                # The ink's middle onto the math axis: the middle of the minus sign of every text face.
                glyph.transform(m.translate(0, MATH_AXIS - (bb[1] + bb[3]) / 2))
                glyph.width = width
            elif op == "text":
                if not re.fullmatch(r"U\+[0-9A-Fa-f]{4,6}(\+U\+[0-9A-Fa-f]{4,6})?", arg):
                    raise BuildError("%s: %r names no character" % (where, t))
            else:
                raise BuildError("%s: unknown transform %r" % (where, t))

    def build_style(self, style, glyphs, path):
        f = self.ff.font()
        f.em = 1000
        f.encoding = "Original"
        f.fontname = "QXBuild"
        f.familyname = "QXBuild"
        f.fullname = "QXBuild"
        nd = f.createChar(-1, ".notdef")
        nd.width = 500
        code_names = {}
        sizes = {}
        for code in sorted(glyphs):
            g = glyphs[code]
            where = "group %s style %s code 0x%02X (%s)" % (self.name, style, code, g["role"])
            gname = STANDARD_ENCODING[code][0]
            layer, width, slant = self.find(g["source"], style, where)
            out = f.createChar(-1, gname)
            out.foreground = layer
            out.width = int(round(width))
            self.apply(out, g.get("transform", ""), style, where)
            if out.width <= 0 and len(out.foreground) > 0:
                # A combining mark: the program measures advance and black box, so it becomes a spacing glyph.
                bb = out.boundingBox()
                out.transform(self.psMat.translate(60 - bb[0], 0))
                out.width = int(round(bb[2] - bb[0])) + 120
            if slant:
                advance = out.width
                out.transform(self.psMat.skew(math.radians(11)))
                out.width = advance
            out.round()
            if code != 0x20 and len(out.foreground) == 0:
                raise BuildError("%s: glyph has no contours" % where)
            bb = out.boundingBox()
            sizes[code] = (bb[2] - bb[0], bb[3] - bb[1])
            code_names[code] = gname
        self.check_designs(glyphs, sizes, style)
        f.is_quadratic = True
        f.generate(path, flags=("no-FFTM-table", "omit-instructions", "no-hints"))
        f.close()
        return code_names

    def check_designs(self, glyphs, sizes, style):
        """Every sized design is strictly larger than the one before it."""
        runs = {}
        for code, g in glyphs.items():
            role = g.get("role", "")
            if role.startswith("design ") or (role.startswith("symbol row") and "design 0 of" in g.get("note", "")) \
                    or (g.get("id") == 529):
                runs.setdefault(_design_run(g), []).append(code)
        for run, codes in runs.items():
            if run is None:
                continue
            codes.sort()
            horizontal = run[1]
            for a, b in zip(codes, codes[1:]):
                ka, kb = (sizes[a][0], sizes[b][0]) if horizontal else (sizes[a][1], sizes[b][1])
                if not kb > ka:
                    raise BuildError("group %s style %s: design 0x%02X is not larger than 0x%02X" %
                                     (self.name, style, b, a))


def _design_run(g):
    """Key of the run of sized designs a glyph belongs to: (first code, horizontal) or None."""
    src = g.get("source", "")
    horizontal = "/h" in src
    if g.get("role", "").startswith("symbol row") and g.get("slot") == 12:
        return (g["code"], horizontal)
    role = g.get("role", "")
    if role.startswith("design ") and " of row " in role:
        v = int(role.split()[1])
        return (g["code"] - v, horizontal)
    return None


def generate_group(layout, group, workdir):
    gen = Generator(layout, group)
    glyphs = layout.group_glyphs(group)
    outputs = face_outputs(layout, group)
    licence_text = {"STIX": "This Font Software is licensed under the SIL Open Font License, Version 1.1.",
                    "TeX-Gyre": "Licensed under the GUST Font License (LPPL 1.3c or later).",
                    "TeX-Gyre-Math": "Licensed under the GUST Font License (LPPL 1.3c or later)."}
    licence = licence_text.get(layout.groups[group]["licence"], "")
    metrics = (layout.groups[group]["ascent"], layout.groups[group]["descent"], layout.groups[group]["linegap"])
    built = {}
    for outline in sorted({o[2] for o in outputs}, key=lambda s: STYLE_INDEX[s]):
        raw = os.path.join(workdir, "raw-%s.ttf" % outline)
        code_names = gen.build_style(outline, glyphs, raw)
        with open(raw, "rb") as fh:
            built[outline] = (fh.read(), code_names)
        os.unlink(raw)
    copyright = " ".join(gen.copyrights) + " Glyphs rearranged for Quintalex."
    for family, name_style, outline, ps in outputs:
        blob, code_names = built[outline]
        sub = SUBFAMILY[name_style]
        full = family if name_style == "R" else family + " " + sub
        names = {0: copyright, 1: family, 2: sub, 3: "Quintalex: " + ps, 4: full, 5: "Version 1.000", 6: ps}
        if licence:
            names[13] = licence
        data = rewrite_font(blob, code_names, names, name_style, metrics)
        with open(os.path.join(workdir, ps + ".ttf"), "wb") as fh:
            fh.write(data)


class _quiet_stderr:
    """fontforge reports every oddity of the sources on stderr; keep that in a log and show it only on failure."""

    def __init__(self, log):
        self.log = log

    def __enter__(self):
        sys.stderr.flush()
        self.saved = os.dup(2)
        self.fd = os.open(self.log, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        os.dup2(self.fd, 2)

    def __exit__(self, kind, value, tb):
        sys.stderr.flush()
        os.dup2(self.saved, 2)
        os.close(self.saved)
        os.close(self.fd)
        if kind is not None and kind is not BuildError:
            with open(self.log, errors="replace") as fh:
                sys.stderr.write(fh.read()[-4000:])
        return False


CACHE_KEEP_DAYS = 30


def prune_cache(cache_root):
    """Drops cache entries no build has used for CACHE_KEEP_DAYS (left-overs of older tables and scripts)."""
    limit = time.time() - CACHE_KEEP_DAYS * 86400
    try:
        names = os.listdir(cache_root)
    except OSError:
        return
    for name in names:
        path = os.path.join(cache_root, name)
        try:
            if os.path.isdir(path) and os.path.getmtime(path) < limit:
                shutil.rmtree(path, ignore_errors=True)
        except OSError:
            pass


def build_group(layout, group, table_path, out_dir, cache_root, stamp):
    t0 = time.time()
    os.environ["SOURCE_DATE_EPOCH"] = str(SOURCE_DATE_EPOCH)
    check_sources(layout, group)
    key = cache_key(layout, group, table_path)
    private_cache = False
    try:
        os.makedirs(cache_root, exist_ok=True)
    except OSError:
        # No writable cache folder: build in a private one and drop it afterwards.
        cache_root = tempfile.mkdtemp(prefix="qxfonts-")
        private_cache = True
    entry = os.path.join(cache_root, key)
    files = [ps + ".ttf" for _, _, _, ps in face_outputs(layout, group)]
    hit = all(os.path.isfile(os.path.join(entry, n)) for n in files)
    if not hit:
        work = tempfile.mkdtemp(prefix="tmp-" + group + "-", dir=cache_root)
        try:
            with _quiet_stderr(os.path.join(work, "fontforge.log")):
                generate_group(layout, group, work)
            os.unlink(os.path.join(work, "fontforge.log"))
            try:
                os.rename(work, entry)
            except OSError:
                if not os.path.isdir(entry):
                    raise
                shutil.rmtree(work)  # another build tree finished the same entry first
        except BaseException:
            shutil.rmtree(work, ignore_errors=True)
            raise
    else:
        os.utime(entry)  # entries in use stay; see prune_cache
    os.makedirs(out_dir, exist_ok=True)
    for n in files:
        tmp = os.path.join(out_dir, "." + n + ".tmp")
        shutil.copyfile(os.path.join(entry, n), tmp)
        os.replace(tmp, os.path.join(out_dir, n))
    if private_cache:
        shutil.rmtree(cache_root, ignore_errors=True)
    else:
        prune_cache(cache_root)
    t1 = time.time()
    print("fonts: group %-14s %3d files, %s in %.1f s" % (group, len(files), "cached" if hit else "generated", t1 - t0))
    if stamp:
        with open(stamp, "w") as fh:
            fh.write("%.3f %.3f %s\n" % (t0, t1, "cached" if hit else "generated"))


LICENCE_FILES = {
    "LICENSE-STIX.txt": "/usr/share/doc/fonts-stix/copyright",
    "LICENSE-TeX-Gyre.txt": "/usr/share/doc/fonts-texgyre/copyright",
    "LICENSE-TeX-Gyre-Math.txt": "/usr/share/doc/fonts-texgyre-math/copyright",
}


def copy_licences(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    readme = ["The Quintalex fonts in this folder are generated from open-licensed fonts and keep their licences:",
              "  QX faces of symbols, variables, alphabets: STIX fonts, SIL Open Font License 1.1 (LICENSE-STIX.txt)",
              "  QXTimes, Century and TextBook faces: TeX Gyre fonts, GUST Font License (LICENSE-TeX-Gyre.txt)",
              "  Greek faces: TeX Gyre Math fonts, GUST Font License (LICENSE-TeX-Gyre-Math.txt)",
              "No reserved font name of the sources is used.", ""]
    for name, src in LICENCE_FILES.items():
        if not os.path.isfile(src):
            raise BuildError("licence %s is missing: install the package that provides it" % src)
        shutil.copyfile(src, os.path.join(out_dir, name))
    with open(os.path.join(out_dir, "README-FONTS.txt"), "w") as fh:
        fh.write("\n".join(readme))


def summary(stamps, since_file):
    """The time from the first group's start to the last group's end, over the groups run since the last summary."""
    since = os.path.getmtime(since_file) if since_file and os.path.exists(since_file) else 0.0
    spans = []
    for s in stamps:
        if os.path.getmtime(s) < since:
            continue
        with open(s) as fh:
            a, b, _ = fh.read().split()
            spans.append((float(a), float(b)))
    if spans:
        print("fonts: font step took %.1f s over %d groups" % (max(b for _, b in spans) - min(a for a, _ in spans),
                                                              len(spans)))


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--table", required=True)
    ap.add_argument("--codes-header")
    ap.add_argument("--list", choices=["groups", "sources", "outputs"])
    ap.add_argument("--group")
    ap.add_argument("--out")
    ap.add_argument("--cache", default=None)
    ap.add_argument("--stamp")
    ap.add_argument("--licences", action="store_true")
    ap.add_argument("--summary", nargs="*")
    ap.add_argument("--since")
    a = ap.parse_args(argv)
    try:
        layout = Layout(a.table)
        if a.codes_header:
            write_codes_header(layout, a.codes_header)
        if a.list == "groups":
            print("\n".join(layout.group_order))
        elif a.list == "sources":
            print("\n".join(layout.sources[k][1] for k in layout.group_sources(a.group)))
        elif a.list == "outputs":
            print("\n".join(ps + ".ttf" for _, _, _, ps in face_outputs(layout, a.group)))
        elif a.group:
            build_group(layout, a.group, a.table, a.out, a.cache or default_cache_dir(), a.stamp)
        if a.licences:
            copy_licences(a.out)
        if a.summary is not None:
            summary(a.summary, a.since)
    except BuildError as e:
        print("build_fonts.py: error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
