// Program-wide values that the QXF reader consults and fills while it reads a text.
#pragma once

#include <cstdint>

#include "foundation/mystring.h"

// The two version-question switches: on at every start of the program and never stored. Answering No to the
// question about an older (newer) format turns the matching switch off for the rest of the run.
extern uint32_t CheckOlderFormats;
extern uint32_t CheckNewerFormats;

// Set by the editing engine while it pastes into a selection: the reader then asks no version question.
extern uint8_t QuietImportFlag;

// Face names used by an opened text that are not installed, joined by ", ". The document empties it before it
// opens a file and shows it afterwards.
mystring& MissingFontList();
// Appends a face to the list, after ", " when the list is not empty.
void AddMissingFont(const char* face, uint32_t length);

// Settings of section "QXSetting" that the reader and writer consult, read from the profile at each use.
bool IsAlertDiffFormatOn();   // "AlertDiffFormat", default 0
bool IsCheckMissingFontOn();  // "CheckMissingFont", default 1
uint32_t GetInsertBaseLineSetting();  // "SInsBaseLine", default 0
