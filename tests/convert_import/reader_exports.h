// Every QXF text a reader writes in these tests must convert through the five exports as well. The readers' own
// checks note their texts here; the exports run once all tests are done, so that they disturb no reader's warnings
// or errors.
#pragma once

#include <string>
#include <vector>

// Notes a QXF text a reader wrote; a text already noted is kept once.
void NoteReaderQxf(const std::string& qxf);
// The texts noted so far.
const std::vector<std::string>& NotedReaderQxf();
