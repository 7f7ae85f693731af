// The files the writers make are the same bytes whatever the process's C locale: an equation written under a
// German locale (a decimal comma) against the same equation written under the C locale, for the EPS text, the PDF
// and SVG files and the QXF text, each read back as the program reads it.
#include <charconv>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/eps_fixture.h"
#include "export/eps_pdf/pdf_converter.h"
#include "export/svg/svg_file.h"
#include "foundation/c_locale.h"
#include "model/qxf_writer.h"
#include "support/pasted_latex.h"
#include "support/read_file.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using namespace epstest;

constexpr const char* kGerman = "de_DE.UTF-8";

// The process's locale (every category) while the object lives; the one before afterwards.
class ScopedProcessLocale {
public:
    explicit ScopedProcessLocale(const char* name) {
        const char* now = std::setlocale(LC_ALL, nullptr);
        saved_ = now != nullptr ? now : "C";
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedProcessLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    ScopedProcessLocale(const ScopedProcessLocale&) = delete;
    ScopedProcessLocale& operator=(const ScopedProcessLocale&) = delete;
    bool Ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_ = false;
};

struct Written {
    std::string eps;
    std::string pdf;
    std::string svg;
    std::string qxf;
    std::string svgQxf;  // the QXF text the SVG file gives back
};

// The four numbers after the label on the header line, as the program reads them; false when they are not there.
bool BoxNumbers(const std::string& eps, const std::string& label, double (&out)[4]) {
    const size_t at = eps.find(label);
    if (at == std::string::npos) {
        return false;
    }
    const char* p = eps.c_str() + at + label.size();
    for (double& v : out) {
        char* end = nullptr;
        v = ParseDoubleCLocale(p, &end);
        if (end == p) {
            return false;
        }
        p = end;
    }
    return *p == '\r';
}

class LocaleWritersTest : public EpsTest {
protected:
    testtools::ScratchFolder dir{"locale-writers-"};

    // Every writer's output of the QXF text under the named locale.
    Written WriteAll(const std::string& qxf, const char* locale) {
        Written w;
        const ScopedProcessLocale use(locale);
        EXPECT_TRUE(use.Ok()) << "locale " << locale << " is missing (scripts/test makes it)";
        if (!LoadQxf(eq, qxf) || !WriteLoaded()) {
            ADD_FAILURE() << "cannot write " << qxf;
            return w;
        }
        w.eps = full;
        const std::string pdf = (dir.Path() / (std::string(locale) + ".pdf")).string();
        std::string failure;
        EXPECT_TRUE(pdf_save_equation(&eq, pdf, failure)) << failure;
        w.pdf = testfiles::ReadFile(pdf);
        const std::string svg = (dir.Path() / (std::string(locale) + ".svg")).string();
        std::string error;
        EXPECT_TRUE(svg_save_file(&eq, svg, error)) << error;
        w.svg = testfiles::ReadFile(svg);
        EXPECT_TRUE(svg_open_file(svg, w.svgQxf, error)) << error;
        mystring text;
        ceqn_export_mgr writer;
        EXPECT_TRUE(writer.WriteDocument(&eq, text));
        w.qxf.assign(text.c_str(), text.GetLength());
        return w;
    }
};

TEST_F(LocaleWritersTest, ADecimalCommaLocaleChangesNoByte) {
    {
        const ScopedProcessLocale german(kGerman);
        ASSERT_TRUE(german.Ok()) << "locale " << kGerman << " is missing (scripts/test makes it)";
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5") << "the locale must write a decimal comma for this test to mean anything";
    }
    const std::vector<std::string> cases = {
        testtools::QxfOfPastedLatex("\\frac{x^{2}+1}{\\sqrt{y}}-\\sum_{k=1}^{n} k"),
        testtools::QxfOfPastedLatex("\\left(\\begin{matrix} a & b \\\\ c & d \\end{matrix}\\right)\\int_0^1 x\\,dx"),
        QxfOf("\\B{\\C(a b  c)}"),
    };
    for (const std::string& qxf : cases) {
        SCOPED_TRACE(qxf);
        ASSERT_FALSE(qxf.empty());
        const Written c = WriteAll(qxf, "C");
        const Written german = WriteAll(qxf, kGerman);
        ASSERT_FALSE(c.eps.empty());
        ASSERT_FALSE(c.pdf.empty());
        ASSERT_FALSE(c.svg.empty());
        ASSERT_FALSE(c.qxf.empty());
        EXPECT_EQ(german.eps, c.eps);
        EXPECT_EQ(german.pdf, c.pdf);
        EXPECT_EQ(german.svg, c.svg);
        EXPECT_EQ(german.qxf, c.qxf);
        EXPECT_EQ(german.svgQxf, c.svgQxf);
        EXPECT_EQ(c.svgQxf, c.qxf);

        // The whole-point box holds the exact box, and the font size has a decimal point.
        double whole[4] = {};
        double exact[4] = {};
        ASSERT_TRUE(BoxNumbers(german.eps, "%%BoundingBox: ", whole)) << german.eps.substr(0, 400);
        ASSERT_TRUE(BoxNumbers(german.eps, "%%HiResBoundingBox: ", exact)) << german.eps.substr(0, 400);
        EXPECT_LE(whole[0], exact[0]);
        EXPECT_LE(whole[1], exact[1]);
        EXPECT_GE(whole[2], exact[2]);
        EXPECT_GE(whole[3], exact[3]);
        EXPECT_NE(german.eps.find("\r%%DefaultFontSize: 12.0\r"), std::string::npos) << german.eps.substr(0, 400);
        EXPECT_EQ(german.eps.find("%%Dimensions: H=0,"), std::string::npos);
    }
}

TEST(CLocaleNumbers, FixedFormAndReadingIgnoreTheLocale) {
    const ScopedProcessLocale german(kGerman);
    ASSERT_TRUE(german.Ok());
    const struct {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {-2.09375, 3, "-2.094"}, {79.6875, 3, "79.688"}, {0.0625, 3, "0.062"},  // halves round to even, as printf
        {12.0, 1, "12.0"},       {-0.0001, 3, "-0.000"}, {1e20, 0, "100000000000000000000"},
        {0.5, 0, "0"},           {2.5, 4, "2.5000"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(FixedCLocale(k.value, k.precision), k.text) << k.value;
        char small[6];
        const size_t n = FormatFixedCLocale(small, sizeof small, k.value, k.precision);
        EXPECT_EQ(std::string(small, n), std::string(k.text).substr(0, sizeof small - 1)) << "cut to fit";
    }
    char* end = nullptr;
    const char* text = " 12.75,5";
    EXPECT_EQ(ParseDoubleCLocale(text, &end), 12.75);
    EXPECT_STREQ(end, ",5");
    EXPECT_EQ(ParseDoubleCLocale("x", &end), 0.0);
    {
        const CLocaleScope c;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.2f", 0.25);
        EXPECT_STREQ(buffer, "0.25");
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", 0.25);
    EXPECT_STREQ(buffer, "0,25") << "the scope gives the thread its locale back";
    // A scope inside another leaves the thread in the C locale until the outer one ends.
    {
        const CLocaleScope outer;
        {
            const CLocaleScope inner;
        }
        std::snprintf(buffer, sizeof buffer, "%.2f", 0.25);
        EXPECT_STREQ(buffer, "0.25") << "an inner scope gave the thread its locale back early";
    }
    std::snprintf(buffer, sizeof buffer, "%.2f", 0.25);
    EXPECT_STREQ(buffer, "0,25") << "the outer scope gives the thread its locale back";
}

}  // namespace
}  // namespace QX_TEST_FILE
