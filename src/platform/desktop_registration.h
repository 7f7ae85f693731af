// The program's desktop integration, made only on request ("/reg") and removed on "/unregister" and
// "/unregserver": a desktop entry that opens the files the program reads, and the QXF file type
// "application/x-quintalex-qxf" ("Quintalex Equation", *.qxf) for the shared MIME database. Both go under the
// user's data folder ($XDG_DATA_HOME, else ~/.local/share/); the desktop's caches are then refreshed with
// update-mime-database and update-desktop-database.
#pragma once

#include <functional>
#include <string>
#include <vector>

constexpr const char* kQxfMimeType = "application/x-quintalex-qxf";

// $XDG_DATA_HOME when it is an absolute path, else the home folder + ".local/share/"; "" without either. Ends
// with '/'.
std::string GetDataHome();
// The two files' paths under the data folder.
std::string DesktopEntryPath(const std::string& dataHome);
std::string MimePackagePath(const std::string& dataHome);

// A path as one argument of a desktop entry's Exec key: quoted, with the characters the quoting reserves escaped,
// then escaped as a string value of the entry file. False for a path with control characters, which the key
// cannot carry.
bool QuoteExecArgument(const std::string& path, std::string& out);
// The texts of the two files for the program at programPath.
std::string DesktopEntryText(const std::string& execArgument);
std::string MimePackageText();

// Runs a program with its argument list (no shell) and waits for it; the exit status, or -1 when it could not be
// started. Tests install their own.
using ToolRunner = std::function<int(const std::vector<std::string>& arguments)>;
int RunTool(const std::vector<std::string>& arguments);

// Writes both files for the program (an absolute path) and refreshes the caches. False, with the reason in
// error, when a file could not be written; the tools' results are not looked at.
bool RegisterDesktopIntegration(const std::string& programPath, std::string& error,
                                const ToolRunner& runner = RunTool);
// Removes both files (missing ones are no error) and refreshes the caches.
bool UnregisterDesktopIntegration(std::string& error, const ToolRunner& runner = RunTool);
