// The autosave copy of one document: while recovery is on ("CheckAutoRecover2"), the main window's timer asks
// the active document's object to save, which writes the whole equation as QXF text to its own file in the
// AutoRecovery folder when the equation changed since the last autosave, at most once every 15 seconds. Closing
// the document deletes the file; a file left by a crash is tested at the next start with TestRecoveryFile.
#pragma once

#include <cstdint>
#include <string>

class ceqn_editor;

class cautosave_file {
public:
    // Seconds between two writes of the same file.
    static constexpr int64_t kInterval = 15;
    // The counters tried for a free name.
    static constexpr int kMaxCounter = 100;

    cautosave_file() = default;
    cautosave_file(const cautosave_file&) = delete;
    cautosave_file& operator=(const cautosave_file&) = delete;

    // Detaches; the file is left alone (a document being destroyed without closing keeps its copy).
    void Reset();
    // Deletes the current file when attached, then attaches to the editor when recovery is enabled now, else
    // stays detached. Always true.
    bool Attach(ceqn_editor* owner);
    // False when not attached; otherwise deletes the file (when one was named), forgets its name and detaches.
    bool Delete();
    // Takes a recovery copy that a crash left as this document's file (when attached): the copy stays until this
    // object's next write replaces it, and goes when the document closes. A file named before is deleted first.
    // False, and the copy left alone, when not attached.
    bool Adopt(const std::string& path);
    // Names a free file "<AutoRecovery folder><time>-<counter>.qxf": the time in seconds as a signed 32-bit
    // number, read anew for each try, and the first counter from 1 to 100 whose file does not exist. False (and
    // the name empty) when the folder cannot be had or all 100 names are taken.
    bool MakeName();
    // The timer's entry. False when not attached or when the write failed; true when nothing was due or the
    // file was written. A write is due when the equation changed since the last autosave and 15 seconds have
    // passed since the last write (or the last write lies in the future: the clock was set back). The changed
    // byte is cleared only by a complete write; a failed write is retried once 15 seconds have passed. The file
    // is replaced through a temporary beside it, so a failed write keeps the previous copy.
    bool Save();

    bool IsAttached() const { return owner_ != nullptr; }
    const std::string& Path() const { return path_; }
    int64_t LastWrite() const { return lastWrite_; }

    // The process-wide armed flag of the autosave timer: its first tick after start-up, and after any document
    // closed, only arms it.
    static bool IsArmed();
    static void SetArmed(bool armed);

private:
    ceqn_editor* owner_ = nullptr;
    std::string path_;
    int64_t lastWrite_ = 0;
};

// Tests a recovery file before it is reopened. True when it holds a QXF equation, with `empty` telling whether
// that equation has no content; false with `empty` true when it cannot be read (missing, unreadable, larger than
// an equation file may be) or is not QXF text.
bool TestRecoveryFile(const std::string& path, bool& empty);
