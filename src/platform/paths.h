// File-system helpers of the platform layer: the user's home and configuration folders, directory creation and
// replacing a file's contents safely. Paths are byte strings; folder paths returned here end with '/'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The path with a '/' at its end ("" stays "").
std::string WithSlash(std::string path);

// $HOME, else the password database's home folder; "" when neither is known. Ends with '/'.
std::string GetHomeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else the home folder + ".config/"; "" without either.
std::string GetConfigHome();
// The folder of the running program file; "" when it cannot be found.
std::string GetProgramFolder();

bool IsDirectory(const std::string& path);
bool PathExists(const std::string& path);

// Creates one folder (its parent must exist). True when the folder exists afterwards; *created tells whether
// this call made it.
bool MakeDirectory(const std::string& path, bool* created = nullptr);
// Creates a folder and every missing parent.
bool MakeDirectories(const std::string& path);

// Folders this process has created through MakeDirectory (a diagnostic count).
uint64_t CountFoldersCreated();

// Writes the bytes to a new temporary file beside the target and renames it over the target. On any failure
// the old file is left as it was and the temporary is removed.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

// Writes the bytes to a new temporary file beside the target and gives it the target's name only while that name
// is free. False, with no file left behind and an existing target untouched, on any failure.
bool WriteFileNew(const std::string& path, std::string_view bytes);

// Renames a file or folder without ever replacing what the new name already names (EEXIST then). False, with
// errno set, when the rename fails.
bool RenameNoReplace(const std::string& from, const std::string& to);

// The largest file read as one equation (QXF text, clip and native data, recovery copies): larger files are refused
// before any memory is taken for them.
constexpr size_t kEquationFileLimit = 64u * 1024u * 1024u;

// Reads a whole regular file of at most `limit` bytes into `out`. False, with the reason in `error`, when it is
// missing, not a regular file, longer than the limit or cannot be read; `out` is then empty.
bool ReadFileLimited(const std::string& path, std::string& out, std::string& error, size_t limit);

// Why this thread's last WriteFileReplacing or WriteFileNew failed: the system's error number (ENOSPC, EACCES,
// ENOENT ...); 0 after a write that went through, and after ClearLastWriteError.
int LastWriteError();
void ClearLastWriteError();
// The reason of a failed write as a sentence for the user ("There is no space left on the disk."); "" for 0.
std::string WriteErrorText(int error);

// Tests: every later WriteFileReplacing and WriteFileNew stops after writing `bytes` bytes of its temporary and
// fails with the system error `error` (by default a full disk's); with 0 bytes the temporary cannot even be made,
// as in a read-only or removed folder. kNoWriteFault ends the injection.
constexpr size_t kNoWriteFault = static_cast<size_t>(-1);
void InjectWriteFaultForTests(size_t bytes, int error = 0);
