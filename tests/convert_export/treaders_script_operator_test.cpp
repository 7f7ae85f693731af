// Roots, scripts, integrals, large operators, long arrows and under/over decorations read from whole QXF texts.
#include "convert_export/treaders_fixture.h"

namespace QX_TEST_FILE {
namespace {

class TreadersOperatorTest : public QxfTest {};

// The dump without style fields, and with the box each slot command makes written as "[x]" (or "[]" when empty)
// on its slot's line, so a row shows which slot holds what.
std::string Compact(const std::string& dump) {
    std::string out;
    size_t start = 0;
    std::vector<std::string> lines;
    while (start < dump.size()) {
        const size_t end = dump.find('\n', start);
        std::string line = dump.substr(start, end - start);
        const size_t k = line.find(" k=");
        if (k != std::string::npos) {
            line.erase(k);
        }
        const size_t strut = line.find(" strut=");
        if (strut != std::string::npos) {
            line.erase(strut);
        }
        lines.push_back(line);
        start = end == std::string::npos ? dump.size() : end + 1;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == "  Box") {  // a slot of a top-level template
            std::string inside;
            size_t j = i + 1;
            for (; j < lines.size() && lines[j].rfind("    ", 0) == 0; ++j) {
                const std::string item = lines[j].substr(4);
                if (item == "Box") {
                    continue;
                }
                const size_t quote = item.find('"');
                inside += quote == std::string::npos ? item : item.substr(quote + 1, item.size() - quote - 2);
            }
            out += " [" + inside + "]";
            i = j - 1;
        } else {
            out += (out.empty() ? "" : "\n") + line;
        }
    }
    return out;
}

// Rows every variant reads alike.
const TreadersCase kCases[] = {
    {"\\T(11){}", "FAIL 3 %C::ReadRoot"},
    {"\\T(12){\\B{\\C(x)}}", "FAIL 3 %C::ReadRoot"},
    {"\\T(12){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}", "Root t=12 [x] [3]"},
    {"\\T(11){\\B{\\C(x)}\\V(0)}", "Root t=11 [x] []"},
    {"\\T(21){\\B{\\C(b)}\\B{\\C(l)}\\B{\\C(u)}}", "Script t=21 [b] [l] [u]"},
    {"\\T(23){\\B{\\C(b)}\\B{\\C(u)}}", "Script t=23 [b] [] [u]"},
    {"\\T(25){\\B{\\C(b)}\\B{\\C(l)}}", "Script t=25 [b] [l] []"},
    {"\\T(25){}", "FAIL 3 %C::ReadScript\nScript t=25 [] [] []"},
    // Fewer slots than the kind reads: refused after attaching, nothing read past the list.
    {"\\T(21){\\B{\\C(b)}\\B{\\C(l)}}", "FAIL 3 %C::ReadScript\nScript t=21 [] [] []"},
    {"\\T(29){\\B{\\C(b)}}", "FAIL 3 %C::ReadScript\nScript t=29 [] [] []"},
    {"\\T(35){\\B{\\C(x)}\\L(450,1)}", "Sum t=35 id=450 [x] [] []"},
    {"\\T(39){\\B{\\C(o)}\\B{\\C(l)}\\B{\\C(u)}\\L(450,1)}", "Sum t=39 id=450 [o] [u] [l]"},
    {"\\T(39){\\B{}\\B{}\\L(450,1)}", "FAIL 3 %C::ReadSum"},
    {"\\T(35){\\B{}\\L(450)}", "FAIL 3 %C::ReadSum"},
    {"\\T(35){\\B{}\\L(450,1,7)}", "Sum t=35 id=450 [] [] []"},
    {"\\T(35){\\B{}\\V(450,1)}", "FAIL 3 %C::ReadSum"},
    // Any command beginning with "\L" passes the name test; a longer one then finds no parameters here.
    {"\\T(35){\\B{}\\LARGE(450,1)}", "FAIL 3 %C::ReadSum"},
    {"\\T(41){\\B{\\C(u)}\\V(30)}", "Arrow t=41 kind=30 [u] []"},
    {"\\T(42){\\B{\\C(o)}\\V(30)}", "Arrow t=42 kind=30 [] [o]"},
    {"\\T(40){\\B{\\C(u)}\\B{\\C(o)}\\V(31,9)}", "Arrow t=40 kind=31 [u] [o]"},
    {"\\T(40){\\B{}\\B{}\\I(31)}", "FAIL 3 %C::ReadLongArrow"},
    {"\\T(40){\\B{}\\V(31)}", "FAIL 3 %C::ReadLongArrow"},
    {"\\T(42){\\B{}\\V()}", "FAIL 3 %C::ReadLongArrow"},
    {"\\T(30){\\B{\\C(f)}\\I(0,2)}", "Integral t=30 \\I(0,2) [f] [] []"},
    {"\\T(32){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\V(43,1)}", "Integral t=32 \\V(43,1) [f] [b] [a]"},
    {"\\T(31){\\B{}\\B{}\\L(0,2)}", "FAIL 3 %C::ReadIntegral"},
    {"\\T(32){\\B{}\\I(0,2)}", "FAIL 3 %C::ReadIntegral"},
    {"\\T(30){\\I(0,2)}", "FAIL 3 %C::ReadIntegral"},
    {"\\T(30){\\B{}\\I(0)}", "FAIL 3 %C::ReadIntegral"},
    {"\\T(45){\\B{\\C(a)}\\V(16)}", "UnderOver t=45 kind=16 [a]"},
    {"\\T(43){\\B{\\C(a)}\\V(16)}", "UnderOver t=43 kind=16 [a]"},
    {"\\T(46){\\B{}\\V(x)}", "UnderOver t=46 kind=0 []"},
    {"\\T(44){\\B{\\C(a)}}", "FAIL 3 %C::ReadUnderOver"},
    {"\\T(43){\\B{}\\B{}}", "FAIL 3 %C::ReadUnderOver"},
    {"\\T(45){\\B{}\\V()}", "FAIL 3 %C::ReadUnderOver"},
    // The base fails after the element was attached.
    {"\\T(45){\\B{\\T(35){}}\\V(16)}", "FAIL 3 %C::ReadSum\nUnderOver t=45 kind=16 []"},
};

TEST_F(TreadersOperatorTest, EveryVariantReadsTheTable) {
    for (QxfVariant variant : kQxfVariants) {
        for (const TreadersCase& row : kCases) {
            EXPECT_EQ(Compact(TreadersRead(variant, row.Content)), TreadersExpand(row.Expected, variant))
                << QxfClassName(variant) << " " << row.Content;
        }
    }
}

// Right-to-left roots keep their numbers only in MathML; elsewhere 62 reads as 12, with its index.
TEST_F(TreadersOperatorTest, RightToLeftRootsDependOnTheVariant) {
    for (QxfVariant variant : kQxfVariants) {
        const bool mathml = variant == QxfVariant::MathML;
        EXPECT_EQ(Compact(TreadersRead(variant, "\\T(61){\\B{\\C(x)}\\V(0)}")),
                  mathml ? "Root t=61 [x] []" : "Root t=11 [x] []");
        EXPECT_EQ(Compact(TreadersRead(variant, "\\T(62){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}")),
                  mathml ? "Root t=62 [x] [3]" : "Root t=12 [x] [3]");
        EXPECT_EQ(Compact(TreadersRead(variant, "\\T(62){\\B{\\C(x)}}")),
                  std::string("FAIL 3 ") + QxfClassName(variant) + "::ReadRoot");
    }
}

// The style record comes from the last command of the slot group, the attribute group of "\L" skipped when
// the numbers are taken; outside MathML the template's own nudges are carried over.
TEST_F(TreadersOperatorTest, StyleComesFromTheLastCommand) {
    for (QxfVariant variant : kQxfVariants) {
        const std::string sum = TreadersRead(variant, "\\T(35){\\B{}\\L[,,,3](389,1)}");
        EXPECT_EQ(sum.substr(0, sum.find('\n')), "Sum t=35 id=389 k=0 set=1 f=" +
                                                     sum.substr(sum.find(" f=") + 3, sum.find(" si=") -
                                                                                         sum.find(" f=") - 3) +
                                                     " si=3")
            << QxfClassName(variant);
        // A last command that is no symbol command leaves the style unset; the slots still come first.
        const std::string extra = TreadersRead(variant, "\\T(35){\\B{\\C(x)}\\L[,,,3](389,1)\\B{}}");
        EXPECT_EQ(extra.substr(0, extra.find('\n')), "Sum t=35 id=389 k=0 set=0 f=-1 si=-1");
        const std::string arrow = TreadersRead(variant, "\\T[5,7](41){\\B{}\\V(30)}");
        EXPECT_EQ(arrow.find("nudge=5,7") != std::string::npos, variant != QxfVariant::MathML) << arrow;
        const std::string decoration = TreadersRead(variant, "\\T[5,7](45){\\B{\\C(a)}\\V(16)}");
        EXPECT_EQ(decoration.substr(0, decoration.find('\n')).find("nudge=5,7") != std::string::npos,
                  variant == QxfVariant::Latex || variant == QxfVariant::AsciiMath ||
                      variant == QxfVariant::Speech)
            << decoration;
    }
}

// Slots read after a nested template still come from the outer template's own commands.
TEST_F(TreadersOperatorTest, NestedTemplatesKeepTheOuterSlots) {
    const std::string content =
        "\\T(6){\\B{\\T(39){\\B{\\C(o)}\\B{\\T(0){\\B{\\C(f)}\\V(3)\\V(4)}}\\B{\\C(u)}\\L(450,1)}}"
        "\\B{\\T(23){\\B{\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(7)}}\\B{\\C(s)}}}\\V()}";
    const std::string expected =
        "Fraction t=6\n"
        "  Box\n    Box\n      Script t=23\n"
        "        Box\n          Box\n            Mid code=7\n"
        "              Box\n                Box\n                  Char \"a\"\n"
        "              Box\n                Box\n                  Char \"b\"\n"
        "        Box\n"
        "        Box\n          Box\n            Char \"s\"\n"
        "  Box\n    Box\n      Sum t=39 id=450\n"
        "        Box\n          Box\n            Char \"o\"\n"
        "        Box\n          Box\n            Char \"u\"\n"
        "        Box\n          Box\n            Fence t=0 open=3 close=4\n"
        "              Box\n                Box\n                  Char \"f\"\n";
    for (QxfVariant variant : kQxfVariants) {
        std::string dump = TreadersRead(variant, content);
        std::string shape;
        for (size_t start = 0; start < dump.size();) {
            const size_t end = dump.find('\n', start);
            std::string line = dump.substr(start, end - start);
            for (const char* cut : {" bar=", " k=", " strut="}) {
                const size_t at = line.find(cut);
                if (at != std::string::npos) {
                    line.erase(at, line.find(' ', at + 1) == std::string::npos || std::string(cut) == " k="
                                       ? std::string::npos
                                       : line.find(' ', at + 1) - at);
                }
            }
            shape += line + "\n";
            start = end == std::string::npos ? dump.size() : end + 1;
        }
        EXPECT_EQ(shape, expected) << QxfClassName(variant);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
