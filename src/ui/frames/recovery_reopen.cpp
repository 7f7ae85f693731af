// The reopening of the recovery copies a crash left behind: each equation becomes an untitled document
// "Recovered Equation-n", marked modified so that closing it asks before its only copy goes. A reopened copy
// becomes the document's own autosave file: it stays until the document's next autosave replaces it (a second
// crash before that finds it again) and goes when the document closes. A copy that holds no equation is deleted;
// one that cannot be read moves to the folder's "Unreadable" subfolder (never over another file), and one whose
// load failed stays for the next start. Holding Shift discards every copy.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_modes.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "exchange/autosave_file.h"
#include "foundation/myinputstream.h"
#include "platform/folders.h"
#include "platform/keyboard.h"
#include "platform/paths.h"
#include "ui/frames/mainframe.h"

namespace {

constexpr size_t kMostPerStart = 100;
constexpr const char kUnreadableFolder[] = "Unreadable";

bool IsRecoveryName(const std::string& name) {
    if (name.size() < 5) {
        return false;
    }
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return ext == ".qxf";
}

// The regular "*.qxf" files of the folder in the order the file system lists them, at most `most`.
std::vector<std::string> CollectRecoveryFiles(const std::string& folder, size_t most) {
    std::vector<std::string> paths;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return paths;
    }
    while (paths.size() < most) {
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            break;
        }
        const std::string name = entry->d_name;
        struct stat info {};
        if (!IsRecoveryName(name) || stat((folder + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        paths.push_back(folder + name);
    }
    closedir(dir);
    return paths;
}

// Moves an unreadable copy into the subfolder under a name no file there has; false leaves it where it was.
bool MoveToUnreadable(const std::string& folder, const std::string& path) {
    const std::string target = folder + kUnreadableFolder + "/";
    if (!MakeDirectory(target)) {
        return false;
    }
    const std::string name = path.substr(folder.size());
    const std::string stem = name.substr(0, name.size() - 4);
    const std::string ext = name.substr(name.size() - 4);
    for (int i = 0; i < 10000; ++i) {
        const std::string candidate = target + (i == 0 ? name : stem + "-" + std::to_string(i) + ext);
        // A hard link never replaces what is there; the copy then leaves the recovery folder.
        if (link(path.c_str(), candidate.c_str()) == 0) {
            unlink(path.c_str());
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// Reads a copy into a document without naming the document after it; false when it could not be loaded.
bool LoadInto(CQuintalexDoc& doc, const std::string& path) {
    std::string bytes, error;
    if (!ReadFileLimited(path, bytes, error, kEquationFileLimit)) {
        return false;
    }
    mybufferinputstream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (doc.LoadFromQxfStream(&stream) != 1) {
        return false;
    }
    if (CQuintalexView* view = doc.GetView()) {
        view->UpdateScrollSizes();
    }
    return true;
}

}  // namespace

void CMainFrame::ReopenRecoveredEquations() {
    std::string folder;
    if (!GetAutoRecoveryFolder(folder)) {
        return;
    }
    CQuintalexApp* app = CQuintalexApp::Instance();
    int n = 1;
    for (const std::string& path : CollectRecoveryFiles(folder, kMostPerStart)) {
        if (Keyboard().IsShiftDown()) {
            unlink(path.c_str());  // Shift held at start discards the copies
            continue;
        }
        bool empty = true;
        if (!TestRecoveryFile(path, empty)) {
            MoveToUnreadable(folder, path);
            continue;
        }
        if (empty) {
            unlink(path.c_str());
            continue;
        }
        if (app == nullptr) {
            continue;
        }
        app->OnFileNew();
        CQuintalexDoc* doc = GetActiveQuintalexDoc();
        if (doc == nullptr) {
            continue;  // kept for the next start
        }
        if (!LoadInto(*doc, path)) {
            doc->OnCloseDocument();
            continue;
        }
        char title[64];
        std::snprintf(title, sizeof title, "%s-%d", "Recovered Equation", n++);
        doc->SetTitle(QString::fromLatin1(title));
        doc->SetPathName(QString(), false);
        if (doc->Engine() != nullptr) {
            // The next autosave tick writes its copy anew.
            doc->Engine()->modified = 1;
            doc->Engine()->changedSinceAutosave = 1;
        }
        doc->SetModifiedFlag(true);
        // Its copy stays as the document's autosave file until the next tick replaces it; a document that keeps
        // no autosave file (recovery was off when it was made) leaves nothing to replace it, and the copy goes.
        if (!doc->Autosave().Adopt(path)) {
            unlink(path.c_str());
        }
    }
}
