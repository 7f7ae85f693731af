// Every drag of the program starts here. The data travels in the drag's own MIME data, under the program's
// private types where it is the program's own, and the receivers read it from the drop; the clipboard is never
// touched by a drag. Dragging is modal (it returns when the drop ends), so tests install a recording source.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QObject;

class DragSource {
public:
    virtual ~DragSource() = default;
    // Drags the data (given up to the drag) with the allowed actions; the action the drop took, or
    // Qt::IgnoreAction when it was cancelled. `origin` is the object that starts the drag (the receivers see it as
    // the drop's source); null means the application.
    static Qt::DropAction Start(std::unique_ptr<QMimeData> data, Qt::DropActions allowed, QObject* origin = nullptr);

    // Installs a source (not owned) and returns the previous one; null restores the window system's drag.
    static DragSource* Install(DragSource* source);

protected:
    virtual Qt::DropAction Run(std::unique_ptr<QMimeData> data, Qt::DropActions allowed, QObject* origin) = 0;
};

// The window system's drag (QDrag).
class QtDragSource final : public DragSource {
protected:
    Qt::DropAction Run(std::unique_ptr<QMimeData> data, Qt::DropActions allowed, QObject* origin) override;
};

// A test's source: records every drag (its formats with their bytes and the allowed actions) and ends it with the
// action `result`, or with what `onDrop` returns when set (a test delivers the data to a receiver there).
// Installed for the object's lifetime.
class RecordingDragSource final : public DragSource {
public:
    struct Drag {
        QList<QPair<QString, QByteArray>> formats;  // in the order the data lists them
        Qt::DropActions allowed;
        QObject* origin = nullptr;
        // The bytes of one format; empty when the drag did not carry it.
        QByteArray Data(const QString& format) const;
        bool Has(const QString& format) const;
    };

    RecordingDragSource();
    ~RecordingDragSource() override;
    RecordingDragSource(const RecordingDragSource&) = delete;
    RecordingDragSource& operator=(const RecordingDragSource&) = delete;

    std::vector<Drag> drags;
    Qt::DropAction result = Qt::IgnoreAction;
    std::function<Qt::DropAction(const QMimeData& data, Qt::DropActions allowed)> onDrop;

protected:
    Qt::DropAction Run(std::unique_ptr<QMimeData> data, Qt::DropActions allowed, QObject* origin) override;

private:
    DragSource* previous_;
};
