// The user-data folder and its sub-folders. Every file the user owns (clips, style sets, colours, temporary files,
// auto-recovery copies) lives under
//   <documents>/Quintalex Equation Editor/Quintalex Mini/Quintalex User Data v7/
// where <documents> is $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR entry of user-dirs.dirs, else ~/Documents.
// Every folder path ends with '/'. The Get...Folder operations create what is missing; on failure they return
// false and leave the path empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The user's documents folder (not created); "" when it cannot be found.
std::string GetDocumentsFolder();

// The user-data folder that GetUserDataFolder uses, without creating anything; false when none can be found.
bool LocateUserDataFolder(std::string& path);

// The user-data folder, each missing level created. On the first failure in a process a message is shown.
bool GetUserDataFolder(std::string& path);

// "Clips/" of the user-data folder, or its sub-folder for a non-empty group name; only the last folder is
// created. A group name that is not one plain folder name ("", ".", "..", or holding '/') is refused.
bool GetClipsFolder(std::string& path, std::string_view group = {});
// "StyleSets/" of the user-data folder, or the user's chosen folder when useOverride is set and overridePath is
// longer than 2 characters and names an existing folder. Callers pass the import/export options
// "UseDefaultPathStyleSet" (on only when exactly 1) and "DefaultPathStyleSet".
bool GetStyleSetsFolder(std::string& path, bool useOverride, std::string_view overridePath);
bool GetColorFolder(std::string& path);
bool GetTemporaryFolder(std::string& path);
bool GetAutoRecoveryFolder(std::string& path);

// The path of "MATHML.DTD" in the user-data folder, the MathML character entity DTD the MathML reader loads. An
// existing file is kept as it is; a missing one is written from the compiled-in resource (through a temporary
// and a rename, so a failed write leaves no file). False, and the path empty, when the folder or the file cannot
// be had.
bool GetMathMLDtdPath(std::string& path);

// The names of the clip groups (the sub-folders of the Clips folder), in the order the file system gives them;
// empty when the Clips folder is missing.
void ListClipGroups(std::vector<std::string>& groups);

// The text shown when the user-data folder cannot be created.
extern const char kUserDataFolderError[];
// Allows the once-per-process message of GetUserDataFolder to show again.
void ResetUserDataFolderMessage();
