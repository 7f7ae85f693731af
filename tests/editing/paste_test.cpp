// Paste, the MathML insertion and the clip insertion: which flavour and which reader a clipboard's content
// reaches, the insertion as one undo step over a selection, Convert TeX, and the refusals that change nothing.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "convert/tree/ml_error.h"
#include "editing/commands/caction_paste.h"
#include "editing/commands/paste_channel.h"
#include "editing/commands/paste_converters.h"
#include "editing/editing_fixture.h"
#include "exchange/picture_carriers.h"
#include "exchange/qxf_text.h"
#include "foundation/qxzip.h"
#include "mtef/mtef_builder.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"
#include "platform/import_switches.h"
#include "support/read_file.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// The readers with every call recorded ("latex:<text>", "mathml", "asciimath", "speech", "mathtype", "tex:<text>");
// a reader named in `failing` fails with a recorded error.
struct RecordingConverters {
    std::vector<std::string> calls;
    std::set<std::string> failing;

    bool Fail(const std::string& name) {
        if (failing.count(name) == 0) {
            return false;
        }
        CMlError::Instance().Set(MlErrParse, "Recorded" + name);
        return true;
    }
    PasteConverters Make() {
        const PasteConverters real = DefaultPasteConverters();
        PasteConverters c;
        c.latex = [this, real](std::string_view t, std::string& q, const MlConvertOptions& o, bool& more,
                               std::string& rest) {
            calls.push_back("latex:" + std::string(t));
            return !Fail("latex") && real.latex(t, q, o, more, rest);
        };
        c.mathml = [this, real](std::string_view t, std::string& q, const MlConvertOptions& o) {
            calls.push_back("mathml");
            return !Fail("mathml") && real.mathml(t, q, o);
        };
        c.asciiMath = [this, real](std::string_view t, std::string& q, const MlConvertOptions& o) {
            calls.push_back("asciimath");
            return !Fail("asciimath") && real.asciiMath(t, q, o);
        };
        c.speech = [this, real](std::string_view t, std::string& q, const MlConvertOptions& o) {
            calls.push_back("speech");
            return !Fail("speech") && real.speech(t, q, o);
        };
        c.mathType = [this, real](const void* d, size_t n, std::string& q, const MlConvertOptions& o) {
            calls.push_back("mathtype");
            return !Fail("mathtype") && real.mathType(d, n, q, o);
        };
        c.isLatex = real.isLatex;
        c.texDialect = [this, real](const std::string& t) -> ceq* {
            calls.push_back("tex:" + t);
            return Fail("tex") ? nullptr : real.texDialect(t);
        };
        return c;
    }
    // The name of the first reader called ("" when none).
    std::string First() const {
        if (calls.empty()) {
            return "";
        }
        return calls[0].substr(0, calls[0].find(':'));
    }
};

// A whole QXF text around the content.
std::string Document(const std::string& content) { return qxftest::Text("", content); }

// The "QXF." form of a text.
std::string Carried(const std::string& qxf) {
    size_t length = 0;
    qxzip_holder* packed = qxzip_compress(qxf.data(), qxf.size(), &length);
    EXPECT_NE(packed, nullptr);
    std::string text = EncodeQXFData(std::span<const uint8_t>(packed->data, length));
    qxzip_free(packed);
    return text;
}

class PasteTest : public EngineTest {
protected:
    void TearDown() override {
        for (const char* key : {"MathMLImpTexAnno", "MathMLImpQXFAnno"}) {
            AppProfile().DeleteKey("ImpExpOptions", key);
        }
        EngineTest::TearDown();
    }
    bool PasteText(const std::string& text) {
        clip_.Clear();
        clip_.Set(kMimeText, text);
        const PasteChannelScope channel;
        return e->Paste();
    }
    bool PasteFlavour(std::string_view name, const std::string& bytes) {
        clip_.Clear();
        clip_.Set(name, bytes);
        const PasteChannelScope channel;
        return e->Paste();
    }
    // The characters of the top box.
    std::string Characters() {
        std::string out;
        for (const ceq* n = e->GetRoot()->firstChild; n != nullptr; n = n->next) {
            if (n->kind == ceq::kChar && n->subtype != 2) {
                out += static_cast<char>(n->param);
            }
        }
        return out;
    }
    bool HasTemplate() {
        for (const ceq* n = e->GetRoot()->firstChild; n != nullptr; n = n->next) {
            if (n->kind == ceq::kTemplate) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> MessagesWith(const std::string& part) {
        std::vector<std::string> out;
        for (const auto& m : sink_.messages) {
            if (m.text.find(part) != std::string::npos) {
                out.push_back(m.text);
            }
        }
        return out;
    }

    MemoryClipboardData clip_;
    ScopedClipboardReader clipScope_{clip_};
    RecordingConverters recorder_;
};

// ---- Flavours ----

TEST_F(PasteTest, TheProgramsOwnFlavourWinsOverTextAndIsTakenExactly) {
    // The equation comes in as it reads as a document.
    const std::string content = "\\B{\\C(sinx)\\T(17){\\B{\\C(2)}}}";
    Load(content);
    const std::string expected = Content();
    Load("\\B{}");
    clip_.Set(kMimeText, "y+1");
    clip_.Set(kMimeQuintalex, Document(content));
    const PasteChannelScope channel;
    ASSERT_TRUE(e->Paste());
    EXPECT_EQ(Content(), expected);
    EXPECT_EQ(e->actionManager.GetUndoTop()->typeId, ceqn_action::kPaste);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(PasteTest, OneCharacterIsTypedAsOneTypingStep) {
    ScopedPasteConverters scope(recorder_.Make());
    Type("a");
    ASSERT_TRUE(PasteText("x"));
    EXPECT_EQ(Characters(), "ax");
    EXPECT_TRUE(recorder_.calls.empty());
    ASSERT_NE(e->actionManager.GetUndoTop(), nullptr);
    EXPECT_EQ(e->actionManager.GetUndoTop()->typeId, ceqn_action::kChar);
    EXPECT_EQ(e->actionManager.undoCount, 1u) << "the typed character joined the typing before it";
    // The paste ends the typing run.
    EXPECT_EQ(e->actionManager.mergeOpen, 0);
}

TEST_F(PasteTest, PasteAsTextTypesUpTo500BytesAndRefusesMore) {
    clip_.Set(kMimeText, std::string(501, 'a'));
    {
        PasteChannelScope channel;
        channel.AsText();
        EXPECT_FALSE(e->Paste());
    }
    EXPECT_EQ(Characters(), "");
    ASSERT_EQ(sink_.messages.size(), 1u);
    EXPECT_EQ(sink_.messages[0].text,
              "Can not Paste as Text. Text is too long.\nPlease try again with 500 bytes or shorter text.");
    clip_.Set(kMimeText, std::string(498, 'b') + "\xC3\xA9");  // 500 bytes, the last character two of them
    {
        PasteChannelScope channel;
        channel.AsText();
        EXPECT_TRUE(e->Paste());
    }
    EXPECT_EQ(Characters(), std::string(498, 'b') + "\xE9");
    EXPECT_FALSE(ThePasteChannel().asText) << "the scope cleared the channel";
}

TEST_F(PasteTest, APngCarryingAnEquationPastesItAndAShortPayloadGoesOnToText) {
    const std::string content = "\\B{\\C(q)\\T(6){\\B{\\C(1)}\\B{\\C(2)}\\V(23)}}";
    CairoCanvas canvas;
    ASSERT_TRUE(canvas.Create(20, 10));
    const std::string path = std::string(std::getenv("HOME")) + "/paste.png";
    ASSERT_TRUE(SavePngWithEquation(path, canvas, Carried(Document(content))));
    const std::string png = testfiles::ReadFile(path);
    ASSERT_FALSE(png.empty());
    clip_.Set(kMimePng, png);
    {
        const PasteChannelScope channel;
        ASSERT_TRUE(e->Paste());
    }
    EXPECT_EQ(Content(), content);

    // A payload of 99 bytes is not taken: the text is pasted instead.
    Load("\\B{}");
    std::string chunk = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x6d", 4) + "tEXtQuintalex" +
                        std::string(1, '\0') + std::string(99, '0');
    clip_.Clear();
    clip_.Set(kMimePng, chunk);
    clip_.Set(kMimeText, "z");
    {
        const PasteChannelScope channel;
        ASSERT_TRUE(e->Paste());
    }
    EXPECT_EQ(Characters(), "z");
    // A length field that reaches past the data is not followed.
    Load("\\B{}");
    chunk[11] = '\x7f';
    chunk[10] = '\x7f';
    clip_.Set(kMimePng, chunk);
    clip_.Set(kMimeText, "w");
    {
        const PasteChannelScope channel;
        ASSERT_TRUE(e->Paste());
    }
    EXPECT_EQ(Characters(), "w");
}

TEST_F(PasteTest, QxfShorterThan50BytesBeepsAnd50AreRead) {
    // The shortest text the reader takes, padded with line ends it skips.
    std::string text = "\\INFORMATION{}\\SETTING{}\\CONTENT{\\B{\\C(k)}}";
    ASSERT_LT(text.size(), 49u);
    text += std::string(49 - text.size(), '\r');
    Load("\\B{}");
    EXPECT_FALSE(PasteFlavour(kMimeQuintalex, text));
    EXPECT_EQ(sink_.beeps, std::vector<uint32_t>{kBeepNothingToInsert});
    EXPECT_EQ(Characters(), "");
    EXPECT_FALSE(e->actionManager.CanUndo());
    text += '\r';
    EXPECT_TRUE(PasteFlavour(kMimeQuintalex, text));
    EXPECT_EQ(Characters(), "k");
}

TEST_F(PasteTest, AMetafileCarriesItsTextToTheZeroByte) {
    const std::string qxf = Document("\\B{\\C(m)}");
    std::string wmf(4000, '\x01');
    wmf += qxf;
    wmf += std::string(1, '\0') + "\\B{\\C(junk)}";
    EXPECT_TRUE(PasteFlavour(kMimeMetafile, wmf));
    EXPECT_EQ(Content(), "\\B{\\C(m)}");
    // Without the zero byte the text runs to the end of the data; 4000 bytes in all are not looked at.
    Load("\\B{}");
    EXPECT_TRUE(PasteFlavour(kMimeMetafile, std::string(4000, '\x01') + qxf));
    EXPECT_EQ(Content(), "\\B{\\C(m)}");
    Load("\\B{}");
    EXPECT_FALSE(PasteFlavour(kMimeMetafile, std::string(4000 - qxf.size(), '\x01') + qxf));
}

// ---- Text ----

TEST_F(PasteTest, TextReachesTheReaderItIsWrittenFor) {
    struct Case {
        const char* text;
        const char* first;      // the first reader called
        bool structure;         // a template is inserted
        const char* characters; // the characters inserted (when no template)
    } cases[] = {
        {"<math>x^2</math>", "latex", true, ""},
        {"<math>\\frac{a}{b}</math>", "latex", true, ""},
        {"<math><mi>x</mi></math>", "mathml", false, "x"},
        {"x plus 1", "speech", false, "x1"},
        {"x+1", "asciimath", false, "x1"},
        {"[math]a_1[/math] and more", "latex", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Load("\\B{}");
        recorder_.calls.clear();
        ScopedPasteConverters scope(recorder_.Make());
        EXPECT_TRUE(PasteText(c.text));
        EXPECT_EQ(recorder_.First(), c.first);
        if (c.structure) {
            EXPECT_TRUE(HasTemplate()) << Content();
        } else {
            EXPECT_EQ(Characters(), c.characters) << Content();
        }
        EXPECT_EQ(e->actionManager.GetUndoTop()->typeId, ceqn_action::kPaste);
        EXPECT_EQ(Invariants(), "");
    }
    EXPECT_TRUE(sink_.messages.empty());
}

// Only a blank or a digit after a backslash keeps a text without math segments from the LaTeX reader's turn before
// the plain notations: a backslash before a tab, a line break or DEL makes a LaTeX text.
TEST_F(PasteTest, ABackslashBeforeAnyOtherCharacterMakesLaTeXText) {
    ScopedPasteConverters scope(recorder_.Make());
    const struct {
        const char* text;
        bool latexFirst;
    } cases[] = {{"x\\\ty", true}, {"x\\\ny", true}, {"x\\\x7Fy", true}, {"x\\ y", false}, {"x\\2y", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Load("\\B{}");
        recorder_.calls.clear();
        PasteText(c.text);
        EXPECT_EQ(recorder_.First() == "latex", c.latexFirst) << recorder_.First();
    }
}

// Formulas pasted as LaTeX, AsciiMath and MathML mean what they say: each row inserts what the hand-written
// equation holds, as the editor writes it.
TEST_F(PasteTest, PastedFormulasMeanWhatTheySay) {
    const char* const squareSum =
        "\\B{\\T(37){\\B{\\C(i)\\T(17){\\B{\\C(2)}}}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}";
    struct Case {
        const char* text;
        const char* content;
        bool exact = false;  // compared as written (the editor would drop the empty attribute block)
    } cases[] = {
        {"$\\sum_{i=1}^n i^2$", squareSum},
        {"sum_(i=1)^n i^2", squareSum},
        {"<math><munderover><mo>\xE2\x88\x91</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>"
         "<msup><mi>i</mi><mn>2</mn></msup></math>",
         "\\B{\\T(39,0){\\B{\\C(i)\\T(17){\\B{\\C(2)}}}\\B{\\C(i)\\S(187)\\C(1)}\\B{\\C(n)}\\L(450,1)}}", true},
        {"$\\prod_k a_k^2$", "\\B{\\T(36){\\B{\\C(a)\\T(15){\\B{\\C(k)}\\B{\\C(2)}}}\\B{\\C(k)}\\L(389,1)}}"},
        {"$\\int_0^\\infty e^{-x^2}\\,dx$",
         "\\B{\\T(32){\\B{\\C(e)\\T(17){\\B{\\S(291)\\C(x)\\T(17){\\B{\\C(2)}}}}}\\B{\\C(0)}\\B{\\S(227)}"
         "\\I(0,1)}\\SP(9)\\C(dx)}"},
        {"$\\sum_a^b{}^2 x$", "\\B{\\T(37){\\B{}\\B{\\C(a)}\\B{\\C(b)}\\L(450,1)}\\T(17){\\B{\\C(2)}}\\C(x)}"},
        {"$$a \\le b$$", "\\B{\\C(a)\\S(257)\\C(b)}"},
        {"$$\\mathbb{R}^n$$", "\\B{\\C[,,,33,,,,1,,](R)\\T(17){\\B{\\C(n)}}}"},
        {"$$\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}$$",
         "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}}}}"
         "\\V(3)\\V(4)}}"},
        {"$$x + {a \\atopwithdelims ( ) b} + y$$",
         "\\B{\\C(x)\\S(378)\\T(0,3){\\B{\\T(52){\\B{\\C(a)}\\B{\\C(b)}}}\\V(3)\\V(4)}"
         "\\S(378)\\C(y)}"},
        {"$\\text{if } x > 0$", "\\B{\\C[,,,7,,,,,,](if)\\SP(12)\\C(x)\\C(>)\\C(0)}"},
        {"$\\mbox{a  b}$", "\\B{\\C[,,,7,,,,,,](a)\\SP(12)\\C[,,,7,,,,,,](b)}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Load("\\B{}");
        ASSERT_TRUE(PasteText(c.text));
        const std::string pasted = Content();
        Load(c.content);
        EXPECT_EQ(pasted, c.exact ? std::string(c.content) : Content());
    }
    EXPECT_TRUE(sink_.messages.empty());
}

// Text for the TeX dialect goes to the dialect while it knows every word and reads all of it; a word it does not know
// or a part its recovery drops hands the math to the LaTeX reader, and only when that fails too the dialect's
// reading stays, with a warning.
TEST_F(PasteTest, TheDialectReadsOnlyTheWordsItKnows) {
    struct Case {
        const char* text;
        bool dialect;         // the dialect's tree is taken
        const char* warning;  // the start of the warning, "" for none
    } cases[] = {
        {"$$a \\le b$$", false, ""},
        {"$$\\mathbb{R}^n$$", false, ""},
        {"$$\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix}$$", false, ""},
        {"$$\\frac{1}{2}$$", true, ""},
        {"$$x + {a \\atopwithdelims ( ) b} + y$$", true, ""},
        // The LaTeX reader reads it whole (the stack without its delimiters, which are none).
        {"$$x + {a \\atopwithdelims x y b} + y$$", false, ""},
        {"$$\\frac 1x$$", false, ""},
        {"$$x + {a \\atopwithdelims x y b} + y}$$", true,
         "Part of the TeX text could not be read and was left out: characters 8 to 30."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TexDisplayReading reading = ReadTexDisplayMath(c.text, PasteConvertOptions());
        EXPECT_EQ(reading.tree != nullptr, c.dialect);
        EXPECT_EQ(reading.qxf.empty(), c.dialect);
        EXPECT_EQ(reading.warning, c.warning);
        FreeTexDialectTree(reading.tree);
    }
    // LaTeX reads the math between the dollar signs as display math.
    recorder_.calls.clear();
    {
        ScopedPasteConverters scope(recorder_.Make());
        TexDisplayReading reading = ReadTexDisplayMath("$$a \\le b$$", PasteConvertOptions());
        EXPECT_FALSE(reading.qxf.empty());
    }
    ASSERT_EQ(recorder_.calls.size(), 2u);
    EXPECT_EQ(recorder_.calls[1], "latex:\\[a \\le b\\]");
    // Both refuse the word: the dialect's letters, with the word named.
    recorder_.failing = {"latex"};
    ScopedPasteConverters scope(recorder_.Make());
    TexDisplayReading reading = ReadTexDisplayMath("$$a \\le b$$", PasteConvertOptions());
    ASSERT_NE(reading.tree, nullptr);
    EXPECT_EQ(reading.warning,
              "The TeX text uses \\le, which neither the TeX reader nor the LaTeX reader knows: it was kept as its "
              "letters.");
    FreeTexDialectTree(reading.tree);
}

// Convert TeX of display math with Caps Lock on reads words the dialect does not know, and a part the dialect's
// recovery would drop, with the LaTeX reader; nothing is reported when that reads the text whole.
TEST_F(PasteTest, ConvertTeXOfDisplayMathKeepsWhatTheDialectCannotRead) {
    struct Case {
        const char* typed;
        const char* content;
        size_t messages;
    } cases[] = {
        {"$$a \\le b$$", "\\B{\\C(a)\\S(257)\\C(b)}", 0},
        {"$$x + {a \\atopwithdelims x y b} + y$$", "\\B{\\C(x)\\S(378)\\T(52){\\B{\\C(a)}\\B{\\C(b)}}\\S(378)\\C(y)}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Load("\\B{}");
        sink_.messages.clear();
        Type(c.typed);
        ASSERT_TRUE(e->SelectAll());
        keys_.capsLock = true;
        {
            PasteChannelScope channel;
            channel.ConvertSelection();
            EXPECT_TRUE(e->Paste());
        }
        keys_.capsLock = false;
        const std::string converted = Content();
        Load(c.content);
        EXPECT_EQ(converted, Content());
        EXPECT_EQ(sink_.messages.size(), c.messages);
    }
}

TEST_F(PasteTest, LinksAndLoneScriptsAreTypedWithoutConversion) {
    for (const char* text : {"http://a.b", " ^ "}) {
        SCOPED_TRACE(text);
        Load("\\B{}");
        recorder_.calls.clear();
        ScopedPasteConverters scope(recorder_.Make());
        EXPECT_TRUE(PasteText(text));
        EXPECT_TRUE(recorder_.calls.empty());
        EXPECT_EQ(e->actionManager.GetUndoTop()->typeId, ceqn_action::kChar);
    }
    EXPECT_EQ(Characters(), "^") << "the blanks were typed as spaces";
}

TEST_F(PasteTest, PercentEncodedDollarsAreDecodedFirst) {
    ScopedPasteConverters scope(recorder_.Make());
    EXPECT_TRUE(PasteText("%24x%5E2%24"));
    EXPECT_NE(std::find(recorder_.calls.begin(), recorder_.calls.end(), "latex:$x^2$"), recorder_.calls.end());
    EXPECT_TRUE(HasTemplate()) << Content();
}

TEST_F(PasteTest, AQuintalexAnnotationPastesTheEquationItCarries) {
    const std::string content = "\\B{\\C(sin)}";
    const std::string mathml = "<math><semantics><mi>s</mi><annotation encoding=\"Quintalex\">" +
                               Carried(Document(content)) + "</annotation></semantics></math>";
    ScopedPasteConverters scope(recorder_.Make());
    EXPECT_TRUE(PasteText(mathml));
    EXPECT_TRUE(recorder_.calls.empty());
    EXPECT_EQ(Content(), content);
    // Switched off, the MathML itself is read.
    Load("\\B{}");
    AppProfile().WriteInt("ImpExpOptions", "MathMLImpQXFAnno", 0);
    EXPECT_TRUE(PasteText(mathml));
    EXPECT_EQ(recorder_.First(), "mathml");
}

TEST_F(PasteTest, AFailingReaderIsReportedOnceAndTheStagesGoOn) {
    recorder_.failing = {"mathml"};
    ScopedPasteConverters scope(recorder_.Make());
    EXPECT_TRUE(PasteText("<math><mi>x</mi></math>"));
    const auto reported = MessagesWith("MathML");
    ASSERT_EQ(reported.size(), 1u);
    // A plain reason, without the name of the routine that failed.
    EXPECT_EQ(reported[0], "Error while importing MathML: the text cannot be read as MathML.");
    // Later readers were tried.
    const auto mathml = std::find(recorder_.calls.begin(), recorder_.calls.end(), "mathml");
    ASSERT_NE(mathml, recorder_.calls.end());
    EXPECT_NE(mathml + 1, recorder_.calls.end());
}

// Text recognised as MathType data that the MathType reader refuses: after the message the stages go on without
// the data lines, so that bare data, short or long, gives nothing more (none of its bytes are typed or read by
// another reader) and the text around the data is read as any text. MathML carrying such data in an annotation is
// still read as MathML.
TEST_F(PasteTest, MathTypeDataThatCannotBeReadIsLeftOutOfTheStages) {
    ScopedPasteConverters scope(recorder_.Make());
    const auto unreadable = [](int characters) {
        MtefV5Builder b;
        b.Line();
        for (int i = 0; i < characters; ++i) {
            b.Var('x');
        }
        b.Raw({0x50}).End().End();  // a record tag no list holds
        return b.Text();
    };
    for (const int characters : {1, 400}) {
        SCOPED_TRACE(characters);
        const std::string text = "MathType!MTEF!5!1!+-\n" + unreadable(characters) + "\n";
        EXPECT_GT(text.size(), characters == 1 ? 10u : 500u);
        recorder_.calls.clear();
        sink_.messages.clear();
        EXPECT_FALSE(PasteText(text));
        EXPECT_EQ(Characters(), "");
        EXPECT_FALSE(e->actionManager.CanUndo());
        EXPECT_EQ(recorder_.calls, std::vector<std::string>{"mathtype"});
        ASSERT_EQ(sink_.messages.size(), 1u);
        EXPECT_EQ(sink_.messages[0].text,
                  "Error while importing MathType: the text holds MathType data that cannot be read.");
    }

    // Data lines between text: from the line that opens the data to the line that closes it, line breaks of
    // either kind, and a second run of data; the rest reaches the next readers as one text.
    const struct {
        std::string text;
        std::string rest;        // what the LaTeX reader is given first; empty: no reader after the MathType one
        std::string characters;  // the top box's characters after the paste
    } around[] = {
        {"%MathType!MTEF!2!1!+-\r\n% " + unreadable(1) + "\r\n%MathType!End!2!1!\r\n$x^2$\r\n", "$x^2$\r\n",
         "x"},
        {"\\sqrt{a}\n MathType!MTEF!5!1!+-\n" + unreadable(1) + "\nMathType!End!5!1! b\nc\n%MathType!MTEF!2!1!+-\n" +
             unreadable(2) + "\n%MathType!End!2!1!",
         "\\sqrt{a}\nc\n", "c"},
        {"%MathType!MTEF!2!1!+-\n%" + unreadable(1) + "\n%MathType!End!2!1!\n \r\n", "", "c"},
    };
    for (const auto& c : around) {
        SCOPED_TRACE(c.text);
        recorder_.calls.clear();
        sink_.messages.clear();
        e->SelectAll();
        EXPECT_EQ(PasteText(c.text), !c.rest.empty());
        EXPECT_EQ(Characters(), c.characters);
        ASSERT_FALSE(recorder_.calls.empty());
        EXPECT_EQ(recorder_.calls[0], "mathtype");
        EXPECT_EQ(sink_.messages.size(), 1u);
        if (c.rest.empty()) {
            EXPECT_EQ(recorder_.calls.size(), 1u);
            continue;
        }
        EXPECT_NE(std::find(recorder_.calls.begin(), recorder_.calls.end(), "latex:" + c.rest), recorder_.calls.end())
            << ::testing::PrintToString(recorder_.calls);
    }
    recorder_.calls.clear();
    std::string annotated = unreadable(1);
    annotated.back() = '@';
    EXPECT_TRUE(PasteText("<math><semantics><mi>y</mi><annotation encoding='MathType-MTEF'>MathType@MTEF@5@5@+=" +
                          annotated + "</annotation></semantics></math>"));
    EXPECT_EQ(Characters(), "y");
    EXPECT_NE(std::find(recorder_.calls.begin(), recorder_.calls.end(), "mathml"), recorder_.calls.end());
}

TEST_F(PasteTest, TextNothingConvertsIsTypedUpTo500Bytes) {
    recorder_.failing = {"latex", "mathml", "asciimath", "speech", "mathtype", "tex"};
    ScopedPasteConverters scope(recorder_.Make());
    std::string text;
    for (int i = 0; i < 60; ++i) {
        text += "abcdefghi ";
    }
    ASSERT_EQ(text.size(), 600u);
    EXPECT_FALSE(PasteText(text));
    EXPECT_EQ(Characters(), "");
    EXPECT_FALSE(e->actionManager.CanUndo());
    EXPECT_EQ(MessagesWith("Text is too long").size(), 1u);
    text.resize(500);
    EXPECT_TRUE(PasteText(text));
    EXPECT_EQ(Characters().size(), 450u) << "the blanks were typed as spaces";
    EXPECT_EQ(Invariants(), "");
}

// ---- Insertion undo ----

TEST_F(PasteTest, EveryInsertionIsOneStepThatUndoesAndRedoesWithTheSameRemoval) {
    const std::string inserted = "\\B{\\C(y)}";
    struct Command {
        const char* name;
        std::function<bool(ceqn_editor&)> run;
    } commands[] = {
        {"paste",
         [&](ceqn_editor& engine) {
             clip_.Clear();
             clip_.Set(kMimeQuintalex, Document(inserted));
             const PasteChannelScope channel;
             return engine.Paste();
         }},
        {"mathml", [](ceqn_editor& engine) { return engine.InsertMathML(mystring("<math><mi>y</mi></math>")); }},
        {"clip", [&](ceqn_editor& engine) { return engine.RunMacro(mystring(Document(inserted).c_str())); }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        Load("\\B{\\C(abc)}");
        ceq* root = e->GetRoot();
        Select(root, Child(root, 0), root, Child(root, 1));  // b
        const std::string before = Qxf();
        ASSERT_TRUE(c.run(*e));
        EXPECT_EQ(Characters(), "ayc");
        EXPECT_EQ(Invariants(), "");
        auto* command = dynamic_cast<caction_insert_qxf*>(e->actionManager.GetUndoTop());
        ASSERT_NE(command, nullptr);
        EXPECT_NE(command->replacedSelection, nullptr);
        const std::string after = Qxf();

        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(Invariants(), "");
        caction_blockdelete* removal = command->insertedRemoval.get();
        ASSERT_NE(removal, nullptr);
        ASSERT_TRUE(e->actionManager.Redo());
        EXPECT_EQ(Characters(), "ayc");
        EXPECT_EQ(Invariants(), "");
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(command->insertedRemoval.get(), removal) << "the removal made by the first Undo is reused";
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(PasteTest, AnEmptyRootWhollySelectedNeedsNoRemoval) {
    Load("\\B{}");
    ceq* root = e->GetRoot();
    Select(root, nullptr, root, nullptr);
    ASSERT_TRUE(PasteFlavour(kMimeQuintalex, Document("\\B{\\C(ab)}")));
    auto* command = dynamic_cast<caction_insert_qxf*>(e->actionManager.GetUndoTop());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->replacedSelection, nullptr);
    EXPECT_EQ(Characters(), "ab");
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(Content(), "\\B{}");
    EXPECT_EQ(Invariants(), "");
}

TEST_F(PasteTest, AFailedInsertionGivesTheReplacedSelectionBack) {
    // The text reads, but its content box is empty: nothing can be spliced in.
    const std::string text = Document("\\B{}");
    Load("\\B{\\C(abc)}");
    ceq* root = e->GetRoot();
    Select(root, Child(root, 0), root, Child(root, 2));
    const std::string before = Qxf();
    EXPECT_FALSE(PasteFlavour(kMimeQuintalex, text));
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_FALSE(e->actionManager.CanUndo());
    EXPECT_EQ(Invariants(), "");
}

// ---- Convert TeX ----

TEST_F(PasteTest, ConvertSelectionReadsTheSelectedCharactersAsTeX) {
    ScopedPasteConverters scope(recorder_.Make());
    for (const char* typed : {"a_1", "\\frac{a}{b}"}) {
        SCOPED_TRACE(typed);
        Load("\\B{}");
        Type(typed);
        ASSERT_TRUE(e->SelectAll());
        {
            PasteChannelScope channel;
            channel.ConvertSelection();
            ASSERT_TRUE(e->Paste());
        }
        EXPECT_TRUE(HasTemplate()) << Content();
    }
    EXPECT_EQ(recorder_.First(), "latex");
    EXPECT_EQ(Invariants(), "");
}

TEST_F(PasteTest, ConvertSelectionOfDisplayMathFollowsCapsLock) {
    for (const bool caps : {true, false}) {
        SCOPED_TRACE(caps ? "Caps Lock on" : "Caps Lock off");
        Load("\\B{}");
        recorder_.calls.clear();
        ScopedPasteConverters scope(recorder_.Make());
        Type("$$x^2$$");
        ASSERT_TRUE(e->SelectAll());
        keys_.capsLock = caps;
        {
            PasteChannelScope channel;
            channel.ConvertSelection();
            ASSERT_TRUE(e->Paste());
        }
        keys_.capsLock = false;
        ASSERT_GE(recorder_.calls.size(), 2u);
        EXPECT_EQ(recorder_.calls[0], "latex:$$x^2$$");
        if (caps) {
            EXPECT_EQ(recorder_.calls[1], "tex:$$x^2$$");
        } else {
            EXPECT_EQ(recorder_.calls[1], "latex: $x^2 $");
        }
        EXPECT_TRUE(HasTemplate()) << Content();
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(PasteTest, ConvertSelectionWithoutCharactersBeeps) {
    Load("\\B{\\T(6){\\B{\\C(1)}\\B{\\C(2)}\\V(23)}}");
    ceq* root = e->GetRoot();
    Select(root, nullptr, root, Child(root, 0));
    const std::string before = Qxf();
    PasteChannelScope channel;
    channel.ConvertSelection();
    EXPECT_FALSE(e->Paste());
    EXPECT_EQ(sink_.beeps, std::vector<uint32_t>{kBeepNothingToInsert});
    EXPECT_DOC_EQ(Qxf(), before);
}

// Convert TeX of a selection the LaTeX reader cannot read says so and leaves the selection as it is: no other
// reader's partial reading of it takes its place.
TEST_F(PasteTest, ConvertSelectionThatCannotBeReadKeepsTheSelection) {
    for (const char* typed : {"\\frac{a", "x^{2"}) {
        SCOPED_TRACE(typed);
        Load("\\B{}");
        sink_.messages.clear();
        recorder_.calls.clear();
        ScopedPasteConverters scope(recorder_.Make());
        Type(typed);
        ASSERT_TRUE(e->SelectAll());
        const std::string before = Qxf();
        {
            PasteChannelScope channel;
            channel.ConvertSelection();
            EXPECT_FALSE(e->Paste());
        }
        EXPECT_DOC_EQ(Qxf(), before);
        ASSERT_EQ(sink_.messages.size(), 1u);
        EXPECT_EQ(sink_.messages[0].text, "Error while importing TeX: the text cannot be read as TeX.");
        EXPECT_EQ(recorder_.calls, std::vector<std::string>{"latex:$" + std::string(typed) + "$"});
        EXPECT_EQ(Invariants(), "");
    }
}

// ---- The clip and MathML insertions ----

TEST_F(PasteTest, AClipOfANewerVersionInsertsWithoutAQuestion) {
    const std::string clip = qxftest::Text("", "\\B{\\C(n)}", "99, 0, 0");
    ASSERT_TRUE(e->RunMacro(mystring(clip.c_str())));
    EXPECT_EQ(Characters(), "n");
    EXPECT_TRUE(sink_.messages.empty());
    EXPECT_EQ(QuietImportFlag, 0);
}

TEST_F(PasteTest, ATwoLineClipSplitsTheLineItIsInsertedInto) {
    Load("\\B{\\C(ab)}");
    ceq* root = e->GetRoot();
    PlaceCaret(root, Child(root, 0));
    ASSERT_TRUE(e->RunMacro(mystring(Document("\\M(1,0){\\B{\\C(x)}\\B{\\C(y)}}").c_str())));
    ceq* lines = e->GetRoot();
    ASSERT_EQ(lines->kind, ceq::kMultiBox);
    EXPECT_EQ(qxftest::WriteElement(Child(lines, 0)), "\\B{\\C(ax)}");
    EXPECT_EQ(qxftest::WriteElement(Child(lines, 1)), "\\B{\\C(yb)}");
    EXPECT_EQ(Invariants(), "");
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(Content(), "\\B{\\C(ab)}");
    EXPECT_EQ(Invariants(), "");
}

// Pasted lines go on from the caret's line: the first pasted line's space after is its space after, and its own
// follows its tail to the last pasted line; Undo and Redo give each line its space again.
TEST_F(PasteTest, PastedLinesKeepTheSpaceAfterEachOfThem) {
    struct SpacingCase {
        const char* Start;
        const char* Pasted;
    };
    const SpacingCase cases[] = {
        {"\\M(1,0){\\B{\\LS(2,2,5)\\C(ab)}\\B{\\C(c)}}", "x \\\\[2pt] y"},
        {"\\B{\\C(ab)}", "x \\\\[2pt] y \\\\[1em] z"},
        {"\\M(1,0){\\B{\\LS(2,2,5)\\C(ab)}\\B{\\C(c)}}", "x \\\\ y"},
    };
    const char* const expected[] = {
        "\\M(1,0){\\B{\\LS(2,2,1.99253)\\C(ax)}\\B{\\LS(2,2,5)\\C(yb)}\\B{\\C(c)}}",
        "\\M(0,0){\\B{\\LS(2,2,1.99253)\\C(ax)}\\B{\\LS(2,1,100)\\C(y)}\\B{\\C(zb)}}",
        "\\M(1,0){\\B{\\C(ax)}\\B{\\LS(2,2,5)\\C(yb)}\\B{\\C(c)}}",
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].Pasted);
        Load(cases[k].Start);
        const std::string before = Content();
        ceq* line = e->GetRoot()->kind == ceq::kMultiBox ? Child(e->GetRoot(), 0) : e->GetRoot();
        PlaceCaret(line, Child(line, 0));
        ASSERT_TRUE(PasteText(cases[k].Pasted));
        const std::string pasted = Content();
        EXPECT_EQ(pasted, expected[k]);
        EXPECT_EQ(Invariants(), "");
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(e->actionManager.Undo());
            EXPECT_EQ(Content(), before);
            EXPECT_EQ(Invariants(), "");
            ASSERT_TRUE(e->actionManager.Redo());
            EXPECT_EQ(Content(), pasted);
            EXPECT_EQ(Invariants(), "");
        }
    }
}

TEST_F(PasteTest, InsertMathMLInsertsItsFormulaAndReportsABadOne) {
    ASSERT_TRUE(e->InsertMathML(mystring("<math><mi>y</mi></math>")));
    EXPECT_EQ(Characters(), "y");
    const std::string before = Qxf();
    EXPECT_FALSE(e->InsertMathML(mystring("<math><mi>")));
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(MessagesWith("Error while importing MathML: the text ").size(), 1u);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test

