// The replaceable services of the start-up and the Help menu, shared by the application's files.
#pragma once

#include "app/quintalex_app.h"

// The recovery reopening installed, or an empty function.
CQuintalexApp::RecoveryReopener& RecoveryReopenerHook();
// The tip of the day at start-up: the installed replacement, else the tips dialog, modal.
void ShowStartupTips();
