/*
 * Handles the first showing and the closing of an equation window. showEvent measures the
 * equation, lets EquationWindowSize choose a size and shifts the window to lie inside the work
 * area; OnDocumentMayClose clears the changed marks in both the engine and the document.
 */
#include "ui/frames/child_frame.h"

#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QScrollBar>

#include <algorithm>

#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"

void CChildFrame::OnDocumentMayClose(Document* document) {
    if (auto* doc = dynamic_cast<CQuintalexDoc*>(document); doc != nullptr && doc->Engine() != nullptr) {
        doc->Engine()->modified = 0;
        doc->Engine()->changedSinceAutosave = 0;
    }
    document->SetModifiedFlag(false);
}

QSize EquationWindowSize(QSize area, QSize content) {
    const int width = std::max(area.width() * 9 / 10, content.width());
    const int height = std::max(area.height() * 9 / 10, content.height());
    // In an area 1000 wide, content of 500 gives 900 and content of 1200 is cut to 1000; an empty
    // area still gives 1.
    return QSize(std::max(std::min(width, area.width()), 1), std::max(std::min(height, area.height()), 1));
}

void CChildFrame::showEvent(QShowEvent* event) {
    ChildFrame::showEvent(event);
    QMdiArea* area = mdiArea();
    if (sized_ || area == nullptr || isMaximized() || isMinimized()) {
        return;
    }
    sized_ = true;
    const QSize room = area->viewport()->size();
    if (room.isEmpty()) {
        return;
    }
    // The equation's extent at its zoom, with this window's frame and scroll bars around the view's page.
    QSize content;
    if (auto* scroll = dynamic_cast<QAbstractScrollArea*>(GetView())) {
        const QSize page = scroll->viewport()->size();
        const QSize chrome = size() - page;
        content = QSize(scroll->horizontalScrollBar()->maximum() + page.width(),
                        scroll->verticalScrollBar()->maximum() + page.height()) +
                  chrome;
    }
    const QSize wanted = EquationWindowSize(room, content);
    // The wanted size never exceeds the room, so neither upper bound falls below 0, which
    // std::clamp requires.
    const QPoint at(std::clamp(x(), 0, room.width() - wanted.width()), std::clamp(y(), 0, room.height() - wanted.height()));
    setGeometry(QRect(at, wanted));
}
