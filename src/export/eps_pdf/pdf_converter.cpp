#include "export/eps_pdf/pdf_converter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "export/eps_pdf/epsf_writer.h"
#include "foundation/c_locale.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/text_routines.h"

namespace {

int g_error = 0;
// The last conversion failed at writing the file (error 4 also stands for a missing font folder).
bool g_fileNotWritten = false;

constexpr uint32_t kFontForbidsEmbedding = 0x105D;
constexpr uint32_t kFontErrors[] = {0x102D, 0x102E, 0x102F, 0x104E, 0x104F, 0x1050, 0x1061, 0x1064, 0x1075};

// The standard conversion of the token's leading number in the C locale; `whole` when it is all number.
double ReadNumber(const std::string& token, bool* whole = nullptr) {
    char* end = nullptr;
    const double v = ParseDoubleCLocale(token.c_str(), &end);
    if (whole != nullptr) {
        *whole = !token.empty() && end == token.c_str() + token.size();
    }
    return end == token.c_str() ? 0.0 : v;
}

// Error 2 for a wrong token count.
bool Count(const std::vector<std::string>& t, size_t n) {
    if (t.size() != n) {
        pdf_set_error(2);
        return false;
    }
    return true;
}

// The operands t[from .. from + n - 1] as finite numbers; error 2 for a value that is not finite.
bool Numbers(const std::vector<std::string>& t, size_t from, size_t n, float* out) {
    for (size_t i = 0; i < n; ++i) {
        const double v = ReadNumber(t[from + i]);
        if (!std::isfinite(v) || std::fabs(v) > 1e7) {
            pdf_set_error(2);
            return false;
        }
        out[i] = static_cast<float>(v);
    }
    return true;
}

// The bytes of a PostScript string body: octal escapes of one to three digits, the named escapes, and any other
// escaped character as itself. Zero bytes cannot be shown and are left out.
std::string DecodeString(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            const char n = s[++i];
            if (n >= '0' && n <= '7') {
                int v = n - '0';
                for (int k = 0; k < 2 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7'; ++k) {
                    v = v * 8 + (s[++i] - '0');
                }
                c = static_cast<char>(v & 0xFF);
            } else {
                switch (n) {
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                case 'b': c = '\b'; break;
                case 'f': c = '\f'; break;
                default: c = n; break;
                }
            }
        }
        if (c != '\0') {
            out += c;
        }
    }
    return out;
}

// A path gathered in page coordinates before it is painted.
enum class PathOp { kMove, kLine, kCurve, kCircle, kRect, kClose };
struct PathStep {
    PathOp op;
    float v[6];
};
using path_steps = std::vector<PathStep>;

void PushStep(path_steps& path, PathOp op, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0,
              double f = 0) {
    path.push_back({op, {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d),
                         static_cast<float>(e), static_cast<float>(f)}});
}

// PostScript's arc on an axis-parallel ellipse of the body's frame (y down), in degrees: the end angle is raised
// by whole turns until it is not below the start, the sweep is kept to one turn, and a line joins the current
// point to the arc's start (a move starts the path when it is empty). Written as cubic segments of at most a
// quarter turn, in page coordinates (x, H - y).
void AppendEllipseArc(path_steps& path, float H, double xc, double yc, double xr, double yr, double from, double to) {
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    if (to < from) {
        to += 360.0 * std::ceil((from - to) / 360.0);
    }
    const double sweep = std::min(to - from, 360.0);
    const int segments = std::max(1, static_cast<int>(std::ceil(sweep / 90.0 - 1e-9)));
    const double step = sweep / segments * kRadians;
    const double kappa = 4.0 / 3.0 * std::tan(step / 4.0);
    double a = from * kRadians;
    double x = xc + xr * std::cos(a);
    double y = yc + yr * std::sin(a);
    if (path.empty()) {
        PushStep(path, PathOp::kMove, x, H - y);
    } else {
        // The line to the arc's start, left out when it has no length (a corner's arc after its side).
        const PathStep& last = path.back();
        const float* end = last.op == PathOp::kCurve ? last.v + 4 : last.v;
        const bool joined = (last.op == PathOp::kMove || last.op == PathOp::kLine || last.op == PathOp::kCurve) &&
                            std::fabs(end[0] - static_cast<float>(x)) < 1e-4f &&
                            std::fabs(end[1] - static_cast<float>(H - y)) < 1e-4f;
        if (!joined) {
            PushStep(path, PathOp::kLine, x, H - y);
        }
    }
    for (int i = 0; i < segments; ++i) {
        const double b = a + step;
        const double x2 = xc + xr * std::cos(b);
        const double y2 = yc + yr * std::sin(b);
        // The tangents of the ellipse at both ends, shortened to the quarter-turn approximation's length.
        const double c1x = x - kappa * xr * std::sin(a);
        const double c1y = y + kappa * yr * std::cos(a);
        const double c2x = x2 + kappa * xr * std::sin(b);
        const double c2y = y2 - kappa * yr * std::cos(b);
        PushStep(path, PathOp::kCurve, c1x, H - c1y, c2x, H - c2y, x2, H - y2);
        a = b;
        x = x2;
        y = y2;
    }
}

// The outline of a rectangle with rounded corners, as the rounded-rectangle procedures draw it: quarter ellipses
// of radii (rw, rh) inside the rectangle (convex) or centred on its corners (concave), closed.
void AppendRoundRect(path_steps& path, float H, double xt, double yt, double w, double h, double rw, double rh,
                     bool concave) {
    const double r = xt + w;
    const double b = yt + h;
    if (!concave) {
        PushStep(path, PathOp::kMove, xt + rw, H - yt);
        PushStep(path, PathOp::kLine, r - rw, H - yt);
        AppendEllipseArc(path, H, r - rw, yt + rh, rw, rh, 270, 0);
        PushStep(path, PathOp::kLine, r, H - (b - rh));
        AppendEllipseArc(path, H, r - rw, b - rh, rw, rh, 0, 90);
        PushStep(path, PathOp::kLine, xt + rw, H - b);
        AppendEllipseArc(path, H, xt + rw, b - rh, rw, rh, 90, 180);
        PushStep(path, PathOp::kLine, xt, H - (yt + rh));
        AppendEllipseArc(path, H, xt + rw, yt + rh, rw, rh, 180, 270);
    } else {
        PushStep(path, PathOp::kMove, r - rw, H - yt);
        PushStep(path, PathOp::kLine, xt + rw, H - yt);
        AppendEllipseArc(path, H, xt, yt, rw, rh, 0, 90);
        PushStep(path, PathOp::kLine, xt, H - (b - rh));
        AppendEllipseArc(path, H, xt, b, rw, rh, 270, 0);
        PushStep(path, PathOp::kLine, r - rw, H - b);
        AppendEllipseArc(path, H, r, b, rw, rh, 180, 270);
        PushStep(path, PathOp::kLine, r, H - (yt + rh));
        AppendEllipseArc(path, H, r, yt, rw, rh, 90, 180);
    }
    PushStep(path, PathOp::kClose);
}

void EmitPath(cpdf_page& page, const path_steps& path) {
    for (const PathStep& s : path) {
        switch (s.op) {
        case PathOp::kMove: page.MoveTo(s.v[0], s.v[1]); break;
        case PathOp::kLine: page.LineTo(s.v[0], s.v[1]); break;
        case PathOp::kCurve: page.CurveTo(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5]); break;
        case PathOp::kCircle: page.Circle(s.v[0], s.v[1], s.v[2]); break;
        case PathOp::kRect: page.Rectangle(s.v[0], s.v[1], s.v[2], s.v[3]); break;
        case PathOp::kClose: page.ClosePath(); break;
        }
    }
}

void AppendUtf8(uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

// ---- Error number ----

int pdf_error_number() { return g_error; }
void pdf_set_error(int number) { g_error = number; }

std::string pdf_error_text() {
    switch (g_error) {
    case 1: return "Error from Haru PDF library.";
    case 2: return "Unexpected Postscript command or EPS Format from the equation.";
    case 3: return "Font file not found for the specified PS Font name.";
    case 4: return "Windows function returned error.";
    case 5: return "Registory key does not exist for the font.";
    case 6: return "Invalid font or font not found to the PDF library.";
    case 7: return "Font property or License does not allow font-embedding in PDF.";
    default: return "Unknown Error from the PDF library.";
    }
}

std::string pdf_failure_reason() {
    // The two numbers whose texts name another system's calls say what failed here.
    switch (g_error) {
    case 4:
        return g_fileNotWritten ? "The PDF file could not be written." : "The program's font folder was not found.";
    case 5: return "No font folder is configured on this system.";
    default: return pdf_error_text();
    }
}

bool pdf_file_not_written() { return g_error == 4 && g_fileNotWritten; }

void pdf_set_haru_error(uint32_t error, uint32_t detail, void* userData) {
    if (error == kFontForbidsEmbedding) {
        g_error = 7;
        return;
    }
    for (const uint32_t e : kFontErrors) {
        if (e == error) {
            g_error = 6;
            return;
        }
    }
    g_error = 1;
}

// ---- Lines and tokens ----

bool pdf_next_line(const std::string& text, size_t& position, std::string& line) {
    if (position == kPdfTextEnd || position >= text.size()) {
        return false;
    }
    const size_t cr = text.find('\r', position);
    if (cr == std::string::npos) {
        line.assign(text, position, std::string::npos);
        position = kPdfTextEnd;
    } else {
        line.assign(text, position, cr - position);
        position = cr + 1;
    }
    return true;
}

void pdf_split_tokens(const std::string& line, std::vector<std::string>& tokens) {
    tokens.clear();
    size_t start = 0;
    for (;;) {
        const size_t blank = line.find(' ', start);
        if (blank == std::string::npos) {
            if (start < line.size() || tokens.empty()) {
                tokens.emplace_back(line, start);
            }
            return;
        }
        tokens.emplace_back(line, start, blank - start);
        start = blank + 1;
    }
}

// ---- Converter ----

cpdf_converter::cpdf_converter(std::string full, std::string body) : full_(std::move(full)), body_(std::move(body)) {
    g_error = 0;
    g_fileNotWritten = false;
}

cpdf_converter::~cpdf_converter() = default;

bool cpdf_converter::Ok() const { return g_error == 0; }

bool cpdf_converter::ConvertEps(const std::string& path) {
    if (!FindPdfFontsFolder() || !FindSystemFontsFolder()) {
        return false;
    }
    std::unique_ptr<cpdf_page> page = pdf_new_library_page();
    if (page == nullptr || !Ok()) {
        return false;
    }
    return Convert(*page, path);
}

bool cpdf_converter::Convert(cpdf_page& page, const std::string& path) {
    fonts_.clear();
    std::string pdf;
    if (Ok() && Interpret(page) && Ok()) {
        if (!page.SaveToBytes(pdf) && Ok()) {
            pdf_set_error(1);
        }
    }
    fonts_.clear();
    if (!Ok() || !AppendEquationData(pdf)) {
        return false;
    }
    if (!WriteFileReplacing(path, pdf)) {
        pdf_set_error(4);
        g_fileNotWritten = true;
        return false;
    }
    return true;
}

bool cpdf_converter::AppendEquationData(std::string& pdf) {
    const size_t begin = full_.find("%%QXFDataBegin");
    const size_t end = begin == std::string::npos ? std::string::npos : full_.find("%%QXFDataEnd", begin);
    if (end == std::string::npos) {
        pdf_set_error(2);
        return false;
    }
    pdf.append(full_, begin, end + std::strlen("%%QXFDataEnd") - begin);
    return true;
}

// ---- Passes ----

bool cpdf_converter::Interpret(cpdf_page& page) {
    page_ = &page;
    H_ = page.GetHeight();
    W_ = page.GetWidth();
    scaled_ = false;
    font_ = nullptr;
    fontName_.clear();
    fontFile_.clear();
    fallbackFaces_.clear();
    faceMaps_.clear();
    fallbackFiles_.clear();
    saved_ = 0;
    haveDimensions_ = haveBox_ = false;
    if (!PassOne()) {
        return false;
    }
    SetUpPage();
    if (!Ok()) {
        return false;
    }
    const bool ok = PassTwo();
    // Body gsave lines left open are closed, so that the page's content stays balanced.
    while (ok && saved_ > 0) {
        page.GRestore();
        --saved_;
    }
    return ok && Ok();
}

bool cpdf_converter::PassOne() {
    size_t at = 0;
    std::string line;
    std::vector<std::string> t;
    bool fontList = false;
    while (pdf_next_line(full_, at, line)) {
        pdf_split_tokens(line, t);
        const std::string& first = t.front();
        if (first.compare(0, 2, "%%") != 0) {
            continue;
        }
        if (first == "%%EndComments") {
            break;
        }
        auto joined = [&t] {
            std::string v;
            for (size_t i = 1; i < t.size(); ++i) {
                if (i > 1) {
                    v += ' ';
                }
                v += t[i];
            }
            return v;
        };
        if (first == "%%Creator:") {
            page_->SetInfo(pdf_info::kCreator, joined());
        } else if (first == "%%Title:") {
            page_->SetInfo(pdf_info::kTitle, joined());
        } else if (first == "%%CreationDate:") {
            const LocalTime now = GetClock().Now();
            page_->SetCreationDate(now.year, now.month, now.day);
        } else if (first == "%%DocumentFonts:") {
            fontList = true;
            if (!AddDocumentFont(t)) {
                return false;
            }
        } else if (first == "%%+") {
            if (fontList && !AddDocumentFont(t)) {
                return false;
            }
        } else if (first == "%%Dimensions:") {
            fontList = false;
            if (!SetPageSize(t)) {
                return false;
            }
        } else if (first == "%%QXPageBox:") {
            fontList = false;
            if (!SetPageBox(t)) {
                return false;
            }
        } else {
            fontList = false;
        }
        if (!Ok()) {
            return false;
        }
    }
    return Ok();
}

bool cpdf_converter::SetPageSize(const std::vector<std::string>& t) {
    if (!Count(t, 3)) {
        return false;
    }
    float v[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const std::string& token = t[static_cast<size_t>(i) + 1];
        const size_t in = token.size() < 3 ? std::string::npos : token.find("in", 2);
        if (in == std::string::npos) {
            pdf_set_error(2);
            return false;
        }
        const double inches = ReadNumber(token.substr(2, in - 2));
        if (!std::isfinite(inches) || std::fabs(inches) > 1e5) {
            pdf_set_error(2);
            return false;
        }
        v[i] = static_cast<float>(inches * 72.0);
    }
    dimH_ = v[0];
    dimW_ = v[1];
    haveDimensions_ = true;
    return true;
}

bool cpdf_converter::SetPageBox(const std::vector<std::string>& t) {
    if (!Count(t, 5)) {
        return false;
    }
    float b[4];
    for (int i = 0; i < 4; ++i) {
        bool whole = false;
        const double v = ReadNumber(t[static_cast<size_t>(i) + 1], &whole);
        if (!whole || !std::isfinite(v) || std::fabs(v) > 1e7) {
            pdf_set_error(2);
            return false;
        }
        b[i] = static_cast<float>(v);
    }
    if (!(b[2] > b[0]) || !(b[3] > b[1])) {
        pdf_set_error(2);
        return false;
    }
    boxL_ = b[0];
    boxT_ = b[1];
    boxR_ = b[2];
    boxB_ = b[3];
    haveBox_ = true;
    return true;
}

// The page: the page box itself when the header has one, so that the PDF has the EPS's bounding box and pad, as
// every picture of the equation has; else the root box of "%%Dimensions:" with a one-point margin; without either
// the library's page stays.
void cpdf_converter::SetUpPage() {
    if (haveBox_) {
        H_ = boxB_;
        W_ = boxR_ - boxL_;
        page_->SetHeight(boxB_ - boxT_);
        page_->SetWidth(W_);
        page_->Concat(1, 0, 0, 1, -boxL_, 0);
    } else if (haveDimensions_) {
        H_ = dimH_;
        W_ = dimW_;
        page_->SetHeight(H_ + 2);
        page_->SetWidth(W_ + 2);
        page_->Concat(1, 0, 0, 1, 1, 1);
    }
}

bool cpdf_converter::PassTwo() {
    position_ = 0;
    std::string line;
    std::vector<std::string> t;
    while (pdf_next_line(body_, position_, line)) {
        pdf_split_tokens(line, t);
        const std::string& last = t.back();
        const std::string& first = t.front();
        bool ok = true;
        if (last == "BUZ0ellipse") {
            ok = DoEllipse(t);
        } else if (last == "BUZ0sh") {
            ok = DoShow(t);
        } else if (last == "BUZ0bsh") {
            // neither impression is drawn
        } else if (last == "BUZ0sf") {
            ok = DoSetFont(t);
        } else if (last == "BUZ0vsf") {
            ok = DoSetScaledFont(t);
        } else if (last == "BUZ0line") {
            ok = DoLine(t);
        } else if (last == "BUZ0sqr") {
            ok = DoSqr(t);
        } else if (last == "BUZ0angle") {
            ok = DoAngle(t);
        } else if (last == "BUZ0slash") {
            ok = DoSlash(t);
        } else if (last == "BUZ0gsh") {
            ok = DoGlyphShow(t);
        } else if (last == "BUZ0rsqr") {
            ok = DoRsqr(t);
        } else if (last == "BUZ0oval") {
            ok = DoOval(t);
        } else if (last == "BUZ0rrect" || last == "BUZ0rRrect") {
            ok = DoRrect(t);
        } else if (last == "BUZ0circle") {
            ok = DoCircle(t);
        } else if (last == "newpath") {
            ok = DoPath();
        } else if (last == "setgray") {
            ok = DoSetGray(t);
        } else if (last == "BUZ0osh") {
            ok = DoOutlineShow(t);
        } else if (first == "gsave") {
            ok = DoGSave();
        } else if (first == "grestore") {
            ok = DoGRestore();
        } else if (first == "newpath" || last == "rectstroke" || last == "BUZ0ovalfill" || last == "BUZ0rrectfill" ||
                   last == "BUZ0rRrectfill") {
            ok = DoOperators(t);
        }
        if (!ok || !Ok()) {
            return false;
        }
    }
    return true;
}

// ---- Operations ----

bool cpdf_converter::DoGSave() {
    page_->GSave();
    ++saved_;
    return Ok();
}

bool cpdf_converter::DoGRestore() {
    if (saved_ > 0) {
        page_->GRestore();
        --saved_;
    }
    return Ok();
}

bool cpdf_converter::DoEllipse(const std::vector<std::string>& t) {
    float v[5];
    if (!Count(t, 6) || !Numbers(t, 0, 5, v)) {
        return false;
    }
    page_->SetLineWidth(v[4]);
    page_->GSave();
    page_->Concat(1, 0, 0, 1, v[2], H_ - v[3]);
    page_->Ellipse(0, 0, v[0], v[1]);
    page_->Stroke();
    page_->GRestore();
    return Ok();
}

bool cpdf_converter::DoLine(const std::vector<std::string>& t) {
    float v[4];
    if (!Count(t, 5) || !Numbers(t, 0, 4, v)) {
        return false;
    }
    page_->SetLineWidth(0);
    page_->MoveTo(v[0], H_ - v[1]);
    page_->LineTo(v[2], H_ - v[1]);
    page_->LineTo(v[2], H_ - v[3]);
    page_->LineTo(v[0], H_ - v[3]);
    page_->LineTo(v[0], H_ - v[1]);
    page_->ClosePathFillStroke();
    return Ok();
}

bool cpdf_converter::DoAngle(const std::vector<std::string>& t) {
    float v[7];
    if (!Count(t, 8) || !Numbers(t, 0, 7, v)) {
        return false;
    }
    page_->SetLineWidth(v[6]);
    page_->MoveTo(v[0], H_ - v[1]);
    page_->LineTo(v[2], H_ - v[3]);
    page_->LineTo(v[4], H_ - v[5]);
    page_->Stroke();
    return Ok();
}

bool cpdf_converter::DoSlash(const std::vector<std::string>& t) {
    float v[5];
    if (!Count(t, 6) || !Numbers(t, 0, 5, v)) {
        return false;
    }
    page_->SetLineWidth(v[4]);
    page_->MoveTo(v[0], H_ - v[1]);
    page_->LineTo(v[2], H_ - v[3]);
    page_->Stroke();
    return Ok();
}

bool cpdf_converter::DoCircle(const std::vector<std::string>& t) {
    float v[4];
    if (!Count(t, 5) || !Numbers(t, 0, 4, v)) {
        return false;
    }
    page_->SetLineWidth(v[0]);
    page_->Circle(v[1], H_ - v[2], v[3]);
    page_->Stroke();
    return Ok();
}

bool cpdf_converter::DoOval(const std::vector<std::string>& t) {
    float v[7];
    if (!Count(t, 8) || !Numbers(t, 0, 7, v)) {
        return false;
    }
    path_steps path;
    AppendEllipseArc(path, H_, v[1], v[2], v[3], v[4], v[5], v[6]);
    page_->SetLineWidth(v[0]);
    EmitPath(*page_, path);
    page_->Stroke();
    return Ok();
}

// "lwidth xt yt w h rw rh  BUZ0rrect": the writer puts an empty token before the name. Convex corners for
// BUZ0rrect, concave ones for BUZ0rRrect.
bool cpdf_converter::DoRrect(const std::vector<std::string>& t) {
    float v[7];
    if (t.size() < 8 || !Numbers(t, 0, 7, v)) {
        if (Ok()) {
            pdf_set_error(2);
        }
        return false;
    }
    path_steps path;
    AppendRoundRect(path, H_, v[1], v[2], v[3], v[4], v[5], v[6], t.back() == "BUZ0rRrect");
    page_->SetLineWidth(v[0]);
    EmitPath(*page_, path);
    page_->Stroke();
    return Ok();
}

bool cpdf_converter::DoSetGray(const std::vector<std::string>& t) {
    float g = 0;
    if (!Count(t, 2) || !Numbers(t, 0, 1, &g)) {
        return false;
    }
    page_->SetGrayFill(g);
    page_->SetGrayStroke(g);
    return Ok();
}

namespace {

// The radical's operands: box width and height, pfull, box left and bottom, line and tail thickness, rate1 to
// rate5, tail-end thickness.
struct Radical {
    float bw, bh, full, left, bottom, line, tail, r1, r2, r3, r4, r5, tailEnd;
};

}  // namespace

bool cpdf_converter::DoSqr(const std::vector<std::string>& t) {
    float v[13];
    if (!Count(t, 14) || !Numbers(t, 0, 13, v)) {
        return false;
    }
    const Radical r{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]};
    if (!(r.full > 0)) {
        pdf_set_error(2);
        return false;
    }
    // The local frame: one unit is pfull points, v grows upwards from the sign's bottom.
    const float W = r.bw / r.full;
    const float Hb = r.bh / r.full;
    const float tl = r.line / r.full;
    const float t3 = r.tailEnd / r.full;
    const float V = r.r1 == 0 ? 0.0f : Hb * r.r5 * r.r3 / r.r1;
    const float F = r.full;
    auto move = [&](float u, float w) { page_->MoveTo(u * F, w * F); };
    auto line = [&](float u, float w) { page_->LineTo(u * F, w * F); };
    const float p0[2] = {t3, Hb * r.r4};
    const float p1[2] = {t3 + r.r1, Hb * r.r4 + Hb * r.r5};
    const float p2[2] = {r.r3 + t3, 0};
    const float p3[2] = {r.r2 + t3, Hb - tl};
    const float p4[2] = {W, Hb - tl};
    page_->GSave();
    page_->Concat(1, 0, 0, 1, r.left, H_ - r.bottom);
    page_->SetLineWidth(0);
    move(p0[0], p0[1]);
    line(p1[0], p1[1]);
    line(p2[0], p2[1]);
    line(p3[0], p3[1]);
    line(p4[0], p4[1]);
    line(W, Hb);
    line(r.r3, Hb);
    line(r.r3, Hb * r.r4 + V);
    line(0, Hb * r.r4);
    page_->Clip();
    page_->EndPath();
    page_->SetLineWidth(0);
    move(t3, 0);
    line(t3, Hb * r.r4);
    line(0, Hb * r.r4 + t3);
    line(0, Hb);
    line(W, Hb);
    line(W, 0);
    page_->Clip();
    page_->EndPath();
    page_->SetLineWidth(2 * r.tail);
    move(p0[0], p0[1]);
    line(p1[0], p1[1]);
    line(p2[0], p2[1]);
    page_->Stroke();
    page_->SetLineWidth(2 * r.line);
    move(p2[0], p2[1]);
    line(p3[0], p3[1]);
    line(p4[0], p4[1]);
    page_->Stroke();
    page_->GRestore();
    return Ok();
}

bool cpdf_converter::DoRsqr(const std::vector<std::string>& t) {
    float v[13];
    if (!Count(t, 14) || !Numbers(t, 0, 13, v)) {
        return false;
    }
    const Radical r{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]};
    // No tail and no clip.
    page_->GSave();
    page_->Concat(1, 0, 0, 1, r.left, H_ - r.bottom);
    page_->SetLineWidth(r.line);
    page_->MoveTo(0, r.bh - r.line);
    page_->LineTo(r.bw - (r.r2 + r.r1) * r.full + r.tailEnd, r.bh - r.line);
    page_->LineTo(r.bw - r.r1 * r.full, 0);
    page_->Stroke();
    page_->GRestore();
    return Ok();
}

// ---- Fonts and text ----

bool cpdf_converter::SelectFont(const std::vector<std::string>& t, pdf_font& font, std::string& pdfName) {
    const std::string& token = t[t.size() - 2];
    if (token.size() < 2) {
        pdf_set_error(2);
        return false;
    }
    const std::string name = token.substr(1);
    pdfName = FindPdfFont(name);
    if (pdfName.empty()) {
        // A font the header did not list loads on first use; a file the library refuses ends the conversion
        // with the library's number.
        if (!LoadFont(name) && !Ok()) {
            return false;
        }
        pdfName = FindPdfFont(name);
    }
    font = page_->GetFont(pdfName, nullptr);
    return Ok();
}

bool cpdf_converter::DoSetFont(const std::vector<std::string>& t) {
    float size = 0;
    if (!Count(t, 3) || !Numbers(t, 0, 1, &size)) {
        return false;
    }
    pdf_font font = nullptr;
    std::string name;
    if (!SelectFont(t, font, name)) {
        return false;
    }
    page_->SetFontAndSize(font, size);
    page_->SetHorizontalScalling(100);
    if (!Ok()) {
        return false;
    }
    scaled_ = false;
    font_ = font;
    fontName_ = name;
    fontFile_ = FindPdfFontFile(t[t.size() - 2].substr(1));
    fontSize_ = size;
    return true;
}

bool cpdf_converter::DoSetScaledFont(const std::vector<std::string>& t) {
    float v[3];
    if (!Count(t, 5) || !Numbers(t, 0, 3, v)) {
        return false;
    }
    if (!(v[1] > 0) || !(v[2] > 0)) {
        pdf_set_error(2);
        return false;
    }
    pdf_font font = nullptr;
    std::string name;
    if (!SelectFont(t, font, name)) {
        return false;
    }
    const float size = v[0] * v[2] / 1000.0f;
    page_->SetFontAndSize(font, size);
    if (!Ok()) {
        return false;
    }
    scaled_ = true;
    xscale_ = v[1];
    yscale_ = v[2];
    font_ = font;
    fontName_ = name;
    fontFile_ = FindPdfFontFile(t[t.size() - 2].substr(1));
    fontSize_ = size;
    return true;
}

bool cpdf_converter::ShowRuns(const std::vector<run>& runs, float x, float y) {
    if (runs.empty()) {
        return Ok();
    }
    if (scaled_) {
        page_->GSave();
        page_->Concat(static_cast<float>(xscale_ / yscale_), 0, 0, 1, 0, 0);
        x = static_cast<float>(x * yscale_ / xscale_);
    }
    page_->BeginText();
    pdf_font current = font_;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].font != current) {
            page_->SetFontAndSize(runs[i].font, fontSize_);
            current = runs[i].font;
        }
        if (i == 0) {
            page_->TextOut(x, H_ - y, runs[i].bytes);
        } else {
            page_->ShowText(runs[i].bytes);
        }
    }
    page_->EndText();
    if (scaled_) {
        page_->GRestore();
    } else if (current != font_) {
        page_->SetFontAndSize(font_, fontSize_);
    }
    return Ok();
}

bool cpdf_converter::DoShow(const std::vector<std::string>& t) {
    float xy[2];
    if (!Count(t, 4) || !Numbers(t, 1, 2, xy)) {
        return false;
    }
    const std::string& s = t[0];
    if (s.size() < 2 || s.front() != '(' || s.back() != ')') {
        pdf_set_error(2);
        return false;
    }
    const std::string bytes = DecodeString(s.substr(1, s.size() - 2));
    if (bytes.empty()) {
        return Ok();
    }
    return ShowRuns({run{font_, bytes}}, xy[0], xy[1]);
}

// "[/name/name ...] x y BUZ0gsh": the names of the EPS writer's tables. A name of a printable ASCII code shows its
// byte in the face under the Mac OS Roman encoding (the same as ASCII there, apostrophe and grave included). Every
// other name stands for its character (the Mac OS Roman character of its row, as the EPS writer chose the name, or
// the Unicode row's character), shown by its code in a font of the UTF-8 form: of the current face when the face
// maps it, else of an installed face that does, so that the glyph is the one the face's character map gives, as on
// the screen, and not the one a reader finds for the name (PDF's Mac Roman encoding puts "currency" where Mac OS
// Roman has the euro, and a face may give a glyph name such as "Omega" to another character).
bool cpdf_converter::DoGlyphShow(const std::vector<std::string>& t) {
    float xy[2];
    if (!Count(t, 4) || !Numbers(t, 1, 2, xy)) {
        return false;
    }
    const std::string& s = t[0];
    if (s.size() < 3 || s.compare(0, 2, "[/") != 0 || s.back() != ']') {
        pdf_set_error(2);
        return false;
    }
    const std::string names = s.substr(2, s.size() - 3);
    std::vector<run> runs;
    pdf_font mac = nullptr;
    const auto add = [&runs](pdf_font font, const std::string& bytes) {
        if (!runs.empty() && runs.back().font == font) {
            runs.back().bytes += bytes;
        } else {
            runs.push_back(run{font, bytes});
        }
    };
    size_t start = 0;
    for (;;) {
        const size_t slash = names.find('/', start);
        const std::string name = names.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // The rows of the control codes are searched last, so that a name they share with a printable row
        // ("space") shows the printable code.
        const epsf_glyph_name_t* macRows = epsf_mac_glyph_names();
        int32_t row = -1;
        for (int32_t k = 0; k < 256 && row < 0; ++k) {
            const int32_t i = (k + 32) % 256;
            if (name == macRows[i].name) {
                row = i;
            }
        }
        char32_t character = 0;
        if (row >= 0) {
            if (macRows[row].code == 0) {
                pdf_set_error(2);
                return false;
            }
            const auto code = static_cast<uint8_t>(macRows[row].code & 0xFF);
            if (code < 0x80) {
                if (mac == nullptr) {
                    mac = page_->GetFont(fontName_, "MacRomanEncoding");
                }
                if (!Ok()) {
                    return false;
                }
                add(mac, std::string(1, static_cast<char>(code)));
            } else {
                character = MacRomanToUnicode(code);
            }
        } else {
            const epsf_glyph_name_t* uniRows = epsf_unicode_glyph_names();
            for (uint32_t i = 0; i < kEpsfUnicodeGlyphNameRows; ++i) {
                if (name == uniRows[i].name && uniRows[i].code != 0) {
                    character = uniRows[i].code;
                    break;
                }
            }
        }
        if (character != 0) {
            pdf_font font = fontSize_ > 0 ? UnicodeFontFor(std::u32string(1, character)) : nullptr;
            if (font == nullptr && Ok()) {
                // No face has it: the current face's notdef glyph, which still reads as the character.
                font = page_->GetFont(fontName_, "UTF-8");
            }
            if (!Ok()) {
                return false;
            }
            std::string bytes;
            AppendUtf8(character, bytes);
            add(font, bytes);
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return ShowRuns(runs, xy[0], xy[1]);
}

namespace {

// The characters of a hex string of UTF-16 units, high byte first ("<0101D835DC00>"); false for anything else,
// an unpaired surrogate among them.
bool ReadUtf16Hex(const std::string& token, std::u32string& out) {
    out.clear();
    if (token.size() < 6 || token.front() != '<' || token.back() != '>' || (token.size() - 2) % 4 != 0) {
        return false;
    }
    char32_t high = 0;
    for (size_t i = 1; i + 1 < token.size(); i += 4) {
        char32_t unit = 0;
        for (size_t k = 0; k < 4; ++k) {
            const auto c = static_cast<unsigned char>(token[i + k]);
            if (std::isxdigit(c) == 0) {
                return false;
            }
            const int32_t d = HexDigitValue(c);
            unit = unit << 4 | static_cast<char32_t>(d);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (high != 0) {
                return false;
            }
            high = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (high == 0) {
                return false;
            }
            out += static_cast<char32_t>(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
            high = 0;
        } else {
            if (high != 0 || unit == 0) {
                return false;
            }
            out += unit;
        }
    }
    return high == 0 && !out.empty();
}

}  // namespace

// "<code points> x y { outline } BUZ0osh": the characters as text of a face that has them all (the current face,
// else an installed TrueType face, as the screen falls back), so that they can be searched and copied; else the
// outline, filled, in a span that gives readers the characters. The library's TrueType fonts reach no code point
// beyond U+FFFF: those are drawn as outlines.
bool cpdf_converter::DoOutlineShow(const std::vector<std::string>& t) {
    std::u32string characters;
    float xy[2];
    if (t.size() < 6 || t[3] != "{" || t[t.size() - 2] != "}" || !ReadUtf16Hex(t[0], characters)) {
        pdf_set_error(2);
        return false;
    }
    if (!Numbers(t, 1, 2, xy)) {
        return false;
    }
    // The outline, relative to the origin, with PostScript's path operators.
    path_steps outline;
    std::vector<float> operands;
    bool current = false;
    for (size_t i = 4; i + 2 < t.size(); ++i) {
        const std::string& token = t[i];
        bool whole = false;
        const double v = ReadNumber(token, &whole);
        if (whole) {
            if (!std::isfinite(v) || std::fabs(v) > 1e7 || operands.size() >= 6) {
                pdf_set_error(2);
                return false;
            }
            operands.push_back(static_cast<float>(v));
            continue;
        }
        const size_t need = token == "moveto" || token == "lineto" ? 2 : token == "curveto" ? 6 : 0;
        if ((need == 0 && token != "closepath") || operands.size() != need || (need != 0 && token != "moveto" && !current)) {
            pdf_set_error(2);
            return false;
        }
        float p[6];
        for (size_t k = 0; k < need; k += 2) {
            p[k] = xy[0] + operands[k];
            p[k + 1] = H_ - (xy[1] + operands[k + 1]);
        }
        if (token == "moveto") {
            PushStep(outline, PathOp::kMove, p[0], p[1]);
        } else if (token == "lineto") {
            PushStep(outline, PathOp::kLine, p[0], p[1]);
        } else if (token == "curveto") {
            PushStep(outline, PathOp::kCurve, p[0], p[1], p[2], p[3], p[4], p[5]);
        } else if (current) {
            PushStep(outline, PathOp::kClose);
        }
        current = true;
        operands.clear();
    }
    if (!operands.empty()) {
        pdf_set_error(2);
        return false;
    }
    bool basic = fontSize_ > 0;
    for (const char32_t c : characters) {
        basic = basic && c <= 0xFFFF;
    }
    if (const pdf_font font = basic ? UnicodeFontFor(characters) : nullptr; font != nullptr) {
        std::string text;
        for (const char32_t c : characters) {
            AppendUtf8(c, text);
        }
        return ShowRuns({run{font, text}}, xy[0], xy[1]);
    }
    if (!Ok() || outline.empty()) {
        return Ok();
    }
    // The outline in a span whose text is the characters, with one blank shown without ink inside it: readers
    // replace the span's shown text by the characters.
    std::string hex;
    for (size_t i = 1; i + 1 < t[0].size(); ++i) {
        hex += static_cast<char>(std::toupper(static_cast<unsigned char>(t[0][i])));
    }
    page_->BeginActualText(hex);
    if (font_ != nullptr && fontSize_ > 0) {
        page_->GSave();
        page_->BeginText();
        page_->SetInvisibleText(true);
        page_->TextOut(xy[0], H_ - xy[1], " ");
        page_->EndText();
        page_->GRestore();
    }
    EmitPath(*page_, outline);
    page_->Fill();
    page_->EndActualText();
    return Ok();
}

// ---- Paths ----

bool cpdf_converter::DoPath() {
    page_->SetLineWidth(0);
    std::string line;
    std::vector<std::string> t;
    bool open = false;
    while (pdf_next_line(body_, position_, line)) {
        pdf_split_tokens(line, t);
        if (t.size() == 3 && (t[2] == "moveto" || t[2] == "lineto")) {
            float v[2];
            if (!Numbers(t, 0, 2, v)) {
                return false;
            }
            if (t[2] == "moveto") {
                page_->MoveTo(v[0], H_ - v[1]);
            } else if (open) {
                page_->LineTo(v[0], H_ - v[1]);
            } else {
                pdf_set_error(2);  // a line without a start
                return false;
            }
            open = true;
        } else if (t.size() == 2 && t[0] == "closepath" && t[1] == "fill") {
            if (open) {
                page_->ClosePathFillStroke();
            }
            return Ok();
        }
    }
    // The body ended inside the path: nothing of it is painted.
    if (open) {
        page_->EndPath();
    }
    return Ok();
}

// Operands and operators over this and the following lines up to the painting operator: newpath, setlinewidth,
// moveto, lineto, arc (a full circle), closepath, stroke, fill and rectstroke, and the fill procedures of ovals
// and rounded rectangles with their arcs. The path is gathered first and drawn with its line width when it is
// painted.
bool cpdf_converter::DoOperators(const std::vector<std::string>& first) {
    std::vector<double> stack;
    path_steps path;
    float width = 0;
    bool started = false;  // a current point exists
    auto pop = [&](size_t n, float* out) {
        if (stack.size() < n) {
            pdf_set_error(2);
            return false;
        }
        for (size_t i = 0; i < n; ++i) {
            const double v = stack[stack.size() - n + i];
            if (!std::isfinite(v) || std::fabs(v) > 1e7) {
                pdf_set_error(2);
                return false;
            }
            out[i] = static_cast<float>(v);
        }
        stack.resize(stack.size() - n);
        return true;
    };
    auto paint = [&](bool fill) {
        if (!stack.empty()) {
            pdf_set_error(2);
            return false;
        }
        if (path.empty()) {
            return Ok();
        }
        page_->SetLineWidth(width);
        EmitPath(*page_, path);
        if (fill) {
            page_->Fill();
        } else {
            page_->Stroke();
        }
        return Ok();
    };
    std::vector<std::string> tokens = first;
    std::string line;
    for (;;) {
        for (const std::string& token : tokens) {
            if (token.empty()) {
                continue;
            }
            bool whole = false;
            const double number = ReadNumber(token, &whole);
            if (whole) {
                stack.push_back(number);
                continue;
            }
            float v[6];
            if (token == "newpath") {
                path.clear();
                started = false;
            } else if (token == "setlinewidth") {
                if (!pop(1, v)) {
                    return false;
                }
                width = v[0];
            } else if (token == "moveto" || token == "lineto") {
                if (!pop(2, v)) {
                    return false;
                }
                if (token == "lineto" && !started) {
                    pdf_set_error(2);
                    return false;
                }
                PushStep(path, token == "moveto" ? PathOp::kMove : PathOp::kLine, v[0], H_ - v[1]);
                started = true;
            } else if (token == "arc") {
                if (!pop(5, v)) {
                    return false;
                }
                if (std::fabs(std::fabs(v[4] - v[3]) - 360.0f) > 0.001f) {
                    pdf_set_error(2);  // only full circles are written
                    return false;
                }
                PushStep(path, PathOp::kCircle, v[0], H_ - v[1], v[2]);
                started = true;
            } else if (token == "closepath") {
                if (started) {
                    PushStep(path, PathOp::kClose);
                }
            } else if (token == "stroke" || token == "fill") {
                return paint(token == "fill");
            } else if (token == "rectstroke") {
                if (!pop(4, v)) {
                    return false;
                }
                PushStep(path, PathOp::kRect, v[0], H_ - v[1], v[2], -v[3]);
                return paint(false);
            } else if (token == "BUZ0ovalfill") {
                if (!pop(6, v)) {
                    return false;
                }
                path_steps oval;
                AppendEllipseArc(oval, H_, v[0], v[1], v[2], v[3], v[4], v[5]);
                PushStep(oval, PathOp::kClose);
                path.insert(path.end(), oval.begin(), oval.end());
                return paint(true);
            } else if (token == "BUZ0rrectfill" || token == "BUZ0rRrectfill") {
                if (!pop(6, v)) {
                    return false;
                }
                path_steps frame;
                AppendRoundRect(frame, H_, v[0], v[1], v[2], v[3], v[4], v[5], token == "BUZ0rRrectfill");
                path.insert(path.end(), frame.begin(), frame.end());
                return paint(true);
            } else {
                pdf_set_error(2);
                return false;
            }
        }
        if (!pdf_next_line(body_, position_, line)) {
            return Ok();  // the body ended before the path was painted: nothing is drawn
        }
        pdf_split_tokens(line, tokens);
    }
}

// ---- Saving an equation ----

const char* const kPdfEpsFailedText =
    "Saving PDF file failed because Postscript or EPS of this equation could not be generated.";

bool pdf_save_equation(ceqn* equation, const std::string& path, std::string& failure) {
    failure.clear();
    const uint32_t mode = epsf_GetColorMode();
    epsf_SetColorMode(1);
    mystring full;
    mystring body;
    // The converter embeds the faces' files itself: the text names them only.
    const bool written = epsf_write_equation(equation, full, body, false);
    epsf_SetColorMode(mode);
    if (!written) {
        failure = kPdfEpsFailedText;
        return false;
    }
    cpdf_converter converter(std::string(full.c_str(), full.GetLength()), std::string(body.c_str(), body.GetLength()));
    full.Empty();
    body.Empty();
    if (converter.ConvertEps(path)) {
        return true;
    }
    failure = pdf_save_failure_text();
    return false;
}

std::string pdf_save_failure_text() {
    char text[512];
    std::snprintf(text, sizeof text, "%s : Error No.= %d \n\n (%s) \n", "Saving PDF file failed", pdf_error_number(),
                  pdf_failure_reason().c_str());
    return text;
}
