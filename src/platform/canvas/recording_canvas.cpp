/*
 * Turns canvas calls into a list of records instead of pixels. A call goes through Add, which
 * appends a record stamped with the current pen, brush, text colour and mix mode; the call then
 * fills in its coordinates and whatever else it was given. Clip changes enter the same list, so
 * their order relative to the drawing is kept. Of picks records by operation, and Dump joins their
 * one-line texts so that a whole drawing sequence can be compared as a string.
 */
#include "platform/canvas/recording_canvas.h"

#include <cstdio>

#include "foundation/helpers.h"

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// an operation is added.
const char* OpName(CanvasRecord::Op op) {
    switch (op) {
        case CanvasRecord::Op::Line: return "Line";
        case CanvasRecord::Op::Polygon: return "Polygon";
        case CanvasRecord::Op::Ellipse: return "Ellipse";
        case CanvasRecord::Op::RoundRect: return "RoundRect";
        case CanvasRecord::Op::FillPath: return "FillPath";
        case CanvasRecord::Op::StrokePath: return "StrokePath";
        case CanvasRecord::Op::FillRect: return "FillRect";
        case CanvasRecord::Op::FillRegion: return "FillRegion";
        case CanvasRecord::Op::ClipRect: return "ClipRect";
        case CanvasRecord::Op::ClipRegion: return "ClipRegion";
        case CanvasRecord::Op::ResetClip: return "ResetClip";
        case CanvasRecord::Op::BitBlt: return "BitBlt";
        case CanvasRecord::Op::Char: return "Char";
        case CanvasRecord::Op::GlyphInRect: return "GlyphInRect";
    }
    return "?";
}

// Prints red first although the colour value holds red in its low byte: 0x000000FF becomes
// "FF0000".
std::string Hex(CanvasColor c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", CanvasRed(c), CanvasGreen(c), CanvasBlue(c));
    return buf;
}

// Points lose their fraction here, so paths that differ by less than a pixel can give equal
// coordinates.
void AddPath(CanvasRecord& rec, const CanvasPath& path) {
    for (const CanvasPath::Point& p : path.points) {
        rec.v.push_back(TruncToInt(p.x));
        rec.v.push_back(TruncToInt(p.y));
    }
    rec.pathOps = path.ops;
}

// Four numbers a rectangle, so a region of three rectangles gives twelve; an empty region leaves
// the list empty.
void AddRegion(CanvasRecord& rec, const CanvasRegion& region) {
    for (size_t i = 0; i < region.RectCount(); ++i) {
        const myrect r = region.Rect(i);
        rec.v.insert(rec.v.end(), {r.left, r.top, r.right, r.bottom});
    }
}

}  // namespace

std::string CanvasRecord::ToString() const {
    std::string s = OpName(op);
    for (int32_t x : v) {
        s += ' ';
        s += std::to_string(x);
    }
    // Only the attributes that matter to the operation are printed; clips and BitBlt show
    // coordinates alone. pathOps has no text form, so a test about it must read the record itself.
    switch (op) {
        case Op::Line:
        case Op::StrokePath:
            s += " pen=" + std::to_string(pen.width) + (pen.style == PenStyle::Dot ? "dot" : "") + ":" + Hex(pen.color);
            break;
        case Op::Polygon:
        case Op::Ellipse:
        case Op::RoundRect:
            s += " pen=" + std::to_string(pen.width) + (pen.style == PenStyle::Null ? "null" : "") + ":" +
                 Hex(pen.color) + " brush=" + (brush.hollow ? std::string("hollow") : Hex(brush.color));
            break;
        case Op::FillPath:
        case Op::FillRect:
        case Op::FillRegion:
            s += " brush=" + (brush.hollow ? std::string("hollow") : Hex(brush.color));
            break;
        case Op::Char:
        case Op::GlyphInRect:
            s += " code=" + std::to_string(code) + (doubleByte ? " db" : "") + " font=" + font.face + "/" +
                 std::to_string(font.pixelHeight) + (font.bold ? "b" : "") + (font.italic ? "i" : "") +
                 " text=" + Hex(textColor);
            break;
        default:
            break;
    }
    if (mix == MixMode::NotXorPen) {
        s += " notxor";
    }
    return s;
}

std::vector<CanvasRecord> RecordingCanvas::Of(CanvasRecord::Op op) const {
    std::vector<CanvasRecord> out;
    for (const CanvasRecord& r : records_) {
        if (r.op == op) {
            out.push_back(r);
        }
    }
    return out;
}

std::string RecordingCanvas::Dump() const {
    std::string s;
    for (const CanvasRecord& r : records_) {
        s += r.ToString();
        s += '\n';
    }
    return s;
}

// The state is copied, so a later change of pen or brush does not alter earlier records. The
// returned reference is good only until the next Add, which may move the vector's storage; callers
// finish their record first.
CanvasRecord& RecordingCanvas::Add(CanvasRecord::Op op) {
    CanvasRecord& r = records_.emplace_back();
    r.op = op;
    r.pen = pen_;
    r.brush = brush_;
    r.textColor = textColor_;
    r.mix = mix_;
    return r;
}

void RecordingCanvas::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Add(CanvasRecord::Op::Line).v = {x0, y0, x1, y1};
}

void RecordingCanvas::DrawPolygon(const mypoint* points, size_t count) {
    CanvasRecord& r = Add(CanvasRecord::Op::Polygon);
    for (size_t i = 0; i < count; ++i) {
        r.v.push_back(points[i].x);
        r.v.push_back(points[i].y);
    }
}

void RecordingCanvas::Ellipse(const myrect& b) { Add(CanvasRecord::Op::Ellipse).v = {b.left, b.top, b.right, b.bottom}; }

void RecordingCanvas::RoundRect(const myrect& b, int32_t ellipseWidth, int32_t ellipseHeight) {
    Add(CanvasRecord::Op::RoundRect).v = {b.left, b.top, b.right, b.bottom, ellipseWidth, ellipseHeight};
}

void RecordingCanvas::FillPath(const CanvasPath& path) { AddPath(Add(CanvasRecord::Op::FillPath), path); }

void RecordingCanvas::StrokePath(const CanvasPath& path) { AddPath(Add(CanvasRecord::Op::StrokePath), path); }

void RecordingCanvas::FillRect(const myrect& rect, const CanvasBrush& brush) {
    CanvasRecord& r = Add(CanvasRecord::Op::FillRect);
    r.v = {rect.left, rect.top, rect.right, rect.bottom};
    // Replaces the brush stamped by Add, since this fill uses the one passed in.
    r.brush = brush;
}

void RecordingCanvas::FillRegion(const CanvasRegion& region, const CanvasBrush& brush) {
    CanvasRecord& r = Add(CanvasRecord::Op::FillRegion);
    AddRegion(r, region);
    r.brush = brush;
}

void RecordingCanvas::SetClipRect(const myrect& rect) {
    // The clip is only logged: later records keep their full coordinates, even outside it.
    Add(CanvasRecord::Op::ClipRect).v = {rect.left, rect.top, rect.right, rect.bottom};
}

void RecordingCanvas::SetClipRegion(const CanvasRegion& region) { AddRegion(Add(CanvasRecord::Op::ClipRegion), region); }

void RecordingCanvas::ResetClip() { Add(CanvasRecord::Op::ResetClip); }

// The source canvas is not recorded, only the offsets into it.
void RecordingCanvas::BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Canvas&, int32_t sx, int32_t sy) {
    Add(CanvasRecord::Op::BitBlt).v = {x, y, w, h, sx, sy};
}

void RecordingCanvas::DrawChar(const CanvasFont& font, int32_t x, int32_t y, uint32_t code, bool doubleByte) {
    CanvasRecord& r = Add(CanvasRecord::Op::Char);
    r.v = {x, y};
    r.font = font;
    r.code = code;
    r.doubleByte = doubleByte;
}

// doubleByte keeps its default here, so the text of these records has no " db".
void RecordingCanvas::DrawGlyphInRect(const CanvasFont& font, const myrect& rect, uint32_t code) {
    CanvasRecord& r = Add(CanvasRecord::Op::GlyphInRect);
    r.v = {rect.left, rect.top, rect.right, rect.bottom};
    r.font = font;
    r.code = code;
}
