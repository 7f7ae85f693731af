#include "app/view_printing.h"

#include <QDialog>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include "app/app_modes.h"
#include "app/framework/modal_runner.h"
#include "app/framework/painter_canvas.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "exchange/equation_metafile.h"
#include "model/ceq.h"

namespace {

PrintDialogHook& Hook() {
    static PrintDialogHook hook;
    return hook;
}

// One page: the equation stretched to the printer's vertical resolution and moved up by the pages before it.
// What is drawn starts at the page's corner: the root moves right and down by as much as a nudged element reaches
// left of and above it (`drawn`, the root's box with every nudged element).
// A page of several shows its own slice only: what the pages before and after it print is not printed again in
// its top and bottom margins.
void PrintPage(QPainter& painter, ceqn_editor& engine, uint32_t page, uint32_t pages, const myrect& drawn,
               int64_t printedHeight, int32_t pageHeight) {
    const int32_t height = drawn.Height();
    painter.save();
    if (page > 1 || page < pages) {
        constexpr double kFar = 1e7;
        const double top = page > 1 ? 0.0 : -kFar;
        const double bottom = page < pages ? static_cast<double>(pageHeight) : kFar;
        painter.setClipRect(QRectF(-kFar, top, 2 * kFar, bottom - top));
    }
    painter.translate(0, -static_cast<double>(pageHeight) * static_cast<double>(page - 1));
    if (height > 0) {
        painter.scale(1.0, static_cast<double>(printedHeight) / static_cast<double>(height));
    }
    const myrect& root = engine.root->box;
    if (drawn.left != root.left || drawn.top != root.top) {
        painter.translate(static_cast<double>(root.left) - drawn.left, static_cast<double>(root.top) - drawn.top);
    }
    PainterCanvas canvas(painter);
    canvas.SetBkMode(BackgroundMode::Transparent);
    ceqn_draw draw(&engine);
    draw.DrawBox(&canvas, engine.root);
    painter.restore();
}

}  // namespace

uint32_t PrintZoom(int32_t dpiX) {
    const int32_t screen = GetDeviceResolutionX();
    if (dpiX <= 0 || screen <= 0) {
        return 0;
    }
    return static_cast<uint32_t>(dpiX) * 100u / static_cast<uint32_t>(screen);
}

uint32_t PrintPageCount(int64_t printedHeight, int32_t pageHeight) {
    if (printedHeight <= 0 || pageHeight <= 0) {
        return 1;
    }
    const int64_t pages = printedHeight / pageHeight + (printedHeight % pageHeight != 0 ? 1 : 0);
    return static_cast<uint32_t>(std::min<int64_t>(pages, 0xFFFF));
}

uint32_t PrintEquation(ceqn_editor& engine, QPrinter& printer) {
    if (engine.root == nullptr) {
        return 0;
    }
    const int32_t dpiX = printer.logicalDpiX();
    const int32_t dpiY = printer.logicalDpiY();
    const uint32_t zoom = PrintZoom(dpiX);
    if (zoom == 0 || dpiY <= 0) {
        return 0;
    }
    // The screen's zoom and switches come back, laid out again, however printing ends.
    const EquationPictureState state(engine, zoom);
    ceq::MarkDirtyUp(engine.root, &engine);
    engine.ForceLayoutBox(engine.root);
    // Every nudged element is printed, wherever its nudge carries it: the pages hold all of what is drawn.
    const myrect drawn = engine.GetDrawnBox(engine.root);
    const int32_t height = drawn.Height();
    const int64_t printedHeight =
        static_cast<int64_t>(std::trunc(static_cast<double>(height) * static_cast<double>(dpiY) / dpiX));
    const int32_t pageHeight = printer.height();
    // The page count is known before the first page, so that a range starting later still ends.
    const uint32_t pages = PrintPageCount(printedHeight, pageHeight);
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const uint32_t first = range ? static_cast<uint32_t>(printer.fromPage()) : 1;
    const uint32_t last = range && printer.toPage() > 0 ? std::min(static_cast<uint32_t>(printer.toPage()), pages)
                                                         : pages;
    if (first > last) {
        return 0;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return 0;
    }
    for (uint32_t page = first; page <= last; ++page) {
        if (page > first && !printer.newPage()) {
            painter.end();
            PainterCanvas::ForgetTextFaces();
            return page - first;
        }
        PrintPage(painter, engine, page, pages, drawn, printedHeight, pageHeight);
    }
    // The document is written at the end: the faces' copies it embeds are no longer needed after it.
    painter.end();
    PainterCanvas::ForgetTextFaces();
    return last - first + 1;
}

void SetPrintDialogHook(PrintDialogHook hook) { Hook() = std::move(hook); }

bool RunPrintDialog(PrintDialogKind kind, QPrinter& printer, const PrintPagesRoutine& pages, QWidget* parent) {
    if (Hook()) {
        return Hook()(kind, printer, pages, parent);
    }
    switch (kind) {
    case PrintDialogKind::Print: {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, 0xFFFF);
        return RunModal(dialog) == QDialog::Accepted;
    }
    case PrintDialogKind::Preview: {
        QPrintPreviewDialog dialog(&printer, parent);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&pages](QPrinter* target) {
            if (pages && target != nullptr) {
                pages(target);
            }
        });
        RunModal(dialog);
        return true;
    }
    case PrintDialogKind::Setup: {
        QPageSetupDialog dialog(&printer, parent);
        return RunModal(dialog) == QDialog::Accepted;
    }
    }
    return false;
}
