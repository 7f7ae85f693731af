// Every character survives: one character of each block that used to be lost, and the operator look-alikes,
// each read by every reader (MathML, LaTeX, AsciiMath, speech text, pasted text), loaded into the editor, saved
// and loaded again byte for byte, and written by every writer (MathML, LaTeX, AsciiMath, speech text), whose
// text the program's own readers and pandoc read back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert_export/export_test_support.h"
#include "editing/commands/paste_channel.h"
#include "editing/commands/paste_converters.h"
#include "editing/editing_fixture.h"
#include "foundation/helpers.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"
#include "platform/codepage.h"
#include "support/run_tool.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

struct unicode_case {
    uint32_t code;
    const char* latex;  // the LaTeX export of the character: its command, or empty for the character itself
    uint32_t fromLatex = 0;  // what that command reads back as when it names a look-alike (else the character)
    // What plain LaTeX without the package of the character's alphabet writes (the package's command, with the note
    // that names the packages), or for a sign TeX does not read by its character its nearest form of LaTeX's own
    // or the character with the note that says so; empty when it writes the character's own LaTeX.
    const char* withoutPackage = "";
};

// One character of each block named by the fault report, then the characters it names one by one.
const unicode_case kCases[] = {
    {0x1EBF, ""},            // Latin Extended Additional
    {0x04D8, ""},            // Cyrillic, upper part
    {0x0250, ""},            // Latin Extended-B and IPA
    {0x2488, "", 0, "1.%For better output"}, // Enclosed Alphanumerics
    {0xFE8D, ""},            // Arabic Presentation Forms-B
    {0x2983, "", 0, "\u2983%For better output"}, // Miscellaneous Mathematical Symbols-B, kept as the character
    {0x0101, ""},            // a with macron
    {0x044A, ""},            // Cyrillic hard sign (a character of the double-byte code page)
    {0x012D, ""},            // i with breve (a code the program's dashes also use)
    {0x211D, "\\mathbb{R}", 0, "\\mathbb{R}%For better output"}, // double-struck capital R
    {0x22C5, "\\cdot"},      // dot operator
    {0x27E8, "\\langle"},    // mathematical left angle bracket
    {0x2217, "\\ast"},       // asterisk operator
    {0x25E6, "\\circ", 0x2218}, // white bullet, written as the ring operator
    {0x2219, "\\bullet"},    // bullet operator
    {0x1D400, "", 0, "\\mathbf{A}"},     // mathematical bold capital A
    {0x1F600, "", 0, "\U0001F600%For better output"}, // an emoji, kept as the character
};

std::string Utf8Of(uint32_t code) {
    std::string out;
    AppendUtf8(out, code);
    return out;
}

// The text with every numeric character reference (&#xHH; or &#DD;) replaced by the character's UTF-8.
std::string ResolveReferences(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "&#") == 0) {
            const size_t end = text.find(';', i);
            if (end != std::string::npos && end - i < 12) {
                const bool hex = text[i + 2] == 'x' || text[i + 2] == 'X';
                const std::string digits = text.substr(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2));
                AppendUtf8(out, static_cast<uint32_t>(std::stoul(digits, nullptr, hex ? 16 : 10)));
                i = end + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// The characters of the MathML of a QXF text, references resolved.
std::string MathMLCharacters(const std::string& qxf) {
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(qxf, mathml, ExportMathMLOptions(), "", "", ""))
        << CMlError::Instance().GetErrorText() << " " << CMlError::Instance().GetDetail() << "\n" << qxf;
    return ResolveReferences(mathml);
}

bool IsUtf8(const std::string& text) { return MlValidUtf8(text) == text; }

// Haskell's form of a string as pandoc's native output shows it: other characters than printable ASCII as
// decimal escapes ("\&" keeps a digit after one apart), backslashes and quotes escaped.
std::string HaskellShown(const std::string& utf8) {
    std::string out;
    bool afterNumber = false;
    for (size_t pos = 0; pos < utf8.size();) {
        const uint32_t c = NextUtf8(utf8, pos);
        if (afterNumber && c >= '0' && c <= '9') {
            out += "\\&";
        }
        afterNumber = false;
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\" + std::to_string(c);
            afterNumber = true;
        }
    }
    return out;
}

class UnicodeRoundTrip : public EngineTest {
protected:
    // A reader's QXF loaded into the editor: the document it saves, which loads again to the same bytes.
    std::string ThroughEditor(const std::string& qxf) {
        ceqn_import_mgr reader(QxfBuiltInSettings());
        ceq* root = qxftest::ImportText(qxf, reader, 0);
        EXPECT_NE(root, nullptr) << qxf;
        if (root == nullptr || !e->ReplaceEquation(root)) {
            return std::string();
        }
        const std::string saved = Qxf();
        ceqn_import_mgr again(QxfBuiltInSettings());
        ceq* reopened = qxftest::ImportText(saved, again, 0);
        EXPECT_NE(reopened, nullptr);
        if (reopened != nullptr && e->ReplaceEquation(reopened)) {
            EXPECT_DOC_EQ(Qxf(), saved);
        }
        return saved;
    }

    bool PasteText(const std::string& text) {
        clip_.Clear();
        clip_.Set(kMimeText, text);
        const PasteChannelScope channel;
        return e->Paste();
    }

    MemoryClipboardData clip_;
    ScopedClipboardReader clipScope_{clip_};
    ScopedPasteConverters converters_{DefaultPasteConverters()};
    testtools::ScratchFolder scratch_{"qx_unicode_roundtrip_"};
};

TEST_F(UnicodeRoundTrip, EveryCharacterComesBackThroughEveryReaderAndWriter) {
    MlConvertOptions options;
    options.CompactFormat = 1;
    options.TargetVersion = 842;
    options.MathNumber = 1;
    const MlConvertOptions speechOptions = options;
    std::string latexDocument;
    std::vector<std::string> latexTexts;
    for (const unicode_case& c : kCases) {
        const std::string ch = Utf8Of(c.code);
        SCOPED_TRACE(ch);
        std::vector<std::pair<std::string, std::string>> read;  // reader, QXF
        std::string qxf;
        ASSERT_TRUE(MlConvertMathMLToQxf("<math><mi>" + ch + "</mi></math>", qxf, options));
        read.emplace_back("MathML", qxf);
        bool more = false;
        std::string rest;
        ASSERT_TRUE(MlConvertLatexToQxf("$" + ch + "$", qxf, options, more, rest));
        read.emplace_back("LaTeX", qxf);
        ASSERT_TRUE(MlConvertAsciiMathToQxf(ch, qxf, options));
        read.emplace_back("AsciiMath", qxf);
        ASSERT_TRUE(MlConvertMathSpeechToQxf("x plus " + ch, qxf, speechOptions));
        read.emplace_back("speech", qxf);
        Load("\\B{}");
        ASSERT_TRUE(PasteText(ch));
        read.emplace_back("pasted text", Qxf());

        for (const auto& [reader, text] : read) {
            SCOPED_TRACE(reader);
            EXPECT_EQ(text.find("(?)"), std::string::npos) << text;
            const std::string saved = ThroughEditor(text);
            ASSERT_FALSE(saved.empty());
            EXPECT_NE(MathMLCharacters(saved).find(ch), std::string::npos) << Tail(saved);

            const ExportOutputs out = ExportConvertAll(saved);
            EXPECT_NE(ResolveReferences(out.MathML).find(ch), std::string::npos) << out.MathML;
            // The command that names the character, or the character itself where the packages lack the command;
            // a letter of an alphabet plain LaTeX lacks is the upright letter with the note, and a sign TeX does
            // not read by its character is LaTeX's nearest form or not converted.
            if (*c.withoutPackage != '\0') {
                EXPECT_NE(out.Latex.find(c.withoutPackage), std::string::npos) << out.Latex;
            } else {
                EXPECT_TRUE(out.Latex.find(ch) != std::string::npos ||
                            (*c.latex != '\0' && out.Latex.find(c.latex) != std::string::npos))
                    << out.Latex;
            }
            // AMS-LaTeX has the commands.
            MlLatexOptions amsOptions = ExportLatexOptions(1);
            amsOptions.Packages = MlLatexPackageAms;
            std::string ams;
            ASSERT_TRUE(MlConvertQxfToLatex(saved, ams, amsOptions, "", "", ""));
            EXPECT_TRUE(IsUtf8(ams)) << ams;
            EXPECT_NE(ams.find(*c.latex != '\0' ? std::string(c.latex) : ch), std::string::npos) << ams;
            // The LaTeX, AsciiMath and speech texts read back as the character (read into the editor, which
            // gives the reader's text the document's settings).
            // (The letter plain LaTeX writes upright comes back from the AMS-LaTeX text.)
            const std::string& written = *c.withoutPackage != '\0' ? ams : out.Latex;
            ASSERT_TRUE(MlConvertLatexToQxf("$" + written + "$", qxf, options, more, rest)) << written;
            const std::string back = c.fromLatex != 0 ? Utf8Of(c.fromLatex) : ch;
            EXPECT_NE(MathMLCharacters(ThroughEditor(qxf)).find(back), std::string::npos) << written;
            ASSERT_TRUE(MlConvertAsciiMathToQxf(out.AsciiMath, qxf, options)) << out.AsciiMath;
            EXPECT_NE(MathMLCharacters(ThroughEditor(qxf)).find(ch), std::string::npos) << out.AsciiMath;
            ASSERT_TRUE(MlConvertMathSpeechToQxf(out.Speech, qxf, speechOptions)) << out.Speech;
            EXPECT_NE(MathMLCharacters(ThroughEditor(qxf)).find(ch), std::string::npos) << out.Speech;
            // pandoc reads the plain LaTeX of each (a note's comment line would hide the closing dollar).
            if (reader == "MathML" && *c.withoutPackage == '\0') {
                std::string bare = out.Latex;
                while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) {
                    bare.pop_back();
                }
                latexDocument += "$" + bare + "$\n\n";
                latexTexts.push_back(bare);
            }
        }
    }

    const testtools::ToolResult pandoc =
        scratch_.Run({"pandoc", "-f", "latex", "-t", "native", scratch_.Write("all.tex", latexDocument)});
    ASSERT_EQ(pandoc.Exit, 0) << pandoc.Output;
    SCOPED_TRACE(latexDocument);
    std::string joined;  // pandoc may break a line anywhere between words
    for (const char ch : pandoc.Output) {
        if (ch != '\n') {
            joined += ch;
        }
    }
    for (const std::string& latex : latexTexts) {
        EXPECT_NE(joined.find("InlineMath \"" + HaskellShown(latex) + "\""), std::string::npos)
            << latex << "\n" << pandoc.Output;
    }
}

// Through the editor alone: code points above U+FFFF are surrogate pairs in one "\u" element, read back as one
// character; the Unicode letters whose values the program's dashes hold stay letters, and the dashes stay dashes.
TEST_F(UnicodeRoundTrip, QxfKeepsEveryCodePoint) {
    const struct {
        const char* content;
        std::vector<uint32_t> codes;  // the parameters of the characters read
    } cases[] = {
        {"\\B{\\u(55349,56320)}", {0x1D400}},
        {"\\B{\\u(55357,56832,257)}", {0x1F600, 0x101}},
        {"\\B{\\u(301,464,465)}", {kLiteralCodeBase + 0x12D, kLiteralCodeBase + 0x1D0, kLiteralCodeBase + 0x1D1}},
        {"\\B{\\C(\x01-)}", {0x12D}},
        {"\\B{\\u(56320)}", {0xDC00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        Load(c.content);
        std::vector<uint32_t> codes;
        for (const ceq* n = e->GetRoot()->firstChild; n != nullptr; n = n->next) {
            codes.push_back(n->param);
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(Content(), c.content);
    }
    // A single item above U+FFFF is that code point too; it is written as its pair.
    Load("\\B{\\u(119808)}");
    EXPECT_EQ(Content(), "\\B{\\u(55349,56320)}");
}

// Typing a character no code page holds (an input method's or a pasted one) keeps it as its code point.
TEST_F(UnicodeRoundTrip, TypedCharactersKeepTheirCodePoints) {
    Load("\\B{}");
    PlaceCaret(e->GetRoot(), nullptr);
    for (const uint32_t code : {0x0101u, 0x012Du, 0x1D400u, 0xE9u}) {
        e->TypeChar(CodePointToCharCode(code));
    }
    EXPECT_EQ(Content(), "\\B{\\u(257,301,55349,56320,233)}");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
