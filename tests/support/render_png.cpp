/*
 * Draws an equation into a PNG through the editor's own layout and drawing code, and compares such
 * a picture with a golden one. QXF text is imported into a tree that a bare editor takes over; the
 * tree is laid out, a cairo canvas is sized from the laid-out root box, and the result is drawn
 * and saved. A failing step stops the ones after it and reports through the optional error string.
 * The comparison brings both files to one opaque pixel format and judges the share of pixels that
 * clearly differ.
 */
#include "support/render_png.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "platform/canvas/cairo_canvas.h"

namespace {

constexpr int32_t kMargin = 4;
constexpr double kMaxDifferingFraction = 0.005;
// A channel may be off by exactly this much; only a larger difference marks the pixel.
constexpr int kChannelTolerance = 48;

// The layout walk, when the equation has one.
template <class E>
bool LayOut(E& equation, ceq* root) {
    // The check is made at compile time and needs the template: for a dependent type the branch
    // not taken is never instantiated, so this builds even when E has no ForceLayoutBox.
    if constexpr (requires(E& e, ceq* b) { e.ForceLayoutBox(b); }) {
        equation.ForceLayoutBox(root);
        return true;
    } else {
        (void)equation;
        (void)root;
        return false;
    }
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface LoadPng(const std::string& path) {
    // Cairo reports a failed load through the surface's status, not by a null pointer, and the
    // error surface still has to be released.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Normalise to ARGB32 so that both pictures compare byte for byte.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                       cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(argb);
    // White goes down first, so transparent parts of the file become white and every resulting
    // pixel is opaque.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    // Cairo requires a flush before the pixel memory is read directly, as PixelAt does.
    cairo_surface_flush(argb);
    return Surface(argb);
}

uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
    uint32_t v;
    std::memcpy(&v, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4, 4);
    return v;
}

}  // namespace

bool RenderLayoutAvailable() {
    ceqn_editor probe{ceqn_editor::kBare};
    return LayOut(probe, nullptr);
}

bool RenderQxfToPng(const std::string& qxf, uint32_t zoom, const std::string& pngPath, std::string* error) {
    auto fail = [error](const char* message) {
        if (error != nullptr) {
            *error = message;
        }
        return false;
    };
    ceqn_editor editor{ceqn_editor::kBare};
    ceqn_import_mgr reader;
    mybufferinputstream stream(qxf.data(), static_cast<uint32_t>(qxf.size()));
    ceq* root = reader.Import(&stream, 0, &editor);
    if (root == nullptr) {
        return fail("the QXF text cannot be read");
    }
    // The settings read along with the equation go into the editor before layout and drawing
    // start.
    QxfAdoptSettings(reader.settings, editor);
    // Frees the tree the editor held so far while editor.root still leads to it; the imported tree
    // then takes its place.
    ceq::DeleteTree(editor.root);
    editor.SetRoot(root);
    return RenderEquationToPng(editor, zoom, pngPath, error);
}

bool RenderEquationToCanvas(ceqn_editor& editor, uint32_t zoom, CairoCanvas& canvas, std::string* error) {
    auto fail = [error](const char* message) {
        if (error != nullptr) {
            *error = message;
        }
        return false;
    };
    ceq* root = editor.root;
    if (root == nullptr) {
        return fail("no equation");
    }
    // These values are set before layout and stay in the caller's editor after the call.
    editor.zoom = zoom;
    editor.showEmptySlots = 0;
    editor.showControls = 0;
    if (!LayOut(editor, root)) {
        return fail("no layout walk in this build");
    }
    // The margin is added on both sides, so a box 100 wide gives a canvas of 108. The lower bound
    // of 1 keeps the size positive for a degenerate box.
    const int32_t w = std::max(1, root->box.Width() + 2 * kMargin);
    const int32_t h = std::max(1, root->box.Height() + 2 * kMargin);
    if (!canvas.Create(w, h)) {
        return fail("no image of the equation's size");
    }
    canvas.SetBkMode(BackgroundMode::Transparent);
    // Shifts the drawing so that the box's corner lands at the margin: with box.left 10 the origin
    // is 6, and the box starts at pixel column 4.
    canvas.SetWindowOrigin(root->box.left - kMargin, root->box.top - kMargin);
    ceqn_draw draw(&editor);
    draw.DrawBox(&canvas, root);
    return true;
}

bool RenderEquationToPng(ceqn_editor& editor, uint32_t zoom, const std::string& pngPath, std::string* error) {
    CairoCanvas canvas;
    if (!RenderEquationToCanvas(editor, zoom, canvas, error)) {
        return false;
    }
    if (!canvas.WritePng(pngPath)) {
        if (error != nullptr) {
            *error = "the picture cannot be written";
        }
        return false;
    }
    return true;
}

PngComparison ComparePng(const std::string& actualPath, const std::string& goldenPath, const std::string& diffPath) {
    PngComparison result;
    Surface actual = LoadPng(actualPath);
    Surface golden = LoadPng(goldenPath);
    if (!actual || !golden) {
        // With both pictures missing, the message names the golden one.
        result.message = !golden ? "no golden picture " + goldenPath : "no actual picture " + actualPath;
        return result;
    }
    const int w = cairo_image_surface_get_width(actual.get());
    const int h = cairo_image_surface_get_height(actual.get());
    // Pixels are paired by position, so sizes must agree exactly; otherwise no difference picture
    // is made.
    if (w != cairo_image_surface_get_width(golden.get()) || h != cairo_image_surface_get_height(golden.get())) {
        result.message = "size " + std::to_string(w) + "x" + std::to_string(h) + " differs from the golden's " +
                         std::to_string(cairo_image_surface_get_width(golden.get())) + "x" +
                         std::to_string(cairo_image_surface_get_height(golden.get()));
        return result;
    }
    Surface diff(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    uint8_t* d = cairo_image_surface_get_data(diff.get());
    const int stride = cairo_image_surface_get_stride(diff.get());
    uint64_t differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t a = PixelAt(actual.get(), x, y);
            const uint32_t g = PixelAt(golden.get(), x, y);
            bool differs = false;
            // Shifts 0, 8 and 16 cover blue, green and red. Alpha is left out because LoadPng made
            // both pictures opaque.
            for (int shift = 0; shift < 24; shift += 8) {
                const int ca = static_cast<int>((a >> shift) & 0xFF);
                const int cg = static_cast<int>((g >> shift) & 0xFF);
                differs = differs || std::abs(ca - cg) > kChannelTolerance;
            }
            // Matching pixels show a pale copy of the golden picture, taken from its green
            // channel: 0 becomes 192 and 255 stays 255, so the red marks stand out.
            const uint32_t grey = 0xC0 + (((g >> 8) & 0xFF) >> 2);
            const uint32_t out = differs ? 0xFFFF0000u : (0xFF000000u | (grey << 16) | (grey << 8) | grey);
            std::memcpy(d + y * stride + x * 4, &out, 4);
            differing += differs ? 1 : 0;
        }
    }
    // Cairo must be told that the pixels were written behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(diff.get());
    result.differingFraction = static_cast<double>(differing) / (static_cast<double>(w) * h);
    // The limit is inclusive: in a 200 x 100 picture 100 differing pixels still match and 101 do
    // not.
    result.match = result.differingFraction <= kMaxDifferingFraction;
    if (!result.match) {
        cairo_surface_write_to_png(diff.get(), diffPath.c_str());
        result.message = std::to_string(differing) + " pixels differ (" +
                         std::to_string(result.differingFraction * 100.0) + " %); difference in " + diffPath;
    }
    return result;
}
