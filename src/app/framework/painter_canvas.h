// The drawing surface on a QPainter: what printing and its preview draw the equation on.
//
// It keeps the drawing rules of the image canvas where a vector device can: pens of width 0 and 1 are one device
// pixel wide with the end point excluded, fills follow the even-odd rule, areas exclude their right and bottom
// edges. Text goes out as the font files' own glyphs (a glyph run of the file the font service resolved, at the
// em height in pixels), so that a PDF keeps real, selectable fonts; a glyph the file lacks and the bold or slant
// the font service makes from another style are filled from the service's outlines instead.
//
// On paper, white under everything, the inverting pen paints what the copy pen paints; block copies of images do
// nothing.
#pragma once

#include <QPainter>
#include <QRawFont>
#include <QString>

#include <string>
#include <unordered_map>

#include "platform/canvas/canvas.h"

class QPainterPath;

class PainterCanvas final : public Canvas {
public:
    // Draws on a painter that stays active for the canvas's life; the canvas's window origin applies on top of
    // the painter's own transformation.
    explicit PainterCanvas(QPainter& painter);

    int32_t Width() const override;
    int32_t Height() const override;

    void Ellipse(const myrect& bounds) override;
    void RoundRect(const myrect& bounds, int32_t ellipseWidth, int32_t ellipseHeight) override;
    void FillPath(const CanvasPath& path) override;
    void StrokePath(const CanvasPath& path) override;
    void FillRect(const myrect& r, const CanvasBrush& brush) override;
    void FillRegion(const CanvasRegion& region, const CanvasBrush& brush) override;
    void SetClipRect(const myrect& r) override;
    void SetClipRegion(const CanvasRegion& region) override;
    void ResetClip() override;
    void BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Canvas& source, int32_t sx, int32_t sy) override;
    void DrawChar(const CanvasFont& font, int32_t x, int32_t y, uint32_t code, bool doubleByte) override;
    void DrawGlyphInRect(const CanvasFont& font, const myrect& r, uint32_t code) override;

    // A PDF document's text is read through the character maps of its faces, which for the program's faces give
    // the codes that carry the glyphs ("R" for a capital sigma): on a PDF device the canvas draws their glyphs
    // from copies of the files whose maps give each glyph the character it stands for. The copies are added to
    // the font database while they are in use; this removes them again once the documents that use them are
    // finished, so that no list of installed fonts shows them.
    static void ForgetTextFaces();

    // How many glyphs went out as the files' glyphs and how many as filled outlines (tests).
    int32_t RunGlyphs() const { return runGlyphs_; }
    int32_t OutlineGlyphs() const { return outlineGlyphs_; }

protected:
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    void DrawPolygon(const mypoint* points, size_t count) override;

private:
    // The painter moved to the window origin and clipped for one drawing operation.
    class Scope {
    public:
        explicit Scope(PainterCanvas& canvas);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        QPainter& painter_;
    };

    void FillShape(const QPainterPath& path, CanvasColor color);
    void StrokeShape(const QPainterPath& path, double width, CanvasColor color);
    // The raw font of a resolved file at a pixel height and the glyph of a code in it; false when the file's own
    // glyph cannot stand for what the font service measures.
    bool RunGlyph(const CanvasFont& font, uint32_t code, bool doubleByte, QRawFont& raw, quint32& glyph);
    struct FileFace;
    // A font file added to the font database, with the family and style the database knows it by (an empty family
    // when it cannot be added).
    static FileFace AddFileFace(const QString& path, int* id = nullptr);
    struct TextFaceCopies;
    static TextFaceCopies& Copies();
    // The font database's font of a face at a pixel height, kept under `key`; invalid when the database gives
    // another face for the name.
    const QRawFont& SizedFont(const std::string& key, const FileFace& face, int32_t pixels);
    // A copy of a program face whose character map gives the glyph the character it stands for, at a pixel
    // height; invalid when the glyph stands for none or the copy cannot be made. The glyphs keep their indices.
    QRawFont TextFace(const std::string& file, const FileFace& face, const std::string& faceName, int32_t pixels,
                      const QRawFont& original, quint32 glyph);
    // The service's outline of a code, y down from the pen position; empty when it has none.
    bool OutlinePath(const CanvasFont& font, uint32_t code, bool doubleByte, QPainterPath& out);

    QPainter& painter_;
    bool clipped_ = false;
    CanvasRegion clip_;
    // The family and style the font database knows a file by; an empty family when it cannot stand in.
    struct FileFace {
        QString family;
        QString style;
    };
    std::unordered_map<std::string, FileFace> files_;
    std::unordered_map<std::string, QRawFont> sized_;  // file and pixel height: the font of the database
    std::unordered_map<std::string, bool> synthesised_;  // face and style: made from another style's outlines
    int32_t runGlyphs_ = 0;
    int32_t outlineGlyphs_ = 0;
};
