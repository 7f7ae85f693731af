/*
 * Keeps a recovery copy of an open equation as QXF text and tests such a copy before it is
 * reopened. Attach binds the object to an editor, and Save, Adopt and Delete return false without
 * one. The first write picks a file name through MakeName, and later writes replace that same file
 * until Delete unlinks it. The editor's changedSinceAutosave byte decides whether there is
 * anything to write.
 */
#include "exchange/autosave_file.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string_view>

#include "editing/ceqn_editor.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace {

bool g_armed = false;

}  // namespace

bool cautosave_file::IsArmed() { return g_armed; }

void cautosave_file::SetArmed(bool armed) { g_armed = armed; }

void cautosave_file::Reset() { owner_ = nullptr; }

bool cautosave_file::Attach(ceqn_editor* owner) {
    if (owner_ != nullptr) {
        Delete();
    }
    owner_ = IsAutoRecoverEnabled() != 0 ? owner : nullptr;
    return true;
}

bool cautosave_file::Delete() {
    if (owner_ == nullptr) {
        return false;
    }
    if (!path_.empty()) {
        unlink(path_.c_str());
        path_.clear();
    }
    owner_ = nullptr;
    return true;
}

bool cautosave_file::Adopt(const std::string& path) {
    if (owner_ == nullptr) {
        return false;
    }
    // The path already held must not be unlinked, since that would delete the very copy being
    // taken over.
    if (!path_.empty() && path_ != path) {
        unlink(path_.c_str());
    }
    path_ = path;
    lastWrite_ = 0;  // the next due tick writes
    return true;
}

bool cautosave_file::MakeName() {
    std::string folder;
    if (!GetAutoRecoveryFolder(folder)) {
        path_.clear();
        return false;
    }
    for (int counter = 1; counter <= kMaxCounter; ++counter) {
        const auto seconds = static_cast<int32_t>(static_cast<uint32_t>(GetClock().UnixTime()));
        char name[64];
        std::snprintf(name, sizeof name, "%d-%d.qxf", seconds, counter);
        // Folder and name are joined without a separator, so the folder has to end in one. If
        // 1700000000-1.qxf exists, the next try is 1700000000-2.qxf, or 1700000001-2.qxf when the
        // second has turned meanwhile.
        path_ = folder + name;
        if (!PathExists(path_)) {
            return true;
        }
    }
    path_.clear();
    return false;
}

bool cautosave_file::Save() {
    if (owner_ == nullptr) {
        return false;
    }
    if (owner_->changedSinceAutosave == 0) {
        return true;
    }
    // With a last write at 100, a tick at 114 returns below without writing, while one at 115 or
    // at a set-back 90 goes on.
    const int64_t now = GetClock().UnixTime();
    // A last write in the future means the clock was set back: the write is due rather than put off until the
    // clock passes it.
    if (lastWrite_ <= now && now < lastWrite_ + kInterval) {
        return true;
    }
    // Stamped before the attempt, so that a failure below also starts a new wait instead of being
    // retried at the next tick.
    lastWrite_ = now;
    try {
        ceqn_export_mgr writer;
        mystring text;
        if (!writer.WriteDocument(owner_, text)) {
            return false;
        }
        if (path_.empty() && !MakeName()) {
            return false;
        }
        if (!WriteFileReplacing(path_, std::string_view(text.c_str(), text.GetLength()))) {
            return false;
        }
    } catch (...) {
        return false;  // out of memory or a writer failure: the change stays pending
    }
    owner_->changedSinceAutosave = 0;
    return true;
}

bool TestRecoveryFile(const std::string& path, bool& empty) {
    empty = true;
    try {
        std::string bytes;
        std::string error;
        if (!ReadFileLimited(path, bytes, error, kEquationFileLimit)) {
            return false;
        }
        mybufferinputstream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ceqn_import_mgr reader(QxfBuiltInSettings());
        ceq* root = reader.Import(&stream, 0);
        if (root == nullptr) {
            return false;
        }
        // The root node alone does not count as content: it takes a child or a sibling to make the
        // equation non-empty.
        empty = root->firstChild == nullptr && root->next == nullptr;
        ceq::DeleteTree(root);
        return true;
    } catch (...) {
        empty = true;
        return false;
    }
}
