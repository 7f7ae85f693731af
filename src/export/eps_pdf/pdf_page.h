// The PDF document and its one page as the EPS-to-PDF converter draws on them: the PDF library calls the
// converter makes, behind a small interface, with the library's own implementation and a recording one that
// writes every call as a line of text (numbers with "%.3f") for exact tests of a replay.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A font of the document with its encoding; null when the library has none.
using pdf_font = const void*;

enum class pdf_info { kCreator, kTitle };

class cpdf_page {
public:
    virtual ~cpdf_page() = default;

    // ---- Document ----
    // Loads a TrueType file with embedding; the library's name of the font, or null.
    virtual const char* LoadTrueTypeFont(const std::string& path) = 0;
    // The loaded font under an encoding (null: the library's default for the font, "MacRomanEncoding", "UTF-8").
    virtual pdf_font GetFont(const std::string& name, const char* encoding) = 0;
    // Clears the library's own error state.
    virtual void ResetError() = 0;
    virtual void SetInfo(pdf_info which, const std::string& value) = 0;
    // The creation date: the day at 0:00:00 without a time-zone offset.
    virtual void SetCreationDate(int year, int month, int day) = 0;
    // The whole PDF file into `out`; false when the library reports an error.
    virtual bool SaveToBytes(std::string& out) = 0;

    // ---- Page ----
    virtual float GetHeight() = 0;
    virtual float GetWidth() = 0;
    virtual void SetHeight(float h) = 0;
    virtual void SetWidth(float w) = 0;
    virtual void Concat(float a, float b, float c, float d, float x, float y) = 0;
    virtual void GSave() = 0;
    virtual void GRestore() = 0;
    virtual void SetLineWidth(float w) = 0;
    virtual void SetGrayFill(float g) = 0;
    virtual void SetGrayStroke(float g) = 0;
    virtual void MoveTo(float x, float y) = 0;
    virtual void LineTo(float x, float y) = 0;
    // A cubic Bezier segment from the current point through two control points to (x3, y3).
    virtual void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) = 0;
    virtual void Rectangle(float x, float y, float w, float h) = 0;
    virtual void Circle(float x, float y, float r) = 0;
    virtual void Ellipse(float x, float y, float xr, float yr) = 0;
    virtual void ClosePath() = 0;
    virtual void Stroke() = 0;
    virtual void Fill() = 0;
    virtual void ClosePathFillStroke() = 0;
    virtual void Clip() = 0;
    virtual void EndPath() = 0;
    virtual void SetFontAndSize(pdf_font font, float size) = 0;
    virtual void SetHorizontalScalling(float percent) = 0;
    virtual void BeginText() = 0;
    virtual void EndText() = 0;
    // Text bytes (no zero byte) at a position, and after the current text position.
    virtual void TextOut(float x, float y, const std::string& bytes) = 0;
    virtual void ShowText(const std::string& bytes) = 0;
    // Text drawn without ink (rendering mode 3) or filled (mode 0).
    virtual void SetInvisibleText(bool invisible) = 0;
    // A marked-content span whose text is the characters given as UTF-16 hex digits (high byte first): readers
    // take it for the text of whatever the span shows. The span is ended by EndActualText.
    virtual void BeginActualText(const std::string& utf16Hex) = 0;
    virtual void EndActualText() = 0;
};

// A new library document (its error handler the converter's) with one page; null when the library cannot make
// one (the error number is then set).
std::unique_ptr<cpdf_page> pdf_new_library_page();

// Writes every call as a line. Fonts load from any path whose file name is not refused: the font's name is the
// file name without its extension; `Refuse` makes a path fail with a library error code, reported through the
// converter's error handler, as the library would.
class cpdf_recording_page : public cpdf_page {
public:
    std::vector<std::string> calls;
    float height = 841.89f;
    float width = 595.276f;

    void Refuse(const std::string& path, uint32_t libraryError) { refused_[path] = libraryError; }
    // The calls from the first that starts with `prefix`, or every call.
    std::vector<std::string> From(const std::string& prefix) const;

    const char* LoadTrueTypeFont(const std::string& path) override;
    pdf_font GetFont(const std::string& name, const char* encoding) override;
    void ResetError() override;
    void SetInfo(pdf_info which, const std::string& value) override;
    void SetCreationDate(int year, int month, int day) override;
    bool SaveToBytes(std::string& out) override;
    float GetHeight() override { return height; }
    float GetWidth() override { return width; }
    void SetHeight(float h) override;
    void SetWidth(float w) override;
    void Concat(float a, float b, float c, float d, float x, float y) override;
    void GSave() override;
    void GRestore() override;
    void SetLineWidth(float w) override;
    void SetGrayFill(float g) override;
    void SetGrayStroke(float g) override;
    void MoveTo(float x, float y) override;
    void LineTo(float x, float y) override;
    void CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) override;
    void Rectangle(float x, float y, float w, float h) override;
    void Circle(float x, float y, float r) override;
    void Ellipse(float x, float y, float xr, float yr) override;
    void ClosePath() override;
    void Stroke() override;
    void Fill() override;
    void ClosePathFillStroke() override;
    void Clip() override;
    void EndPath() override;
    void SetFontAndSize(pdf_font font, float size) override;
    void SetHorizontalScalling(float percent) override;
    void BeginText() override;
    void EndText() override;
    void TextOut(float x, float y, const std::string& bytes) override;
    void ShowText(const std::string& bytes) override;
    void SetInvisibleText(bool invisible) override;
    void BeginActualText(const std::string& utf16Hex) override;
    void EndActualText() override;

private:
    void Add(const char* name, std::initializer_list<float> numbers, const std::string& tail = std::string());

    std::map<std::string, uint32_t> refused_;
    std::set<std::string> names_;  // loaded font names and the font handles' texts
};
