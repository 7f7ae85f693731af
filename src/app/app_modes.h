// Process-wide modes of the program and the global accessors to the active document, view and main frame.
#pragma once

class CMainFrame;
class CQuintalexDoc;
class CQuintalexView;

#include <cstdint>

#include "foundation/helpers.h"  // IsRunningEmbedded, IsServerStartup, SetServerStartupFlags, resolutions

// The application's main frame; null before it exists or when running embedded.
CMainFrame* GetMainFrameWnd();
// The document and view of the active child frame of the main frame; null when there is none.
CQuintalexDoc* GetActiveQuintalexDoc();
CQuintalexView* GetActiveQuintalexView();
// Refreshes the main frame's palettes: flag 1 clears the template palette bar's hover state, flag 2 the symbol
// palette bar's, flag 4 refreshes the user-item palette. Nothing without a main frame.
void RefreshPalettes(uint32_t flags);
