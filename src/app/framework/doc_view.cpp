/*
 * Ties documents, their views and the MDI child windows together from opening to closing. A
 * DocTemplate creates the document, view and frame, then loads the document and lets the view
 * initialise. Closing the frame of the last view offers to save, then OnCloseDocument closes the
 * frames, detaches the views and hands the document back to its template, which deletes it later
 * from the event loop. Document and View refer to each other by plain pointers, and DetachDocument
 * clears both sides. MdiFrame remembers the order in which children were used, to choose the one
 * that takes over.
 */
#include "app/framework/doc_view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <string>

#include "foundation/helpers.h"
#include "platform/codepage.h"
#include "platform/messages.h"

namespace {

// A local static is built on first use, so the sink can be set during start-up in any order. It is
// empty until then, which SetPathName tests for.
std::function<void(const QString&)>& RecentSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

}  // namespace

void SetRecentFileSink(std::function<void(const QString&)> sink) { RecentSink() = std::move(sink); }

// ---- Document ----

Document::Document() = default;

Document::~Document() {
    for (View* view : views_) {
        view->DetachDocument();
    }
}

void Document::SetTitle(const QString& title) {
    title_ = title;
    UpdateFrameTitles();
}

void Document::SetPathName(const QString& path, bool addToRecent) {
    // An empty path stays empty, because SaveModified takes that as "no file yet" and asks with
    // the title instead.
    path_ = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    if (addToRecent && !path_.isEmpty() && RecentSink()) {
        RecentSink()(path_);
    }
}

void Document::UpdateFrameTitles() {
    for (View* view : views_) {
        // Once a ChildFrame is found, the search ends and the main window around it keeps its own
        // title.
        bool framed = false;
        for (QWidget* w = view->parentWidget(); w != nullptr && !framed; w = w->parentWidget()) {
            if (auto* frame = dynamic_cast<ChildFrame*>(w)) {
                frame->setWindowTitle(title_);
                framed = true;
            }
        }
        // A view that is the centre of a single-document window gives that window its title.
        if (auto* window = qobject_cast<QMainWindow*>(view->window()); !framed && window != nullptr) {
            window->setWindowTitle(title_);
        }
    }
}

// True means the caller may go on closing. Cancel and a save that returns false both give false,
// so the document stays open. For the path "/tmp/a.txt" the question names "a.txt".
bool Document::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    const QString name = path_.isEmpty() ? title_ : QFileInfo(path_).fileName();
    const std::string text = Utf8ToCp1252Text(("Save changes to " + name + "?").toStdString());
    switch (Messages().Ask(text, MessageButtons::YesNoCancel)) {
    case kMessageYes:
        return DoSave(path_, true);
    case kMessageNo:
        return true;
    default:
        return false;
    }
}

void Document::OnCloseDocument() {
    // A copy, because DetachDocument takes entries out of views_ while the loop runs.
    const std::vector<View*> views = views_;
    for (View* view : views) {
        for (QWidget* w = view->parentWidget(); w != nullptr; w = w->parentWidget()) {
            if (auto* frame = dynamic_cast<ChildFrame*>(w)) {
                frame->CloseForDocument();
                break;
            }
        }
        // The view is still alive here: WA_DeleteOnClose deletes the closed frame, and the view in
        // it, only through deleteLater.
        view->DetachDocument();
    }
    views_.clear();
    if (template_ != nullptr) {
        // Must come last, as the template takes the document out of its list and schedules its
        // deletion.
        template_->RemoveDocument(this);
    }
}

// ---- View ----

View::View(Document* document) : document_(document) {
    if (document_ != nullptr) {
        document_->views_.push_back(this);
    }
}

View::~View() { DetachDocument(); }

// Can be called repeatedly: the closing document, the template and the view's own destructor all
// come through here, and calls after the first find a null pointer.
void View::DetachDocument() {
    if (document_ == nullptr) {
        return;
    }
    auto& views = document_->views_;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    document_ = nullptr;
}

// ---- ChildFrame ----

ChildFrame::ChildFrame(View* view) : view_(view) {
    // The subwindow takes ownership of the view, so the view goes when the frame does. The view
    // must not be null.
    setWidget(view);
    setAttribute(Qt::WA_DeleteOnClose);
    if (view->GetDocument() != nullptr) {
        setWindowTitle(view->GetDocument()->GetTitle());
    }
}

void ChildFrame::CloseForDocument() {
    // Set before close(), so that closeEvent skips the save question and does not close the
    // document again.
    closing_ = true;
    close();
}

void ChildFrame::closeEvent(QCloseEvent* event) {
    // The area would make its first window the active one; the window used before this one takes over instead.
    auto* owner = dynamic_cast<MdiFrame*>(window());
    // Read before anything closes, since the area changes its active window on the way. The
    // QPointer becomes null if the chosen window is destroyed meanwhile.
    const bool wasActive = owner != nullptr && owner->ActiveChild() == this;
    const QPointer<QMdiSubWindow> previous = wasActive ? owner->PreviousChild(this) : nullptr;
    if (!closing_) {
        Document* document = view_ != nullptr ? view_->GetDocument() : nullptr;
        // Only the last view asks to save; with two views open, closing one frame leaves the
        // document to the other.
        if (document != nullptr && document->Views().size() == 1) {
            if (!document->SaveModified()) {
                event->ignore();
                return;
            }
            OnDocumentMayClose(document);
            // OnCloseDocument calls CloseForDocument on this very frame, so the flag has to be up
            // before it.
            closing_ = true;
            document->OnCloseDocument();
        }
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && previous != nullptr) {
        owner->ActivateChild(previous);
    }
}

// ---- MdiFrame ----

MdiFrame::MdiFrame() : mdi_(new QMdiArea(this)) {
    setCentralWidget(mdi_);
    QObject::connect(mdi_, &QMdiArea::subWindowActivated, mdi_, [this](QMdiSubWindow* window) {
        if (window == nullptr) {
            return;  // the application lost the focus; the child stays the current one
        }
        QPointer<QMdiSubWindow> previous = lastActive_;
        lastActive_ = window;
        // Removing the window before appending it keeps it in the list once, the latest at the
        // end: A, B, C becomes B, C, A when A is activated. Entries of destroyed windows drop out
        // too.
        std::erase_if(used_, [window](const QPointer<QMdiSubWindow>& w) { return w == nullptr || w == window; });
        used_.emplace_back(window);
        // The old view is told before the new one. When the same window returns after a loss of
        // focus, its view gets only the call with true.
        if (previous != nullptr && previous != window) {
            if (auto* frame = dynamic_cast<ChildFrame*>(previous.data())) {
                if (View* view = frame->GetView()) {
                    view->OnActivateView(false);
                }
            }
        }
        if (auto* frame = dynamic_cast<ChildFrame*>(window)) {
            if (View* view = frame->GetView()) {
                view->OnActivateView(true);
            }
        }
    });
}

ChildFrame* MdiFrame::ActiveChild() const {
    // Unlike activeSubWindow, currentSubWindow still gives a child while the main window is
    // inactive, for instance behind a dialog.
    QMdiSubWindow* window = mdi_->currentSubWindow();
    if (window == nullptr) {
        window = mdi_->activeSubWindow();
    }
    return dynamic_cast<ChildFrame*>(window);
}

View* MdiFrame::ActiveView() const {
    ChildFrame* child = ActiveChild();
    return child != nullptr ? child->GetView() : nullptr;
}

Document* MdiFrame::ActiveDocument() const {
    View* view = ActiveView();
    return view != nullptr ? view->GetDocument() : nullptr;
}

QMdiSubWindow* MdiFrame::PreviousChild(const QMdiSubWindow* closing) const {
    const QList<QMdiSubWindow*> open = mdi_->subWindowList();
    // Walks from the latest use backwards: with B, C, A in the list and A closing, the answer is
    // C, or B if C is hidden.
    for (auto it = used_.rbegin(); it != used_.rend(); ++it) {
        QMdiSubWindow* w = it->data();
        if (w != nullptr && w != closing && open.contains(w) && !w->isHidden()) {
            return w;
        }
    }
    return nullptr;
}

void MdiFrame::ActivateChild(QMdiSubWindow* child) {
    if (child == nullptr || !mdi_->subWindowList().contains(child)) {
        return;
    }
    mdi_->setActiveSubWindow(child);
    if (auto* frame = dynamic_cast<ChildFrame*>(child); frame != nullptr && frame->GetView() != nullptr) {
        frame->GetView()->setFocus();
    } else if (child->widget() != nullptr) {
        child->widget()->setFocus();
    }
}

void MdiFrame::AddChild(ChildFrame* frame) {
    // The signal comes while the frame is still being destroyed; the zero timer delays
    // OnActiveChildChanged until that is finished.
    QObject::connect(frame, &QObject::destroyed, this,
                     [this] { QTimer::singleShot(0, this, [this] { OnActiveChildChanged(); }); });
    mdi_->addSubWindow(frame);
    frame->show();
    mdi_->setActiveSubWindow(frame);
    if (frame->GetView() != nullptr) {
        frame->GetView()->setFocus();
    }
}

// ---- DocTemplate ----

DocTemplate::DocTemplate(QString documentString, DocumentFactory makeDocument, ViewFactory makeView)
    : documentString_(std::move(documentString)),
      makeDocument_(std::move(makeDocument)),
      makeView_(std::move(makeView)) {}

DocTemplate::~DocTemplate() {
    closed_.clear();
    // Views still on screen must not reach their documents while these go.
    for (auto& document : documents_) {
        // Copied for the same reason as in OnCloseDocument: detaching a view changes the
        // document's list.
        for (View* view : std::vector<View*>(document->Views())) {
            view->DetachDocument();
        }
    }
}

QString DocTemplate::GetDocString(int index) const {
    const QStringList parts = documentString_.split(QLatin1Char('\n'));
    // For "a\nb", index 1 gives "b" and index 2 an empty string.
    return index >= 0 && index < parts.size() ? parts[index] : QString();
}

Document* DocTemplate::OpenDocumentFile(const QString& path, bool makeVisible) {
    std::unique_ptr<Document> owned = makeDocument_ ? makeDocument_() : nullptr;
    if (!owned) {
        Messages().Show("Failed to create empty document.");
        return nullptr;
    }
    Document* document = owned.get();
    document->template_ = this;
    // Owned by the list before the view and the load, so that a failure can go through
    // OnCloseDocument and RemoveDocument like a normal close.
    documents_.push_back(std::move(owned));

    View* view = makeView_ ? makeView_(document) : nullptr;
    ChildFrame* frame = nullptr;
    if (view != nullptr) {
        frame = makeFrame_ ? makeFrame_(view) : new ChildFrame(view);
        if (frame_ != nullptr && makeVisible) {
            frame_->AddChild(frame);
        }
    }
    // The view exists, and may already be on screen, before the document has its content; it must
    // cope with that until OnInitialUpdate.
    const bool ok = path.isEmpty() ? document->OnNewDocument() : document->OnOpenDocument(path);
    if (!ok) {
        // Nothing of a failed document stays open.
        if (std::find_if(documents_.begin(), documents_.end(),
                         [document](const auto& d) { return d.get() == document; }) != documents_.end()) {
            // Skipped when the document already closed itself during the load and has left the
            // list.
            document->OnCloseDocument();
        }
        return nullptr;
    }
    if (view != nullptr) {
        view->OnInitialUpdate();
        if (frame != nullptr) {
            // The load may have changed the title since the frame was created.
            frame->setWindowTitle(document->GetTitle());
        }
    }
    return document;
}

void DocTemplate::RemoveDocument(Document* document) {
    const auto it = std::find_if(documents_.begin(), documents_.end(),
                                 [document](const auto& d) { return d.get() == document; });
    if (it == documents_.end()) {
        return;
    }
    std::unique_ptr<Document> closing = std::move(*it);
    documents_.erase(it);
    // Without a template pointer, a further OnCloseDocument does not come back here.
    closing->template_ = nullptr;
    // The closing command may still be running inside the document: it goes once control is back in the loop.
    closed_.push_back(std::move(closing));
    // Only the first entry starts a timer; documents closed before it fires are deleted by the
    // same clear. With guard_ as its context, the timer is dropped if guard_ is destroyed first.
    if (closed_.size() == 1) {
        QTimer::singleShot(0, &guard_, [this] { closed_.clear(); });
    }
}

// ---- DocManager ----

void DocManager::OnFileNew() {
    if (templates_.empty()) {
        Messages().Show("Failed to create empty document.");
        return;
    }
    // A new document is of the first template's kind; null also covers an OnNewDocument that
    // refused.
    if (templates_.front()->OpenDocumentFile(QString()) == nullptr) {
        Messages().Beep(kBeepDefault);
    }
}

std::vector<Document*> DocManager::AllDocuments() const {
    std::vector<Document*> out;
    for (const auto& docTemplate : templates_) {
        // Documents waiting for deletion have already left this list, so they are not reported.
        // The pointers stay owned by the templates.
        for (const auto& document : docTemplate->Documents()) {
            out.push_back(document.get());
        }
    }
    return out;
}
