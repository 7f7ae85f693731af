// The document-view machinery of the multi-document window: documents made by a template together with their
// child frame and view, the document manager that holds the templates, and the MDI main frame.
#pragma once

#include <QAbstractScrollArea>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "app/framework/command_router.h"
#include "app/framework/dock_host.h"

class DocTemplate;
class QMdiArea;
class View;

// One open document. The title is what its frame shows; the path is empty while it is untitled. The framework's
// modified flag is kept apart from whatever the document's content keeps.
class Document : public CommandTarget {
public:
    Document();
    ~Document() override;

    const QString& GetTitle() const { return title_; }
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return path_; }
    // Takes the path (absolute) and, when asked, enters it into the recent files.
    void SetPathName(const QString& path, bool addToRecent = true);
    virtual bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified) { modified_ = modified; }

    virtual bool OnNewDocument() { return true; }
    virtual bool OnOpenDocument(const QString& path) { return false; }
    // Saves to the path (empty: ask for one); `replace` makes the document take the new name.
    virtual bool DoSave(const QString& path, bool replace) { return false; }
    // Asks whether to save a modified document: Yes saves (false when that fails), No goes on, Cancel stops.
    virtual bool SaveModified();
    // Closes every frame of the document and lets it go (deleted once control returns to the event loop).
    virtual void OnCloseDocument();

    DocTemplate* GetDocTemplate() const { return template_; }
    const std::vector<View*>& Views() const { return views_; }
    View* FirstView() const { return views_.empty() ? nullptr : views_.front(); }
    void UpdateFrameTitles();

private:
    friend class DocTemplate;
    friend class View;
    DocTemplate* template_ = nullptr;
    std::vector<View*> views_;
    QString title_;
    QString path_;
    bool modified_ = false;
};

// A view of one document inside a child frame.
class View : public QAbstractScrollArea, public CommandTarget {
public:
    explicit View(Document* document);
    ~View() override;
    Document* GetDocument() const { return document_; }
    // Called once the document is loaded and the frame is about to show.
    virtual void OnInitialUpdate() {}
    // The frame holding the view became active (true) or stopped being active.
    virtual void OnActivateView(bool activate) {}
    // The document is going away: the view forgets it.
    void DetachDocument();

private:
    Document* document_;
};

// The child window of one view.
class ChildFrame : public QMdiSubWindow {
public:
    explicit ChildFrame(View* view);
    View* GetView() const { return view_; }
    // Closes without asking (the document has already agreed).
    void CloseForDocument();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The document of the frame agreed to close (its save question is answered).
    virtual void OnDocumentMayClose(Document* document) {}

private:
    View* view_;
    bool closing_ = false;
};

// The main window: a menu, a status bar and the MDI area holding the child frames.
class MdiFrame : public QMainWindow, public CommandTarget {
public:
    MdiFrame();
    QMdiArea* MdiArea() const { return mdi_; }
    ChildFrame* ActiveChild() const;
    View* ActiveView() const;
    Document* ActiveDocument() const;
    // Shows a child frame and makes it the active one.
    void AddChild(ChildFrame* frame);
    // The toolbars and dock windows around the MDI area.
    DockHost& Docks() { return docks_; }
    // The child used most recently before `closing`, still open; null when there is none.
    QMdiSubWindow* PreviousChild(const QMdiSubWindow* closing) const;
    // Makes the child the active one and gives its view the keyboard.
    void ActivateChild(QMdiSubWindow* child);

protected:
    // Called once the events of a child frame's going are done, whatever closed it (a "Save changes?" box answered,
    // the frame's own close button, the document closing with it): the area then holds only the children left. A
    // window may call it when a child is activated too.
    virtual void OnActiveChildChanged() {}

private:
    QMdiArea* mdi_;
    DockHost docks_{*this};
    QPointer<QMdiSubWindow> lastActive_;  // the child whose view was told it is active
    std::vector<QPointer<QMdiSubWindow>> used_;  // the children in the order last activated, the latest last
};

// Makes documents with their frame and view. The document string holds, separated by "\n": window title,
// document name, new-file name, filter text, default extension, file type id and file type name.
class DocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    using ViewFactory = std::function<View*(Document*)>;

    DocTemplate(QString documentString, DocumentFactory makeDocument, ViewFactory makeView);
    ~DocTemplate();
    QString GetDocString(int index) const;
    // Where the child frames go.
    void SetFrame(MdiFrame* frame) { frame_ = frame; }
    // Makes the child frame of a new view (a plain ChildFrame without one).
    using FrameFactory = std::function<ChildFrame*(View*)>;
    void SetFrameFactory(FrameFactory makeFrame) { makeFrame_ = std::move(makeFrame); }
    // A new document (empty path) or a document read from the path; null when it failed (nothing is left open).
    Document* OpenDocumentFile(const QString& path, bool makeVisible = true);
    const std::vector<std::unique_ptr<Document>>& Documents() const { return documents_; }
    // Takes a closing document out of the list; it is deleted once control returns to the event loop.
    void RemoveDocument(Document* document);

private:
    QString documentString_;
    DocumentFactory makeDocument_;
    ViewFactory makeView_;
    FrameFactory makeFrame_;
    MdiFrame* frame_ = nullptr;
    std::vector<std::unique_ptr<Document>> documents_;
    std::vector<std::unique_ptr<Document>> closed_;
    QObject guard_;  // cancels the pending clean-up when the template goes
};

// The templates of the application, in the order added.
class DocManager {
public:
    virtual ~DocManager() = default;
    void AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate) { templates_.push_back(std::move(docTemplate)); }
    const std::vector<std::unique_ptr<DocTemplate>>& Templates() const { return templates_; }
    // The New command.
    virtual void OnFileNew();
    // Every open document of every template.
    std::vector<Document*> AllDocuments() const;

private:
    std::vector<std::unique_ptr<DocTemplate>> templates_;
};

// Where recent files go; the application installs its list.
void SetRecentFileSink(std::function<void(const QString&)> sink);
