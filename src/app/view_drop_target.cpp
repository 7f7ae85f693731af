/*
 * Takes what is dragged over an equation view and inserts it at the caret. While the drag moves,
 * OnDragOver accepts or refuses it and moves the caret along, so OnDrop needs no point and relies
 * on the caret already being in place. OnDrop then picks one of three routes by the data's format.
 * Equations and text go through the engine's Paste with the data lent by a paste channel, whereas
 * palette items are inserted directly. A successful insertion marks both the engine and the
 * document as modified.
 */
#include "app/view_drop_target.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <string>

#include "app/app_modes.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "editing/commands/paste_channel.h"
#include "platform/clipboard_formats.h"
#include "ui/frames/colour/colour_bar.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/palettes/tool_palette.h"

namespace {

// The length is passed explicitly because a string_view need not end in a null character.
QString Mime(std::string_view type) { return QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())); }

}  // namespace

Qt::DropAction cquintalexview_droptarget::OnDragOver(const QMimeData* data, QPoint point) {
    // A file list is refused even if the same drag also offers text.
    if (view_ == nullptr || view_->Engine() == nullptr || data == nullptr || view_->DraggingOut() ||
        data->hasFormat(QStringLiteral("text/uri-list"))) {
        return Qt::IgnoreAction;
    }
    if (!data->hasFormat(Mime(kMimeText)) && !data->hasFormat(Mime(kMimeQuintalex)) && !DecodePaletteItem(*data)) {
        return Qt::IgnoreAction;
    }
    // The caret follows the pointer (the point as the window gives it, margin included).
    view_->BeginMouseSelection(point.x(), point.y());
    return Qt::CopyAction;
}

bool cquintalexview_droptarget::OnDrop(const QMimeData* data, QPoint) {
    if (view_ == nullptr) {
        return false;
    }
    // Comes before the tests below so that a refused drop also stops the timer.
    view_->StopDragTimer();
    CQuintalexDoc* doc = view_->GetQuintalexDoc();
    if (doc == nullptr || doc->Engine() == nullptr || data == nullptr || view_->DraggingOut() ||
        data->hasFormat(QStringLiteral("text/uri-list"))) {
        return false;
    }
    // A drag may offer several formats at once. The equation format is tried first and plain text
    // last, so an equation that also carries text is inserted as an equation.
    if (data->hasFormat(Mime(kMimeQuintalex))) {
        return DropEquation(data->data(Mime(kMimeQuintalex)));
    }
    if (const auto item = DecodePaletteItem(*data)) {
        return DropItem(item->kind, item->group, item->item);
    }
    if (data->hasFormat(Mime(kMimeText))) {
        return DropText(data->data(Mime(kMimeText)));
    }
    return false;
}

void cquintalexview_droptarget::OnDragLeave() {
    if (view_ != nullptr) {
        view_->StopDragTimer();
    }
}

bool cquintalexview_droptarget::DropEquation(const QByteArray& qxf) {
    CQuintalexDoc* doc = view_->GetQuintalexDoc();
    ceqn_editor* e = doc->Engine();
    bool pasted = false;
    {
        // The dropped bytes stand in for the clipboard only while the scope lives, so Paste has to
        // run inside this block.
        PasteChannelScope channel;
        channel.DroppedQxf(std::string(qxf.constData(), static_cast<size_t>(qxf.size())));
        pasted = e->Paste();
    }
    if (CMainFrame* frame = GetMainFrameWnd()) {
        // The lists show what the drop added to the document's colours; the chosen colour stays chosen.
        if (CColorListDialogBar* colours = frame->Bars().ColourWindow()) {
            colours->RefreshLists();
        }
        frame->UpdateSizeBar();
    }
    // Runs even when the paste was refused.
    doc->RefreshAfterLoad(QString(), false, true, true);
    if (pasted) {
        e->modified = 1;
        e->changedSinceAutosave = 1;
    }
    // Copied from the engine, not set to true, so a refused drop does not mark an unchanged
    // document.
    doc->SetModifiedFlag(e->modified != 0);
    return pasted;
}

bool cquintalexview_droptarget::DropText(const QByteArray& text) {
    CQuintalexDoc* doc = view_->GetQuintalexDoc();
    ceqn_editor* e = doc->Engine();
    {
        PasteChannelScope channel;
        channel.DroppedText(std::string(text.constData(), static_cast<size_t>(text.size())));
        if (e->Paste()) {
            e->modified = 1;
            e->changedSinceAutosave = 1;
            doc->SetModifiedFlag(true);
        }
    }
    e->ScrollCaretIntoView();
    doc->OnRefresh();
    return true;
}

bool cquintalexview_droptarget::DropItem(uint32_t kind, uint32_t group, uint32_t item) {
    CQuintalexDoc* doc = view_->GetQuintalexDoc();
    ceqn_editor* e = doc->Engine();
    // Kind 1 is a symbol; every other kind is taken as a template.
    const bool inserted = kind == 1 ? e->InsertSymbol(group, item) : e->InsertTemplate(group, item);
    // Layout comes before rendering, and rendering before presenting, as each uses the result of
    // the step before. The focus then moves to the view, so that typing goes on in the equation
    // and not in the palette.
    view_->LayoutRoot();
    view_->RenderEquation();
    view_->PresentSequence();
    view_->setFocus(Qt::OtherFocusReason);
    if (!inserted) {
        return false;
    }
    e->modified = 1;
    e->changedSinceAutosave = 1;
    doc->SetModifiedFlag(true);
    return true;
}
