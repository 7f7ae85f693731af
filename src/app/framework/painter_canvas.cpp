/*
 * Carries out canvas drawing calls (lines, polygons, ellipses, paths, regions, characters) on a
 * QPainter. Filled shapes become QPainterPath objects that go through FillShape, outlines mostly
 * go through StrokeShape, and a Scope around the painter calls applies the canvas origin and clip
 * and takes them back afterwards. A character goes out as a glyph run when its font file can be
 * registered and has the glyph; otherwise its outline is filled as a shape. In PDF output, faces
 * whose name starts with QX are drawn through renamed copies with another character map. Those
 * copies sit in one static store shared by the canvases until ForgetTextFaces empties it.
 */
#include "app/framework/painter_canvas.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QPaintEngine>
#include <QRegion>
#include <QTemporaryDir>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "app/framework/system_colors.h"
#include "platform/fonts/code_mapping.h"
#include "platform/fonts/character_map_copy.h"
#include "platform/fonts/font_service.h"
#include "platform/fonts/program_fonts.h"

namespace {

// The glyph of a code in a face: its character, else the character in the private-use row of symbol faces; 0 when
// the face has neither.
quint32 GlyphOfCode(const QRawFont& raw, uint32_t code, bool doubleByte) {
    const char32_t ch = CodeToCharacter(code, doubleByte);
    if (ch == 0) {
        return 0;
    }
    // For a character below 0x100 there are two tries: 0x41 is looked up as U+0041, then as
    // U+F041. From 0x100 up the second entry is 0 and is skipped.
    for (char32_t c : {ch, static_cast<char32_t>(ch < 0x100 ? 0xF000 + ch : 0)}) {
        if (c == 0) {
            continue;
        }
        const QString text = QString::fromUcs4(&c, 1);
        // Two slots, because a character above U+FFFF takes two UTF-16 units. n goes in as the
        // room available and comes back as the number of glyphs; only one glyph with a non-zero
        // index counts as found.
        quint32 indexes[2] = {0, 0};
        int n = 2;
        if (raw.glyphIndexesForChars(text.constData(), static_cast<int>(text.size()), indexes, &n) && n == 1 &&
            indexes[0] != 0) {
            return indexes[0];
        }
    }
    return 0;
}

}  // namespace

// Registers a font file with the font database and gives the names to ask for it by. The names
// come from a probe font read straight from the file; its size of 16 plays no part in them. A file
// that fails gives an empty family, which callers take as "no face", and an id of -1. A caller
// that means to unregister the font later has to pass `id`.
PainterCanvas::FileFace PainterCanvas::AddFileFace(const QString& path, int* id) {
    FileFace face;
    const QRawFont probe(path, 16.0);
    const int added = probe.isValid() ? QFontDatabase::addApplicationFont(path) : -1;
    if (added >= 0) {
        face.family = probe.familyName();
        face.style = probe.styleName();
    }
    if (id != nullptr) {
        *id = added;
    }
    return face;
}

// The copies of the program's faces made for the PDF documents being drawn: a character map gives a character one
// glyph, and a face may draw one character with several glyphs (the summation sign at text size, at display size,
// tall), so the k-th glyph of each character goes into the k-th copy of the face. Each copy is known by the family
// and style the font database gives it (an empty family when it could not be made).
struct PainterCanvas::TextFaceCopies {
    struct OfFile {
        std::vector<FileFace> faces;
        // From a glyph index of the original face to the position in `faces` of the copy that maps
        // it.
        std::unordered_map<quint32, size_t> copyOfGlyph;
    };
    // Holds the copies' font files; destroying the object deletes the directory with them.
    std::unique_ptr<QTemporaryDir> folder;
    // Keyed by the path of the original font file.
    std::unordered_map<std::string, OfFile> byFile;
    std::vector<int> fontIds;  // in the font database
};

// One store for the whole process, made at first use, so that several canvases drawing with the
// same face share its copies.
PainterCanvas::TextFaceCopies& PainterCanvas::Copies() {
    static TextFaceCopies copies;
    return copies;
}

// The fonts are unregistered before the folder is reset, since the reset deletes the files they
// were loaded from. A later TextFace call finds no folder and no entries and builds everything
// anew.
void PainterCanvas::ForgetTextFaces() {
    TextFaceCopies& copies = Copies();
    for (const int id : copies.fontIds) {
        QFontDatabase::removeApplicationFont(id);
    }
    copies.fontIds.clear();
    copies.byFile.clear();
    copies.folder.reset();
}

// Gives the font of a face at a pixel size from the cache, creating it on first use. Only `key` is
// compared, so it must hold all that tells two fonts apart: the callers put in the file, the copy
// number if there is one, and the size. A failure is stored as an invalid font, so callers must
// test isValid().
const QRawFont& PainterCanvas::SizedFont(const std::string& key, const FileFace& face, int32_t pixels) {
    auto sized = sized_.find(key);
    if (sized == sized_.end()) {
        QFont qfont(face.family);
        qfont.setStyleName(face.style);
        qfont.setPixelSize(pixels);
        qfont.setHintingPreference(QFont::PreferNoHinting);
        // Without this, Qt could fill in characters the face lacks from other families.
        qfont.setStyleStrategy(QFont::NoFontMerging);
        QRawFont found = QRawFont::fromFont(qfont);
        // Another face of that name would measure differently from what the layout used.
        if (!found.isValid() || found.familyName() != face.family || found.styleName() != face.style) {
            found = QRawFont();
        }
        sized = sized_.emplace(key, found).first;
    }
    return sized->second;
}

// Gives the sized copy of a face whose character map leads to `glyph`, or an invalid font when
// there is none. The first call for a file builds all its copies and the later ones only look them
// up. `original` must be the face the glyph index came from, because the copies are looked up by
// that index.
QRawFont PainterCanvas::TextFace(const std::string& file, const FileFace& face, const std::string& faceName,
                                 int32_t pixels, const QRawFont& original, quint32 glyph) {
    TextFaceCopies& copies = Copies();
    if (copies.folder == nullptr) {
        copies.folder = std::make_unique<QTemporaryDir>();
    }
    QTemporaryDir& folder = *copies.folder;
    auto known = copies.byFile.find(file);
    if (known == copies.byFile.end()) {
        TextFaceCopies::OfFile made;
        std::map<char32_t, std::vector<uint16_t>> glyphsOf;
        // Sorts the glyphs of the single-byte codes by the character each stands for. If three
        // codes stand for one character with glyphs 10, 11 and 12, these get the numbers 0, 1 and
        // 2 and so go into three different copies. A glyph reached by two codes stays with the
        // first one, and the limit of 0xFFFF keeps the index within uint16_t.
        for (uint32_t code = 1; code < 0x100; ++code) {
            const char32_t c = ProgramFontCharacter(faceName, static_cast<uint8_t>(code));
            const quint32 g = c != 0 && c != 0xFFFD ? GlyphOfCode(original, code, false) : 0;
            if (g != 0 && g <= 0xFFFF && made.copyOfGlyph.count(g) == 0) {
                std::vector<uint16_t>& glyphs = glyphsOf[c];
                // The list's size before the push is the number of the copy this glyph goes into.
                made.copyOfGlyph.emplace(g, glyphs.size());
                glyphs.push_back(static_cast<uint16_t>(g));
            }
        }
        QFile in(QString::fromStdString(file));
        // With an unusable folder or an unreadable file, `bytes` stays empty and no copy is made.
        // The entry is stored all the same, so the attempt is not repeated for each glyph.
        const QByteArray bytes = folder.isValid() && in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        // Round k maps each character that has a k-th glyph and the loop ends at the first round
        // with none. Characters with 3, 1 and 1 glyphs give copies with 3, 1 and 1 mappings, and
        // round 3 stops.
        for (size_t k = 0; !bytes.isEmpty(); ++k) {
            std::vector<character_glyph> map;
            for (const auto& [c, glyphs] : glyphsOf) {
                if (k < glyphs.size()) {
                    map.emplace_back(c, glyphs[k]);
                }
            }
            if (map.empty()) {
                break;
            }
            // Each copy needs a family name of its own, or a request by name could find the
            // original or another copy. For a family X the names are "X Text", "X Text 1", "X Text
            // 2".
            const std::string family = face.family.toStdString() + " Text" + (k > 0 ? " " + std::to_string(k) : "");
            const std::string copy = TrueTypeWithCharacterMap(
                std::string(bytes.constData(), static_cast<size_t>(bytes.size())), std::move(map), family,
                face.style.toStdString());
            // The entry for this file is added only after the loop, so the map's size stays fixed
            // meanwhile and numbers the file: 0-0.ttf and 0-1.ttf for the first, 1-0.ttf for the
            // second.
            const QString path = folder.filePath(QString::number(copies.byFile.size()) + QLatin1Char('-') +
                                                 QString::number(k) + QStringLiteral(".ttf"));
            QFile out(path);
            FileFace added;
            if (!copy.empty() && out.open(QIODevice::WriteOnly) &&
                out.write(copy.data(), static_cast<qint64>(copy.size())) == static_cast<qint64>(copy.size())) {
                // Closing writes out what is still buffered; AddFileFace then reads the complete
                // file.
                out.close();
                int id = -1;
                added = AddFileFace(path, &id);
                if (id >= 0) {
                    copies.fontIds.push_back(id);
                }
            }
            // A failed copy is added too, with its empty family, so that position k in `faces`
            // stays the copy numbered k in copyOfGlyph.
            made.faces.push_back(added);
        }
        known = copies.byFile.emplace(file, std::move(made)).first;
    }
    const auto copy = known->second.copyOfGlyph.find(glyph);
    // No copy serves when the glyph belongs to none of the codes, when no copies could be made for
    // the file, or when this one failed.
    if (copy == known->second.copyOfGlyph.end() || copy->second >= known->second.faces.size() ||
        known->second.faces[copy->second].family.isEmpty()) {
        return QRawFont();
    }
    // The "@text" part keeps these keys apart from the ones RunGlyph makes for the original file
    // at the same size.
    return SizedFont(file + "@text" + std::to_string(copy->second) + "@" + std::to_string(pixels),
                     known->second.faces[copy->second], pixels);
}

namespace {

// The right and bottom edges are excluded: from 3 to 5 covers pixels 3 and 4. The edges are 64-bit
// so that the difference of two 32-bit coordinates cannot overflow.
QRectF CellRect(int64_t l, int64_t t, int64_t r, int64_t b) {
    return QRectF(static_cast<double>(l), static_cast<double>(t), static_cast<double>(r - l),
                  static_cast<double>(b - t));
}

// Degrees counter-clockwise on the screen (y down) of a point seen from the centre of an ellipse.
double ScreenAngle(const CanvasPath::Point& p, double cx, double cy, double rx, double ry) {
    // Dividing by the radii turns the ray into an angle on the unit circle, so neither may be
    // zero. With the centre at (0, 0) and both radii 10, the point (0, -10) above it gives
    // atan2(1, 0), which is 90 degrees.
    return std::atan2(-(p.y - cy) / ry, (p.x - cx) / rx) * 180.0 / M_PI;
}

// Adds the arc of the ellipse in the box `lt`-`rb`, counter-clockwise from the ray through `from`
// to the ray through `to`. The box corners may come in either order. `open` tells whether the path
// has a current point: if so, a line joins it to the arc, otherwise the arc starts a new subpath
// and sets `open`.
void AddArc(QPainterPath& out, bool& open, const CanvasPath::Point& lt, const CanvasPath::Point& rb,
            const CanvasPath::Point& from, const CanvasPath::Point& to) {
    const double cx = (lt.x + rb.x) * 0.5;
    const double cy = (lt.y + rb.y) * 0.5;
    const double rx = std::fabs(rb.x - lt.x) * 0.5;
    const double ry = std::fabs(rb.y - lt.y) * 0.5;
    // Written as a negation so that a radius that is not a number takes this branch too.
    if (!(rx > 0) || !(ry > 0)) {
        // The ellipse collapsed to a segment: a line through the two rays' ends.
        const double a1 = std::atan2(from.y - cy, from.x - cx);
        const double a2 = std::atan2(to.y - cy, to.x - cx);
        const QPointF p1(cx + rx * std::cos(a1), cy + ry * std::sin(a1));
        if (open) {
            out.lineTo(p1);
        } else {
            out.moveTo(p1);
            open = true;
        }
        out.lineTo(cx + rx * std::cos(a2), cy + ry * std::sin(a2));
        return;
    }
    const double start = ScreenAngle(from, cx, cy, rx, ry);
    double sweep = ScreenAngle(to, cx, cy, rx, ry) - start;
    // Both angles lie between -180 and 180, so this brings the sweep above 0 and up to 360: a
    // start of 90 and an end of 0 give -90, then 270.
    while (sweep <= 0) {
        sweep += 360.0;  // equal rays give the whole ellipse
    }
    const QRectF box(cx - rx, cy - ry, 2 * rx, 2 * ry);
    if (!open) {
        out.arcMoveTo(box, start);
        open = true;
    }
    out.arcTo(box, start, sweep);
}

// A canvas path moved by `shift` (0.5 puts integer points on pixel centres).
QPainterPath ToPainterPath(const CanvasPath& path, double shift) {
    QPainterPath out;
    out.setFillRule(Qt::OddEvenFill);
    // The next unread point. Each operation moves it past its own points (1, 1, 3 or 4, none for
    // Close) even when the array is too short and nothing is drawn, so the bounds tests hold for
    // later operations.
    size_t p = 0;
    // False until there is a current point. A path that begins with a line or curve then starts at
    // that operation's first point, not at QPainterPath's default of (0, 0).
    bool open = false;
    auto at = [&](size_t i) { return CanvasPath::Point{path.points[i].x + shift, path.points[i].y + shift}; };
    for (CanvasPath::Op op : path.ops) {
        switch (op) {
        case CanvasPath::Op::MoveTo:
            if (p < path.points.size()) {
                out.moveTo(at(p).x, at(p).y);
                open = true;
            }
            p += 1;
            break;
        case CanvasPath::Op::LineTo:
            if (p < path.points.size()) {
                if (open) {
                    out.lineTo(at(p).x, at(p).y);
                } else {
                    out.moveTo(at(p).x, at(p).y);
                    open = true;
                }
            }
            p += 1;
            break;
        case CanvasPath::Op::CubicTo:
            if (p + 2 < path.points.size()) {
                if (!open) {
                    out.moveTo(at(p).x, at(p).y);
                    open = true;
                }
                out.cubicTo(at(p).x, at(p).y, at(p + 1).x, at(p + 1).y, at(p + 2).x, at(p + 2).y);
            }
            p += 3;
            break;
        case CanvasPath::Op::ArcTo:
            if (p + 3 < path.points.size()) {
                AddArc(out, open, at(p), at(p + 1), at(p + 2), at(p + 3));
            }
            p += 4;
            break;
        case CanvasPath::Op::Close:
            out.closeSubpath();
            break;
        }
    }
    return out;
}

// A glyph outline (pixels, y up from the pen position) as a path with y down from the pen position.
QPainterPath GlyphPath(const FontGlyphPath& g) {
    QPainterPath out;
    // Odd-even filling leaves the inner contour of a letter such as O empty, whichever way it
    // runs.
    out.setFillRule(Qt::OddEvenFill);
    size_t p = 0;
    for (FontGlyphPath::Op op : g.ops) {
        switch (op) {
        case FontGlyphPath::Op::MoveTo:
            if (p < g.points.size()) {
                // Negating y turns the outline over: a point 12 pixels above the baseline comes
                // out at y = -12.
                out.moveTo(g.points[p].x, -g.points[p].y);
            }
            p += 1;
            break;
        case FontGlyphPath::Op::LineTo:
            if (p < g.points.size()) {
                out.lineTo(g.points[p].x, -g.points[p].y);
            }
            p += 1;
            break;
        case FontGlyphPath::Op::QuadTo:
            if (p + 1 < g.points.size()) {
                out.quadTo(g.points[p].x, -g.points[p].y, g.points[p + 1].x, -g.points[p + 1].y);
            }
            p += 2;
            break;
        case FontGlyphPath::Op::CubicTo:
            if (p + 2 < g.points.size()) {
                out.cubicTo(g.points[p].x, -g.points[p].y, g.points[p + 1].x, -g.points[p + 1].y, g.points[p + 2].x,
                            -g.points[p + 2].y);
            }
            p += 3;
            break;
        case FontGlyphPath::Op::Close:
            out.closeSubpath();
            break;
        }
    }
    return out;
}

QRegion ToQRegion(const CanvasRegion& region) {
    QRegion out;
    for (size_t i = 0; i < region.RectCount(); ++i) {
        const myrect r = region.Rect(i);
        // Empty and reversed rectangles are left out; if none remains, the result is an empty
        // region.
        if (r.right > r.left && r.bottom > r.top) {
            out += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
    }
    return out;
}

}  // namespace

// Saves the painter's state and sets up canvas coordinates: with the origin at (100, 50), the
// canvas point (110, 60) lands at (10, 10) in the painter's own coordinates. The translation comes
// before the clip because the painter reads a clip region in its current coordinates, and clip_ is
// in canvas coordinates.
PainterCanvas::Scope::Scope(PainterCanvas& canvas) : painter_(canvas.painter_) {
    painter_.save();
    painter_.translate(-static_cast<double>(canvas.origin_.x), -static_cast<double>(canvas.origin_.y));
    if (canvas.clipped_) {
        // A clip the painter already has is narrowed, not replaced, so the canvas stays inside the
        // area its caller set.
        painter_.setClipRegion(ToQRegion(canvas.clip_), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
}

// Also takes back the pen, render hints and transform set while the scope was alive.
PainterCanvas::Scope::~Scope() { painter_.restore(); }

// The painter is held by reference and must outlive the canvas.
PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter) {}

int32_t PainterCanvas::Width() const { return painter_.device() != nullptr ? painter_.device()->width() : 0; }

int32_t PainterCanvas::Height() const { return painter_.device() != nullptr ? painter_.device()->height() : 0; }

// Fills a path given in canvas coordinates. It opens its own Scope, so it must not be called while
// another one is alive: the origin would be subtracted twice. Antialiasing is off so that pixels
// are either filled or left alone and neighbouring shapes meet without a blended seam.
void PainterCanvas::FillShape(const QPainterPath& path, CanvasColor color) {
    const Scope scope(*this);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.fillPath(path, ToQColor(color));
}

// Strokes a path in canvas coordinates. Like FillShape it opens its own Scope, but it leaves
// antialiasing as the painter has it.
void PainterCanvas::StrokeShape(const QPainterPath& path, double width, CanvasColor color) {
    const Scope scope(*this);
    QPen pen(ToQColor(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter_.strokePath(path, pen);
}

void PainterCanvas::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The end pixel is excluded, so a line without length has nothing to draw. Returning here also
    // keeps `length` below from being zero.
    if (x0 == x1 && y0 == y1) {
        return;
    }
    const int64_t w = pen_.PixelWidth();
    const int64_t dx = std::llabs(int64_t{x1} - x0);
    const int64_t dy = std::llabs(int64_t{y1} - y0);
    if (pen_.style != PenStyle::Dot && (dx == 0 || dy == 0)) {
        // Along an axis: the pixels the line covers, the pen's width centred on it, the end point excluded.
        const int64_t half = w == 1 ? 0 : w / 2;
        QPainterPath cells;
        if (dx == 0) {
            // The start pixel is covered and the end pixel is not, in both directions: 2 to 5
            // covers 2, 3 and 4, while 5 to 2 begins at 3 and covers 3, 4 and 5.
            const int64_t a = y1 > y0 ? y0 : int64_t{y1} + 1;
            // An even width has one more pixel before the line than after it: width 4 at x = 10
            // covers columns 8 to 11, width 3 covers 9 to 11.
            cells.addRect(CellRect(int64_t{x0} - half, a, int64_t{x0} - half + w, a + dy));
        } else {
            const int64_t a = x1 > x0 ? x0 : int64_t{x1} + 1;
            cells.addRect(CellRect(a, int64_t{y0} - half, a + dx, int64_t{y0} - half + w));
        }
        FillShape(cells, pen_.color);
        return;
    }
    // Slanted or dotted: a stroke through the pixel centres that stops short of the end pixel.
    const Scope scope(*this);
    const double length = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    const double ux = (static_cast<double>(x1) - x0) / length;
    const double uy = (static_cast<double>(y1) - y0) / length;
    const QPointF a(x0 + 0.5, y0 + 0.5);
    // The end is pulled back half a pixel along the line. From (0, 0) to (3, 4) the length is 5
    // and the direction (0.6, 0.8), so the stroke runs from (0.5, 0.5) to (3.2, 4.1).
    const QPointF b(x1 + 0.5 - ux * 0.5, y1 + 0.5 - uy * 0.5);
    QPen pen(ToQColor(pen_.color), static_cast<double>(w), Qt::SolidLine, w == 1 ? Qt::FlatCap : Qt::RoundCap,
             Qt::RoundJoin);
    if (pen_.style == PenStyle::Dot) {
        pen.setDashPattern({3.0, 3.0});  // three pixels shown, three skipped
        // Round caps would lengthen each dash by half the pen's width at both ends and eat into
        // the gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    painter_.setPen(pen);
    painter_.drawLine(a, b);
}

void PainterCanvas::DrawPolygon(const mypoint* points, size_t count) {
    if (count == 0) {
        return;
    }
    // The fill goes first, so that the outline lies on top of it.
    if (!brush_.hollow) {
        QPainterPath fill;
        fill.setFillRule(Qt::OddEvenFill);
        fill.moveTo(points[0].x, points[0].y);
        for (size_t i = 1; i < count; ++i) {
            fill.lineTo(points[i].x, points[i].y);
        }
        fill.closeSubpath();
        FillShape(fill, brush_.color);
    }
    if (pen_.style == PenStyle::Null) {
        return;
    }
    // DrawLine leaves out the end pixel of each edge, and the next edge begins with that pixel.
    // The modulo leads the last edge back to the first point, so the outline closes.
    if (pen_.PixelWidth() == 1) {
        for (size_t i = 0; i < count; ++i) {
            const mypoint& a = points[i];
            const mypoint& b = points[(i + 1) % count];
            DrawLine(a.x, a.y, b.x, b.y);
        }
        return;
    }
    // A wider pen strokes one closed path, because separate edges would not be joined at the
    // corners. The shift of 0.5 puts it on pixel centres.
    QPainterPath outline;
    outline.moveTo(points[0].x + 0.5, points[0].y + 0.5);
    for (size_t i = 1; i < count; ++i) {
        outline.lineTo(points[i].x + 0.5, points[i].y + 0.5);
    }
    outline.closeSubpath();
    StrokeShape(outline, pen_.PixelWidth(), pen_.color);
}

void PainterCanvas::Ellipse(const myrect& b) {
    const double cx = (b.left + b.right) / 2.0;
    const double cy = (b.top + b.bottom) / 2.0;
    const double rx = (static_cast<double>(b.right) - b.left) / 2.0;
    const double ry = (static_cast<double>(b.bottom) - b.top) / 2.0;
    if (!(rx > 0) || !(ry > 0)) {
        return;
    }
    if (!brush_.hollow) {
        QPainterPath fill;
        fill.addEllipse(QPointF(cx, cy), rx, ry);
        FillShape(fill, brush_.color);
    }
    if (pen_.style != PenStyle::Null) {
        const double w = pen_.PixelWidth();
        // The outline is drawn half a pen's width inside the bounds, so that its outer edge
        // touches them: a radius of 10 and a pen of 4 give a stroke at radius 8, covering 6 to 10.
        // A pen as wide as the box or wider leaves no room and draws no outline.
        if (rx > w / 2 && ry > w / 2) {
            QPainterPath outline;
            outline.addEllipse(QPointF(cx, cy), rx - w / 2, ry - w / 2);
            StrokeShape(outline, w, pen_.color);
        }
    }
}

void PainterCanvas::RoundRect(const myrect& b, int32_t ellipseWidth, int32_t ellipseHeight) {
    const double w = static_cast<double>(b.right) - b.left;
    const double h = static_cast<double>(b.bottom) - b.top;
    if (!(w > 0) || !(h > 0)) {
        return;
    }
    // The arguments are full diameters, limited to the box and then halved: a box 40 wide with an
    // ellipse width of 60 gets a radius of 20. A negative value gives square corners.
    const double rx = std::clamp(static_cast<double>(ellipseWidth), 0.0, w) * 0.5;
    const double ry = std::clamp(static_cast<double>(ellipseHeight), 0.0, h) * 0.5;
    if (!brush_.hollow) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(b.left, b.top, w, h), rx, ry);
        FillShape(fill, brush_.color);
    }
    if (pen_.style != PenStyle::Null) {
        const double pw = pen_.PixelWidth();
        const double half = pw / 2;
        if (w > pw && h > pw) {
            QPainterPath outline;
            // The corner radius shrinks along with the box, so the pen's outer edge keeps the
            // radius of the fill: 8 with a pen of 4 is stroked at 6 and reaches out to 8.
            outline.addRoundedRect(QRectF(b.left + half, b.top + half, w - pw, h - pw), std::max(0.0, rx - half),
                                   std::max(0.0, ry - half));
            StrokeShape(outline, pw, pen_.color);
        }
    }
}

// The fill stays unshifted, with its edges between pixels, while StrokePath moves the same path by
// 0.5 so that the line runs through pixel centres.
void PainterCanvas::FillPath(const CanvasPath& path) {
    if (!brush_.hollow && !path.Empty()) {
        FillShape(ToPainterPath(path, 0.0), brush_.color);
    }
}

void PainterCanvas::StrokePath(const CanvasPath& path) {
    if (pen_.style != PenStyle::Null && !path.Empty()) {
        StrokeShape(ToPainterPath(path, 0.5), pen_.PixelWidth(), pen_.color);
    }
}

// Works with the brush it is given and leaves brush_ alone, which lets DrawChar paint a background
// with it.
void PainterCanvas::FillRect(const myrect& r, const CanvasBrush& brush) {
    if (brush.hollow || r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    QPainterPath cells;
    cells.addRect(CellRect(r.left, r.top, r.right, r.bottom));
    FillShape(cells, brush.color);
}

void PainterCanvas::FillRegion(const CanvasRegion& region, const CanvasBrush& brush) {
    if (brush.hollow || region.Empty()) {
        return;
    }
    QPainterPath cells;
    cells.setFillRule(Qt::WindingFill);  // the rectangles of a region do not overlap
    for (size_t i = 0; i < region.RectCount(); ++i) {
        const myrect r = region.Rect(i);
        if (r.right > r.left && r.bottom > r.top) {
            cells.addRect(CellRect(r.left, r.top, r.right, r.bottom));
        }
    }
    FillShape(cells, brush.color);
}

// Replaces the earlier clip instead of narrowing it. The painter itself is touched only when the
// next Scope opens.
void PainterCanvas::SetClipRect(const myrect& r) {
    clip_ = CanvasRegion(r);
    clipped_ = true;
}

void PainterCanvas::SetClipRegion(const CanvasRegion& region) {
    clip_ = region;
    clipped_ = true;
}

// clipped_ decides whether the canvas clips, not the contents of clip_: an empty region given to
// SetClipRegion still counts as a clip.
void PainterCanvas::ResetClip() {
    clip_.Clear();
    clipped_ = false;
}

void PainterCanvas::BitBlt(int32_t, int32_t, int32_t, int32_t, const Canvas&, int32_t, int32_t) {}

// Tries to find a font and glyph index with which the code can be drawn as a glyph run. On false
// the outputs must not be used, as `raw` may already be set, and the callers draw the outline
// instead.
bool PainterCanvas::RunGlyph(const CanvasFont& font, uint32_t code, bool doubleByte, QRawFont& raw, quint32& glyph) {
    FontService& fonts = ReferenceFonts();
    const FontHandle h = fonts.Open(font.face, font.bold, font.italic, font.pixelHeight, font.quality);
    const std::string file = fonts.ResolvedFile(h);
    const QString suffix = QFileInfo(QString::fromStdString(file)).suffix().toLower();
    // A collection holds several faces and the service does not say which one it took.
    if (file.empty() || (suffix != QLatin1String("ttf") && suffix != QLatin1String("otf"))) {
        return false;
    }
    // A file of one face that also answers the style without the bold or without the italic has no such face:
    // the service makes that style from the other one's outlines.
    if (font.bold || font.italic) {
        // The size is not part of the key, so the answer found at the first size serves the other
        // sizes of that style.
        const std::string style = font.face + (font.bold ? "\x01b" : "") + (font.italic ? "\x01i" : "");
        auto made = synthesised_.find(style);
        if (made == synthesised_.end()) {
            // Asks for the same font without bold; if the same file answers, the file has no bold
            // face of its own. A glyph run from it would show the plain shapes, so such a style
            // goes out as outlines.
            const bool bold = font.bold && fonts.ResolvedFile(fonts.Open(font.face, false, font.italic, font.pixelHeight,
                                                                         font.quality)) == file;
            const bool italic = font.italic && fonts.ResolvedFile(fonts.Open(font.face, font.bold, false,
                                                                             font.pixelHeight, font.quality)) == file;
            made = synthesised_.emplace(style, bold || italic).first;
        }
        if (made->second) {
            return false;
        }
    }
    // The glyphs go out through the font database's font of the file, so that a PDF embeds the file itself (a
    // font read from bytes would be drawn as outlines there).
    auto it = files_.find(file);
    if (it == files_.end()) {
        // A file that could not be registered is kept with an empty family, so it is tried once
        // and then turned down by the test below.
        it = files_.emplace(file, AddFileFace(QString::fromStdString(file))).first;
    }
    if (it->second.family.isEmpty()) {
        return false;
    }
    const int32_t pixels = std::clamp(font.pixelHeight, kMinFontPixelHeight, kMaxFontPixelHeight);
    const QRawFont& sized = SizedFont(file + '@' + std::to_string(pixels), it->second, pixels);
    if (!sized.isValid()) {
        return false;
    }
    raw = sized;
    glyph = GlyphOfCode(raw, code, doubleByte);
    if (glyph == 0) {
        return false;
    }
    // In a PDF the text of a glyph is read through its face's character map, which for the program's faces gives
    // the carrier ("R" for a capital sigma): the same glyph goes out from the face's copy that maps it to the
    // character it stands for.
    const QPaintEngine* engine = painter_.paintEngine();
    if (!doubleByte && engine != nullptr && engine->type() == QPaintEngine::Pdf &&
        font.face.compare(0, 2, "QX") == 0) {
        const QRawFont text = TextFace(file, it->second, font.face, pixels, raw, glyph);
        // Without a valid copy the original font stays: the glyph drawn is the same and only the
        // text read from the PDF differs.
        if (text.isValid()) {
            raw = text;
        }
    }
    return true;
}

// Gives false and leaves `out` alone for a glyph without an outline, such as a blank, as well as
// when the font service has none to give.
bool PainterCanvas::OutlinePath(const CanvasFont& font, uint32_t code, bool doubleByte, QPainterPath& out) {
    FontService& fonts = ReferenceFonts();
    const FontHandle h = fonts.Open(font.face, font.bold, font.italic, font.pixelHeight, font.quality);
    FontGlyphPath path;
    if (!fonts.GlyphOutline(h, code, doubleByte, path) || path.ops.empty()) {
        return false;
    }
    out = GlyphPath(path);
    return true;
}

// x is the pen position and y the baseline. The opaque background is painted first, through its
// own Scope, so the one for the glyph run is opened only afterwards.
void PainterCanvas::DrawChar(const CanvasFont& font, int32_t x, int32_t y, uint32_t code, bool doubleByte) {
    FontService& fonts = ReferenceFonts();
    if (bkMode_ == BackgroundMode::Opaque) {
        const FontHandle h = fonts.Open(font.face, font.bold, font.italic, font.pixelHeight, font.quality);
        FontTextMetrics tm;
        FontGlyphMetrics gm;
        if (fonts.TextMetrics(h, tm) && fonts.GlyphMetrics(h, code, doubleByte, gm)) {
            // The cell runs from the ascent above the baseline to the descent below it: y = 100
            // with ascent 12 and descent 4 fills rows 88 to 103, as wide as the glyph's advance.
            FillRect({x, y - tm.ascent, x + gm.cellIncX, y + tm.descent}, CanvasBrush::Solid(bkColor_));
        }
    }
    QRawFont raw;
    quint32 glyph = 0;
    if (RunGlyph(font, code, doubleByte, raw, glyph)) {
        const Scope scope(*this);
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(0, 0)});
        painter_.setPen(ToQColor(textColor_));
        painter_.drawGlyphRun(QPointF(x, y), run);
        ++runGlyphs_;
        return;
    }
    QPainterPath outline;
    // A character with neither a run nor an outline draws nothing and is counted in neither total.
    if (OutlinePath(font, code, doubleByte, outline)) {
        outline.translate(x, y);
        FillShape(outline, textColor_);
        ++outlineGlyphs_;
    }
}

// Stretches a glyph so that its ink fills the rectangle exactly, whatever its proportions. Unlike
// DrawChar it paints no background, even in opaque mode.
void PainterCanvas::DrawGlyphInRect(const CanvasFont& font, const myrect& r, uint32_t code) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    // The outline's own extent is mapped onto the rectangle, as on the screen.
    QPainterPath outline;
    if (!OutlinePath(font, code, false, outline)) {
        return;
    }
    const QRectF ink = outline.boundingRect();
    // Ink with practically no width or height would make the scale below enormous or undefined.
    if (!(ink.width() > 1e-6) || !(ink.height() > 1e-6)) {
        return;
    }
    const double sx = static_cast<double>(int64_t{r.right} - r.left) / ink.width();
    const double sy = static_cast<double>(int64_t{r.bottom} - r.top) / ink.height();
    QTransform place;
    // The scale acts on the points first, although it is set second, so the offset subtracts the
    // scaled ink corner. Ink from 2 to 12 into a rectangle from 100 to 120 gives sx = 2 and an
    // offset of 96: 2 goes to 100 and 12 to 120.
    place.translate(r.left - sx * ink.left(), r.top - sy * ink.top());
    place.scale(sx, sy);
    QRawFont raw;
    quint32 glyph = 0;
    if (RunGlyph(font, code, false, raw, glyph)) {
        const Scope scope(*this);
        // `true` combines the placement with the translation the Scope has set; replacing it would
        // lose the canvas origin.
        painter_.setTransform(place, true);
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(0, 0)});
        painter_.setPen(ToQColor(textColor_));
        painter_.drawGlyphRun(QPointF(0, 0), run);
        ++runGlyphs_;
        return;
    }
    FillShape(place.map(outline), textColor_);
    ++outlineGlyphs_;
}
