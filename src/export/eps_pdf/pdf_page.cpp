/*
 * Carries the converter's drawing calls to one of two ends. LibraryPage passes them to libharu,
 * which builds a one-page document in memory until SaveToBytes copies it out; cpdf_recording_page
 * turns them into lines of text. Fonts take two steps in both: LoadTrueTypeFont gives a name, and
 * GetFont turns that name into the handle SetFontAndSize needs. On the library side GetFont also
 * attaches the ToUnicode map that lets the page's text be copied. Errors of both ends reach the
 * converter through pdf_set_haru_error, so callers check its error number besides the returned
 * values.
 */
#include "export/eps_pdf/pdf_page.h"

#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "export/eps_pdf/pdf_converter.h"
#include "export/eps_pdf/pdf_haru_internals.h"
#include "foundation/c_locale.h"
#include "platform/fonts/program_fonts.h"

namespace {

// libharu calls this when one of its functions fails. It returns normally, so the failing call
// still hands its null or status back to the caller.
void HaruErrorHandler(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
    pdf_set_haru_error(static_cast<uint32_t>(error), static_cast<uint32_t>(detail), data);
}

// Owns the library document. The page and the fonts belong to that document, so their handles end
// with this object.
class LibraryPage : public cpdf_page {
public:
    explicit LibraryPage(HPDF_Doc doc) : doc_(doc) {
        // The UTF-8 encoder serves glyph names beyond the 8-bit tables.
        HPDF_UseUTFEncodings(doc_);
        // The page takes the library's default size until SetHeight and SetWidth change it.
        page_ = HPDF_AddPage(doc_);
    }
    ~LibraryPage() override { HPDF_Free(doc_); }
    // A copy would free the same document twice.
    LibraryPage(const LibraryPage&) = delete;
    LibraryPage& operator=(const LibraryPage&) = delete;

    const char* LoadTrueTypeFont(const std::string& path) override {
        // HPDF_TRUE embeds the font. The returned name is a string of the document and must not be
        // freed.
        return HPDF_LoadTTFontFromFile(doc_, path.c_str(), HPDF_TRUE);
    }
    pdf_font GetFont(const std::string& name, const char* encoding) override {
        HPDF_Font font = HPDF_GetFont(doc_, name.c_str(), encoding);
        // The library returns the same handle for a repeated name and encoding, so the insertion
        // succeeds only the first time and the map is written once for each font.
        if (font != nullptr && mapped_.insert(font).second) {
            // The default encoding may mean one of the program's own faces, "UTF-8" has codes that
            // are characters already, and any other encoding keeps what the library wrote.
            if (encoding == nullptr) {
                AddProgramFaceToUnicode(font, name);
            } else if (std::strcmp(encoding, "UTF-8") == 0) {
                AddUnicodeToUnicode(font);
            }
        }
        return font;
    }
    // Clears the library's side only. The converter's number is separate, so callers pair this
    // with pdf_set_error(0).
    void ResetError() override { HPDF_ResetError(doc_); }
    void SetInfo(pdf_info which, const std::string& value) override {
        HPDF_SetInfoAttr(doc_, which == pdf_info::kCreator ? HPDF_INFO_CREATOR : HPDF_INFO_TITLE, value.c_str());
    }
    void SetCreationDate(int year, int month, int day) override {
        HPDF_Date date{};
        date.year = year;
        date.month = month;
        date.day = day;
        // The blank stands for no time-zone offset; the braces above have set the time of day to
        // zero.
        date.ind = ' ';
        HPDF_SetInfoDateAttr(doc_, HPDF_INFO_CREATION_DATE, date);
    }
    bool SaveToBytes(std::string& out) override {
        out.clear();
        // Writes the file into a memory stream inside the document, from which the loop below
        // copies it.
        if (HPDF_SaveToStream(doc_) != HPDF_OK) {
            return false;
        }
        const HPDF_UINT32 size = HPDF_GetStreamSize(doc_);
        out.resize(size);
        HPDF_UINT32 got = 0;
        while (got < size) {
            // `n` goes in as the room left and comes back as the bytes delivered.
            HPDF_UINT32 n = size - got;
            const HPDF_STATUS s = HPDF_ReadFromStream(doc_, reinterpret_cast<HPDF_BYTE*>(out.data() + got), &n);
            // Counted before the status is looked at, because a read that meets the end of the
            // stream can report that and still deliver bytes.
            got += n;
            if (s != HPDF_OK || n == 0) {
                break;
            }
        }
        // Cuts off the part that was never filled, so a short read leaves only real bytes in
        // `out`, along with the false result.
        out.resize(got);
        return got == size;
    }
    float GetHeight() override { return HPDF_Page_GetHeight(page_); }
    float GetWidth() override { return HPDF_Page_GetWidth(page_); }
    void SetHeight(float h) override { HPDF_Page_SetHeight(page_, h); }
    void SetWidth(float w) override { HPDF_Page_SetWidth(page_, w); }
    void Concat(float a, float b, float c, float d, float x, float y) override {
        HPDF_Page_Concat(page_, a, b, c, d, x, y);
    }
    void GSave() override { HPDF_Page_GSave(page_); }
    void GRestore() override { HPDF_Page_GRestore(page_); }
    void SetLineWidth(float w) override { HPDF_Page_SetLineWidth(page_, w); }
    void SetGrayFill(float g) override { HPDF_Page_SetGrayFill(page_, g); }
    void SetGrayStroke(float g) override { HPDF_Page_SetGrayStroke(page_, g); }
    void MoveTo(float x, float y) override { HPDF_Page_MoveTo(page_, x, y); }
    void LineTo(float x, float y) override { HPDF_Page_LineTo(page_, x, y); }
    void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) override {
        HPDF_Page_CurveTo(page_, x1, y1, x2, y2, x3, y3);
    }
    void Rectangle(float x, float y, float w, float h) override { HPDF_Page_Rectangle(page_, x, y, w, h); }
    void Circle(float x, float y, float r) override { HPDF_Page_Circle(page_, x, y, r); }
    void Ellipse(float x, float y, float xr, float yr) override { HPDF_Page_Ellipse(page_, x, y, xr, yr); }
    void ClosePath() override { HPDF_Page_ClosePath(page_); }
    void Stroke() override { HPDF_Page_Stroke(page_); }
    void Fill() override { HPDF_Page_Fill(page_); }
    void ClosePathFillStroke() override { HPDF_Page_ClosePathFillStroke(page_); }
    void Clip() override { HPDF_Page_Clip(page_); }
    void EndPath() override { HPDF_Page_EndPath(page_); }
    void SetFontAndSize(pdf_font font, float size) override {
        // pdf_font is a const pointer only to hide the library's type; the font object itself is
        // not const. The handle must come from this document's GetFont.
        HPDF_Page_SetFontAndSize(page_, static_cast<HPDF_Font>(const_cast<void*>(font)), size);
    }
    void SetHorizontalScalling(float percent) override { HPDF_Page_SetHorizontalScalling(page_, percent); }
    void BeginText() override { HPDF_Page_BeginText(page_); }
    void EndText() override { HPDF_Page_EndText(page_); }
    void TextOut(float x, float y, const std::string& bytes) override {
        // The library takes a C string, so the text would end at a zero byte.
        HPDF_Page_TextOut(page_, x, y, bytes.c_str());
    }
    void ShowText(const std::string& bytes) override { HPDF_Page_ShowText(page_, bytes.c_str()); }
    void SetInvisibleText(bool invisible) override {
        HPDF_Page_SetTextRenderingMode(page_, invisible ? HPDF_INVISIBLE : HPDF_FILL);
    }
    // The library has no call for marked content: the operators go straight into the page's content stream,
    // between the operators its calls write.
    void BeginActualText(const std::string& utf16Hex) override {
        // FEFF is the byte order mark that tells readers the string is UTF-16. With the digits
        // 0041 the line reads "/Span <</ActualText <FEFF0041>>> BDC"; of the three closing
        // brackets the first ends the hex string and the other two the dictionary.
        WriteContent("/Span <</ActualText <FEFF" + utf16Hex + ">>> BDC\n");
    }
    // Closes the innermost open span, so it must be called once for each BeginActualText.
    void EndActualText() override { WriteContent("EMC\n"); }

private:
    // The program's own faces carry their glyphs at codes whose encoding characters are mere carriers (the
    // summation sign at "/"): a ToUnicode map gives each used code the character it stands for, so that the
    // page's text copies and searches as the equation reads. Other faces keep their encoding's characters.
    void AddProgramFaceToUnicode(HPDF_Font font, const std::string& name) {
        std::vector<std::string> rows;
        // The longest row here, "<41> <D835DC65>", has 15 characters, so 32 bytes leave room.
        char unit[32];
        for (uint32_t code = 0; code < 256; ++code) {
            const char32_t c = ProgramFontCharacter(name, static_cast<uint8_t>(code));
            // Codes without a character get no row.
            if (c == 0) {
                continue;
            }
            if (c > 0xFFFF) {
                // UTF-16 splits such a character in two: U+1D465 less 0x10000 is 0xD465, whose
                // upper bits 0x35 give D835 and whose lower ten bits 0x065 give DC65.
                const char32_t v = c - 0x10000;
                std::snprintf(unit, sizeof unit, "<%02X> <%04X%04X>", code, static_cast<unsigned>(0xD800 + (v >> 10)),
                              static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
            } else if (const char32_t mark = ProgramFontMark(name, static_cast<uint8_t>(code)); mark != 0) {
                // A struck-through sign no character holds: its character and the combining stroke.
                std::snprintf(unit, sizeof unit, "<%02X> <%04X%04X>", code, static_cast<unsigned>(c),
                              static_cast<unsigned>(mark));
            } else {
                std::snprintf(unit, sizeof unit, "<%02X> <%04X>", code, static_cast<unsigned>(c));
            }
            rows.emplace_back(unit);
        }
        // A face for which ProgramFontCharacter knows no code yields no rows and so keeps the map
        // the library gave it.
        if (!rows.empty()) {
            // The code space is one byte wide, as the rows' codes are.
            pdf_haru_set_to_unicode(doc_, font, ToUnicodeCMap("<00> <FF>", "bfchar", rows));
        }
    }

    // A font of the UTF-8 form shows each character by its UTF-16 code (a two-byte code, the character itself):
    // its ToUnicode map is the identity over the codes below the surrogates and above them, one range for each
    // high byte (a range may not cross one).
    void AddUnicodeToUnicode(HPDF_Font font) {
        std::vector<std::string> ranges;
        char unit[32];
        for (uint32_t high = 0; high < 256; ++high) {
            // D8 to DF are the high bytes of surrogates, which are no characters by themselves.
            // The other 248 high bytes get one range each.
            if (high >= 0xD8 && high <= 0xDF) {
                continue;
            }
            // For the high byte 04 the row is "<0400> <04FF> <0400>": code 0416 stands for U+0416.
            std::snprintf(unit, sizeof unit, "<%02X00> <%02XFF> <%02X00>", high, high, high);
            ranges.emplace_back(unit);
        }
        // The code space must be two bytes wide here, or readers would split each code in half.
        pdf_haru_set_to_unicode(doc_, font, ToUnicodeCMap("<0000> <FFFF>", "bfrange", ranges));
    }

    // The text of a ToUnicode CMap over the code space with the rows of one kind ("bfchar" or "bfrange"), in
    // sections of at most 100 rows.
    static std::string ToUnicodeCMap(const char* codeSpace, const char* kind, const std::vector<std::string>& rows) {
        // Opens two dictionaries, the resource's and the map's own, which the two closing "end"
        // words take off again.
        std::string cmap =
            "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
            "1 begincodespacerange\n";
        cmap += codeSpace;
        cmap += "\nendcodespacerange\n";
        // The format allows no more than 100 rows in a section. The 248 ranges of a UTF-8 font
        // therefore make sections of 100, 100 and 48.
        for (size_t i = 0; i < rows.size(); i += 100) {
            const size_t n = std::min<size_t>(100, rows.size() - i);
            // The number before "begin" has to equal the rows that follow, so the last section
            // states its own smaller count.
            cmap += std::to_string(n) + " begin" + kind + "\n";
            for (size_t k = i; k < i + n; ++k) {
                cmap += rows[k];
                cmap += '\n';
            }
            cmap += std::string("end") + kind + "\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        return cmap;
    }

    // The text is written as it stands, so each caller ends its operator with a line break to keep
    // it apart from what the library writes next.
    void WriteContent(const std::string& text) { pdf_haru_write_content(page_, text); }

    HPDF_Doc doc_;
    HPDF_Page page_ = nullptr;
    // Fonts GetFont has already dealt with, including those that needed no map.
    std::set<HPDF_Font> mapped_;
};

// Always three decimals with a point, whatever the user's locale: 841.89 is written as 841.890.
// Recorded lines can thus be compared as text.
std::string Number(float v) { return FixedCLocale(static_cast<double>(v), 3); }

// Printable ASCII as it is, every other byte and the delimiters as an octal escape.
std::string Shown(const std::string& bytes) {
    std::string out = "(";
    for (const char ch : bytes) {
        // Without the unsigned type a byte above 7F would be negative and print as a long octal
        // number that does not fit the buffer. Byte E9 comes out as \351.
        const auto c = static_cast<unsigned char>(ch);
        // The escaped brackets and backslash keep the line unambiguous: the text a(b is recorded
        // as (a\050b).
        if (c >= 0x20 && c < 0x7F && c != '(' && c != ')' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            out += esc;
        }
    }
    return out + ")";
}

}  // namespace

std::unique_ptr<cpdf_page> pdf_new_library_page() {
    HPDF_Doc doc = HPDF_New(HaruErrorHandler, nullptr);
    if (doc == nullptr) {
        // The error handler may already have stored the library's own code, which is kept; 1 is
        // set only when nothing was reported.
        if (pdf_error_number() == 0) {
            pdf_set_error(1);
        }
        return nullptr;
    }
    // From here the page object owns the document and frees it.
    return std::make_unique<LibraryPage>(doc);
}

// ---- Recording ----

void cpdf_recording_page::Add(const char* name, std::initializer_list<float> numbers, const std::string& tail) {
    // A name with the numbers 1 and 2.5 becomes "MoveTo 1.000 2.500"; an empty tail adds no
    // trailing blank.
    std::string line = name;
    for (const float v : numbers) {
        line += ' ';
        line += Number(v);
    }
    if (!tail.empty()) {
        line += ' ';
        line += tail;
    }
    calls.push_back(std::move(line));
}

std::vector<std::string> cpdf_recording_page::From(const std::string& prefix) const {
    for (size_t i = 0; i < calls.size(); ++i) {
        // Compares only the start of a line, so "Show" finds the first ShowText. An empty prefix
        // matches the first call.
        if (calls[i].compare(0, prefix.size(), prefix) == 0) {
            return {calls.begin() + static_cast<std::ptrdiff_t>(i), calls.end()};
        }
    }
    // No match gives the whole list and not an empty one, so a caller cannot tell a missing prefix
    // from one that matched the first call.
    return calls;
}

const char* cpdf_recording_page::LoadTrueTypeFont(const std::string& path) {
    // Recorded before the refusal is looked up, so failed loads show in the lines too.
    Add("LoadTTFontFromFile", {}, path);
    if (const auto it = refused_.find(path); it != refused_.end()) {
        // Takes the same way as an error from the library's handler, so LoadFont sees the number
        // and the null together.
        pdf_set_haru_error(it->second, 0, nullptr);
        return nullptr;
    }
    // "/a/Foo-Bold.ttf" gives "Foo-Bold". Without a slash the search result plus one wraps to 0
    // and the whole path is taken; without a dot the name stays whole.
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.rfind('.'));
    // A set does not move its elements, so the pointer stays valid while this object lives, and
    // loading the same name again returns the same pointer.
    return names_.insert(name).first->c_str();
}

pdf_font cpdf_recording_page::GetFont(const std::string& name, const char* encoding) {
    // As with the library, a font must be loaded before it is asked for. Only this failure writes
    // a line; a successful GetFont leaves none.
    if (name.empty() || names_.count(name) == 0) {
        Add("GetFont", {}, name);
        pdf_set_haru_error(0x102F, 0, nullptr);
        return nullptr;
    }
    // The handle is readable text, such as "Foo-Bold/UTF-8", or the bare name for the default
    // encoding. It shares the set with the loaded names, which keeps it alive.
    const std::string handle = encoding == nullptr ? name : name + "/" + encoding;
    return names_.insert(handle).first->c_str();
}

// Only leaves a line: neither the refused paths nor the converter's error number change.
void cpdf_recording_page::ResetError() { Add("ResetError", {}); }
void cpdf_recording_page::SetInfo(pdf_info which, const std::string& value) {
    // The brackets make an empty value visible as "[]".
    Add(which == pdf_info::kCreator ? "SetInfoAttr Creator" : "SetInfoAttr Title", {}, "[" + value + "]");
}
void cpdf_recording_page::SetCreationDate(int year, int month, int day) {
    // Month and day are written without leading zeros.
    Add("SetInfoDateAttr", {}, std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
}
bool cpdf_recording_page::SaveToBytes(std::string& out) {
    Add("Save", {});
    out = "%PDF-1.3\n%%EOF\n";
    return true;
}
void cpdf_recording_page::SetHeight(float h) {
    // Kept besides the line, so that GetHeight returns what was set last, as the library's page
    // would.
    height = h;
    Add("SetHeight", {h});
}
void cpdf_recording_page::SetWidth(float w) {
    width = w;
    Add("SetWidth", {w});
}
void cpdf_recording_page::Concat(float a, float b, float c, float d, float x, float y) {
    Add("Concat", {a, b, c, d, x, y});
}
void cpdf_recording_page::GSave() { Add("GSave", {}); }
void cpdf_recording_page::GRestore() { Add("GRestore", {}); }
void cpdf_recording_page::SetLineWidth(float w) { Add("SetLineWidth", {w}); }
void cpdf_recording_page::SetGrayFill(float g) { Add("SetGrayFill", {g}); }
void cpdf_recording_page::SetGrayStroke(float g) { Add("SetGrayStroke", {g}); }
void cpdf_recording_page::MoveTo(float x, float y) { Add("MoveTo", {x, y}); }
void cpdf_recording_page::LineTo(float x, float y) { Add("LineTo", {x, y}); }
void cpdf_recording_page::CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) {
    Add("CurveTo", {x1, y1, x2, y2, x3, y3});
}
void cpdf_recording_page::Rectangle(float x, float y, float w, float h) { Add("Rectangle", {x, y, w, h}); }
void cpdf_recording_page::Circle(float x, float y, float r) { Add("Circle", {x, y, r}); }
void cpdf_recording_page::Ellipse(float x, float y, float xr, float yr) { Add("Ellipse", {x, y, xr, yr}); }
void cpdf_recording_page::ClosePath() { Add("ClosePath", {}); }
void cpdf_recording_page::Stroke() { Add("Stroke", {}); }
void cpdf_recording_page::Fill() { Add("Fill", {}); }
void cpdf_recording_page::ClosePathFillStroke() { Add("ClosePathFillStroke", {}); }
void cpdf_recording_page::Clip() { Add("Clip", {}); }
void cpdf_recording_page::EndPath() { Add("EndPath", {}); }
void cpdf_recording_page::SetFontAndSize(pdf_font font, float size) {
    // Reads the handle as the text GetFont made, so a handle from a LibraryPage must not be passed
    // here. The size goes into the tail because numbers would otherwise come before the font:
    // "Foo-Bold/UTF-8 12.000".
    Add("SetFontAndSize", {}, (font == nullptr ? std::string("(null)") : std::string(static_cast<const char*>(font))) +
                                  " " + Number(size));
}
void cpdf_recording_page::SetHorizontalScalling(float percent) { Add("SetHorizontalScalling", {percent}); }
void cpdf_recording_page::BeginText() { Add("BeginText", {}); }
void cpdf_recording_page::EndText() { Add("EndText", {}); }
// The position comes before the text: "TextOut 10.000 20.000 (x)".
void cpdf_recording_page::TextOut(float x, float y, const std::string& bytes) { Add("TextOut", {x, y}, Shown(bytes)); }
void cpdf_recording_page::ShowText(const std::string& bytes) { Add("ShowText", {}, Shown(bytes)); }
// Records the PDF mode numbers, 3.000 for invisible and 0.000 for filled.
void cpdf_recording_page::SetInvisibleText(bool invisible) { Add("SetTextRenderingMode", {invisible ? 3.0f : 0.0f}); }
// The digits stand as the caller gave them, without the FEFF mark that LibraryPage puts in front.
void cpdf_recording_page::BeginActualText(const std::string& utf16Hex) { Add("BeginActualText", {}, utf16Hex); }
void cpdf_recording_page::EndActualText() { Add("EndActualText", {}); }
