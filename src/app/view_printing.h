// Printing a document's equation: laid out at the printer's resolution (one layout unit per printer pixel
// across), stretched to the printer's vertical resolution, and cut into as many pages as its height needs. The
// screen's zoom and display switches come back afterwards, laid out again, without a new screen rendering.
#pragma once

#include <cstdint>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;
class ceqn_editor;

// The zoom that makes one layout unit one printer pixel across: dpiX x 100 / 72, whole.
uint32_t PrintZoom(int32_t dpiX);

// The pages a printed height needs: whole pages of pageHeight, one more for a remainder; one page for a height
// of 0 or less or a page without height; at most 65535.
uint32_t PrintPageCount(int64_t printedHeight, int32_t pageHeight);

// Prints the equation on the printer: the pages of its range (all of them without a range, the part of a range
// beyond the last page left out). The number of pages printed; 0 when there was nothing to print or the printer
// could not start.
uint32_t PrintEquation(ceqn_editor& engine, QPrinter& printer);

// The dialogs of printing. A hook gets the kind, the printer, and for the preview the routine that prints into
// the preview's printer; true goes on (OK), false stops (Cancel). Tests put their own in place.
enum class PrintDialogKind { Print, Preview, Setup };
using PrintPagesRoutine = std::function<void(QPrinter* printer)>;
using PrintDialogHook =
    std::function<bool(PrintDialogKind kind, QPrinter& printer, const PrintPagesRoutine& pages, QWidget* parent)>;
// Installs a hook; an empty one restores the program's dialogs.
void SetPrintDialogHook(PrintDialogHook hook);
bool RunPrintDialog(PrintDialogKind kind, QPrinter& printer, const PrintPagesRoutine& pages, QWidget* parent);
