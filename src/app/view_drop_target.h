// The equation view's drop target: equations dragged from views and the clips palette, palette items and plain
// text. While a drag passes over the view the caret follows the pointer; the drop inserts at that caret. Only the
// drag's own data counts, never the clipboard; files are the main frame's, and a drag that started in this view
// is refused.
#pragma once

#include <QPoint>
#include <Qt>

class CQuintalexView;
class QMimeData;

class cquintalexview_droptarget {
public:
    explicit cquintalexview_droptarget(CQuintalexView* view) : view_(view) {}

    // The action a drop here would take at a point in client coordinates: Qt::CopyAction or Qt::IgnoreAction.
    // An acceptable drag moves the caret to the point.
    Qt::DropAction OnDragOver(const QMimeData* data, QPoint point);
    // Inserts what the drop carries at the caret; true when something was inserted (a dropped text that the
    // paste refuses still counts, as a text paste does). The point is not used.
    bool OnDrop(const QMimeData* data, QPoint point);
    // The drag left the view.
    void OnDragLeave();

private:
    bool DropEquation(const QByteArray& qxf);
    bool DropText(const QByteArray& text);
    bool DropItem(uint32_t kind, uint32_t group, uint32_t item);

    CQuintalexView* view_;
};
