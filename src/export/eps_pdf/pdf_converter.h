// The EPS-to-PDF converter: reads the header comments of an equation's EPS text (document information, the fonts
// to embed, the page), replays its body line by line onto one PDF page and saves the file with the equation
// block of the EPS header appended after the library's last byte, so that the file reopens as an equation.
//
// Failures set one process-wide error number (1 to 7) with a fixed text; nothing throws. A body line is cut at
// single blanks into tokens and chosen by its last token (the procedure name). Body points (x, y), in points
// with y growing downwards, are drawn at (x, H - y); the page set-up moves the whole body onto the page.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export/eps_pdf/pdf_page.h"

class ceqn;

// ---- Error number ----

int pdf_error_number();
void pdf_set_error(int number);
// The fixed text of the current error number.
std::string pdf_error_text();
// What the current error number stands for on this system: the fixed text, but for 4 (the file could not be
// written, or the program's font folder is unknown) and 5 (no font folder is configured).
std::string pdf_failure_reason();
// The last conversion failed because its file could not be written (the old file, if any, is as it was).
bool pdf_file_not_written();
// The library's error handler: 7 for a font that forbids embedding, 6 for the font errors, 1 for any other.
void pdf_set_haru_error(uint32_t error, uint32_t detail, void* userData);

// ---- Lines and tokens ----

// The position after the last line.
inline constexpr size_t kPdfTextEnd = static_cast<size_t>(-1);
// The next line from `position` up to the next carriage return (exclusive); false at the end.
bool pdf_next_line(const std::string& text, size_t& position, std::string& line);
// The line cut at every single blank (two blanks give an empty token; an empty line one empty token).
void pdf_split_tokens(const std::string& line, std::vector<std::string>& tokens);

struct pdf_font_pair_t {
    std::string postScriptName;
    std::string pdfName;
    std::string file;  // the TrueType file it was loaded from
};

// True when the TrueType file maps every character in its Windows Unicode table (the one the PDF library reads).
bool pdf_font_file_maps(const std::string& path, const std::u32string& characters);
// The file of a face's PostScript name that opens for reading: for names starting "QX" the name's file in the
// program's font folder (ending with '/'), for others the installed TrueType face (a single font with glyph outlines)
// of that PostScript name, else of that full name; "" when there is none or the name holds more than ASCII letters,
// digits, '-' and '_'.
std::string pdf_font_file_of(const std::string& workingName, const std::string& programFolder);
// An installed TrueType face (a single font with glyph outlines) that maps every character, tried in the order the
// screen's fallback tries faces; "" when there is none.
std::string pdf_fallback_font_file(const std::u32string& characters);

class cpdf_converter {
public:
    cpdf_converter(std::string full, std::string body);
    ~cpdf_converter();
    cpdf_converter(const cpdf_converter&) = delete;
    cpdf_converter& operator=(const cpdf_converter&) = delete;

    // The whole conversion into the file at path (written through a temporary beside it: a failure leaves an
    // existing file as it was).
    bool ConvertEps(const std::string& path);
    // The steps after the folders and the document: replay onto the page, save, append the block, write.
    bool Convert(cpdf_page& page, const std::string& path);
    // The two passes over the texts onto the page.
    bool Interpret(cpdf_page& page);
    // Appends the equation block of the full text to the PDF bytes.
    bool AppendEquationData(std::string& pdf);

    // ---- Fonts ----
    // The program's font folder; error 4 when it is unknown.
    bool FindPdfFontsFolder();
    // The system's font configuration lists at least one font folder; error 5 otherwise.
    bool FindSystemFontsFolder();
    void SetPdfFontsFolder(std::string folder) { pdfFontsFolder_ = std::move(folder); }
    const std::string& PdfFontsFolder() const { return pdfFontsFolder_; }
    // The file of a working font name that opens for reading, "" when that attempt has none. Defaults to the
    // program's folder for names starting "QX" and the system's TrueType fonts otherwise.
    using locator = std::function<std::string(const std::string& workingName)>;
    void SetFontLocator(locator l) { locate_ = std::move(l); }
    std::string LocateFont(const std::string& workingName) const;
    bool AddDocumentFont(const std::vector<std::string>& tokens);
    bool LoadFont(const std::string& name);
    std::string FindPdfFont(const std::string& name) const;
    std::string FindPdfFontFile(const std::string& name) const;
    const std::vector<std::unique_ptr<pdf_font_pair_t>>& Fonts() const { return fonts_; }

    float Height() const { return H_; }
    float Width() const { return W_; }

private:
    bool PassOne();
    bool PassTwo();
    bool SetPageSize(const std::vector<std::string>& tokens);
    bool SetPageBox(const std::vector<std::string>& tokens);
    void SetUpPage();

    bool DoEllipse(const std::vector<std::string>& t);
    bool DoShow(const std::vector<std::string>& t);
    bool DoSetFont(const std::vector<std::string>& t);
    bool DoSetScaledFont(const std::vector<std::string>& t);
    bool DoLine(const std::vector<std::string>& t);
    bool DoSqr(const std::vector<std::string>& t);
    bool DoAngle(const std::vector<std::string>& t);
    bool DoSlash(const std::vector<std::string>& t);
    bool DoGlyphShow(const std::vector<std::string>& t);
    bool DoRsqr(const std::vector<std::string>& t);
    bool DoOval(const std::vector<std::string>& t);
    bool DoRrect(const std::vector<std::string>& t);
    bool DoCircle(const std::vector<std::string>& t);
    bool DoSetGray(const std::vector<std::string>& t);
    bool DoOutlineShow(const std::vector<std::string>& t);
    bool DoPath();
    bool DoOperators(const std::vector<std::string>& first);
    bool DoGSave();
    bool DoGRestore();

    bool SelectFont(const std::vector<std::string>& t, pdf_font& font, std::string& pdfName);
    // Text of one encoding at (x, y) or after the previous run; the scaled font's squeeze around all of it.
    struct run {
        pdf_font font = nullptr;
        std::string bytes;
    };
    bool ShowRuns(const std::vector<run>& runs, float x, float y);
    // The current face under the UTF-8 encoding when it maps every character, else a fallback face's; null when no
    // face can show them (the library's complaint about a face is then cleared).
    pdf_font UnicodeFontFor(const std::u32string& characters);
    bool Ok() const;

    std::string full_;
    std::string body_;
    size_t position_ = 0;
    cpdf_page* page_ = nullptr;
    float H_ = 0;
    float W_ = 0;
    std::vector<std::unique_ptr<pdf_font_pair_t>> fonts_;
    std::string pdfFontsFolder_;
    locator locate_;
    bool scaled_ = false;
    double xscale_ = 1000;
    double yscale_ = 1000;
    // The current font: its PDF name, its handle in the font's default encoding and its size.
    std::string fontName_;
    std::string fontFile_;
    pdf_font font_ = nullptr;
    float fontSize_ = 0;
    int saved_ = 0;  // body gsave lines not yet restored
    // Fallback faces loaded for characters: file -> the library's name ("" when the library refused the file).
    std::map<std::string, std::string> fallbackFaces_;
    // The answers of the font files for characters met before: whether a face's file maps them, and the fallback
    // file that does ("" when none).
    std::map<std::pair<std::string, std::u32string>, bool> faceMaps_;
    std::map<std::u32string, std::string> fallbackFiles_;

    // Header values gathered by pass 1 for the page.
    bool haveDimensions_ = false;
    float dimH_ = 0, dimW_ = 0;
    bool haveBox_ = false;
    float boxL_ = 0, boxT_ = 0, boxR_ = 0, boxB_ = 0;
};

// ---- Saving an equation ----

extern const char* const kPdfEpsFailedText;

// The save command's PDF route: the EPS text in grey, the converter, the file. False with the text to show.
bool pdf_save_equation(ceqn* equation, const std::string& path, std::string& failure);
// "Saving PDF file failed : Error No.= <n> ..." with the current error number and what it stands for here.
std::string pdf_save_failure_text();
