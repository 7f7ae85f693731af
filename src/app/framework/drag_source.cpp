/*
 * Routes a drag begun through Start to the installed source, or to a QDrag-based one when none is
 * installed. The installed pointer is shared by the whole process, unlocked and not owned. A
 * recording source occupies it while it lives and answers without a real drag.
 */
#include "app/framework/drag_source.h"

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QPointer>

namespace {

DragSource*& Installed() {
    static DragSource* source = nullptr;
    return source;
}

}  // namespace

Qt::DropAction DragSource::Start(std::unique_ptr<QMimeData> data, Qt::DropActions allowed, QObject* origin) {
    // Null data reads as a cancelled drag, and no source runs.
    if (!data) {
        return Qt::IgnoreAction;
    }
    static QtDragSource system;
    DragSource* source = Installed() != nullptr ? Installed() : &system;
    return source->Run(std::move(data), allowed, origin);
}

DragSource* DragSource::Install(DragSource* source) {
    DragSource* previous = Installed();
    Installed() = source;
    return previous;
}

Qt::DropAction QtDragSource::Run(std::unique_ptr<QMimeData> data, Qt::DropActions allowed, QObject* origin) {
    QObject* owner = origin != nullptr ? origin : QCoreApplication::instance();
    // exec runs an event loop in which the owner may die and take its child drag along; the
    // guarded pointer is then null and deleteLater is skipped.
    QPointer<QDrag> drag = new QDrag(owner);
    drag->setMimeData(data.release());  // the drag owns its data
    const Qt::DropAction action = drag->exec(allowed);
    if (drag) {
        drag->deleteLater();
    }
    return action;
}

// A format carried without bytes also gives an empty array; Has tells the two apart.
QByteArray RecordingDragSource::Drag::Data(const QString& format) const {
    for (const auto& entry : formats) {
        if (entry.first == format) {
            return entry.second;
        }
    }
    return QByteArray();
}

bool RecordingDragSource::Drag::Has(const QString& format) const {
    for (const auto& entry : formats) {
        if (entry.first == format) {
            return true;
        }
    }
    return false;
}

RecordingDragSource::RecordingDragSource() : previous_(DragSource::Install(this)) {}

// Recorders must be destroyed in reverse order of creation, since each reinstalls the pointer it
// found.
RecordingDragSource::~RecordingDragSource() { DragSource::Install(previous_); }

Qt::DropAction RecordingDragSource::Run(std::unique_ptr<QMimeData> data, Qt::DropActions allowed, QObject* origin) {
    Drag drag;
    drag.allowed = allowed;
    drag.origin = origin;
    for (const QString& format : data->formats()) {
        drag.formats.push_back({format, data->data(format)});
    }
    // Stored before onDrop runs, so the callback finds this drag last in the list.
    drags.push_back(std::move(drag));
    if (onDrop) {
        return onDrop(*data, allowed);
    }
    return result;
}
