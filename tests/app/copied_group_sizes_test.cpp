// A group asked a size in pasted LaTeX draws its big operator or integral sign larger; copied as LaTeX, MathML or
// a TeX dialect and pasted back it is the same equation, however often it goes round: the copy asks the group's
// size, never the sign's.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/import_export_options.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class CopiedGroupSizesTest : public AppTest {
protected:
    // The whole equation copied with Ctrl+C as text.
    std::string Copy() {
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text().toStdString();
    }
    // The point size the window draws the first sign of the kind at.
    float SignPoints(uint32_t kind) {
        const ceq* sign = FirstOfKind(Doc(), kind);
        EXPECT_NE(sign, nullptr) << ContentOf(Doc());
        return sign != nullptr ? Doc()->Engine()->GetNodeSymbolPointSize(sign) : 0.0f;
    }
};

struct GroupCase {
    const char* Latex;
    uint32_t Kind;
};

const GroupCase kGroups[] = {
    {"${\\Large \\int_0^1 f\\,dx}$", ceq::kIntegral},
    {"${\\Large \\sum_{i=1}^n i}$", ceq::kLargeOp},
    {"${\\large \\prod_{k} a_k}$", ceq::kLargeOp},
    {"$a+{\\small \\oint_C g}$", ceq::kIntegral},
    {"${\\Huge \\sum x}$", ceq::kLargeOp},
    {"${\\Huge \\int f}$", ceq::kIntegral},
    {"${\\LARGE \\oint g\\,ds}$", ceq::kIntegral},
    {"${\\small \\prod_{i=1}^{m} b_i}+c$", ceq::kLargeOp},
};

// LaTeX, AMS LaTeX and MathML: copy, paste and copy again writes the same text, and the second paste is the first
// one, sign sizes and all; the sign stays larger than its text as in the first paste.
TEST_F(CopiedGroupSizesTest, TheCopyOfAGroupsSizeIsAFixedPoint) {
    Start();
    for (const int kind : {3, 2, 1}) {  // LaTeX, AMS LaTeX, MathML
        CopyTextAlone(kind);
        for (const GroupCase& c : kGroups) {
            SCOPED_TRACE(std::to_string(kind) + " " + c.Latex);
            const std::string first = PasteInNewDocument(c.Latex);
            const float sign = SignPoints(c.Kind);
            const std::string copy = Copy();
            const std::string second = PasteInNewDocument(copy);
            EXPECT_FLOAT_EQ(SignPoints(c.Kind), sign) << copy;
            if (kind != 1) {
                // The MathML paste sets its own faces; the TeX kinds give the very equation back.
                EXPECT_EQ(second, first) << copy;
            }
            EXPECT_EQ(Copy(), copy);
            EXPECT_EQ(PasteInNewDocument(copy), second);
        }
    }
    EXPECT_TRUE(TakeMessages().empty());
}

// MediaWiki and the TeX dialect write no size for a group: the copy loses it once, and from then on copy, paste and
// copy again writes the same text and draws the same sign.
TEST_F(CopiedGroupSizesTest, KindsWithoutGroupSizesLoseTheSizeOnce) {
    Start();
    for (const int kind : {5, 4}) {  // MediaWiki, Plain TeX
        CopyTextAlone(kind);
        for (const GroupCase& c : kGroups) {
            SCOPED_TRACE(std::to_string(kind) + " " + c.Latex);
            PasteInNewDocument(c.Latex);
            const std::string copy = Copy();
            const std::string second = PasteInNewDocument(copy);
            const float sign = SignPoints(c.Kind);
            EXPECT_EQ(Copy(), copy);
            EXPECT_EQ(PasteInNewDocument(copy), second);
            EXPECT_FLOAT_EQ(SignPoints(c.Kind), sign);
        }
    }
    TakeMessages();
}

// The LaTeX copy compiles as copied, with the group's own size command around the sign.
TEST_F(CopiedGroupSizesTest, TheCopyCompilesWithTheGroupsSize) {
    Start();
    const testtools::ScratchFolder tools("qx_group_size_copy_");
    const struct {
        const char* Latex;
        const char* Command;
    } cases[] = {
        {"${\\Large \\int_0^1 f\\,dx}$", "\\Large"},
        {"${\\Large \\sum_{i=1}^n i}$", "\\Large"},
        {"${\\Huge \\oint g}$", "\\Huge"},
        {"${\\small \\prod_{k} a_k}$", "\\small"},
    };
    for (const int kind : {3, 2}) {
        CopyTextAlone(kind);
        SetOption("LaTeXExpDocumentClass", 1);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Latex);
            PasteInNewDocument(c.Latex);
            const std::string copy = Copy();
            const size_t body = copy.find("\\begin{document}");
            ASSERT_NE(body, std::string::npos) << copy;
            EXPECT_NE(copy.find(std::string("\\mbox{") + c.Command + " $", body), std::string::npos) << copy;
            EXPECT_EQ(copy.find("\\huge", body), std::string::npos) << copy;
            if (std::string(c.Command) != "\\Huge") {
                EXPECT_EQ(copy.find("\\Huge", body), std::string::npos) << copy;
            }
            for (const char* engine : {"pdflatex", "lualatex"}) {
                const std::string file = tools.Write("copy.tex", copy);
                const testtools::ToolResult run = tools.Run({engine, "-interaction=nonstopmode", "-halt-on-error",
                                                             "-output-directory=" + tools.Path().string(), file});
                EXPECT_EQ(run.Exit, 0) << engine << "\n" << copy << run.Output;
            }
        }
    }
    TakeMessages();
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
