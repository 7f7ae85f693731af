// The dialogs some palette items open, behind one replaceable service so that the engine stays headless: the
// window layer installs its own dialogs, the tests a scripted service. The default service has no dialogs: every
// item that needs one inserts nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "templates/matrix.h"

class ceqn_editor;

// What the fence-type dialog was closed with.
struct fence_type_choice {
    static constexpr uint16_t kNone = 65535;  // no fence on that side
    uint16_t left = kNone;                   // stretchy subtypes
    uint16_t right = kNone;
    int32_t heightStep = 0;                  // 0 for none
    bool apply = false;                      // change the enclosing fence instead of inserting a new one
};

// What the frame-corner dialog was closed with.
struct frame_corner_choice {
    uint32_t style = 0;   // frame style 0 to 36
    bool change = false;  // "Change the current Frame" ticked (offered only when a framed box was found)
};

class palette_dialog_service {
public:
    virtual ~palette_dialog_service() = default;
    // Runs the fence-type dialog modally; false when it was not closed with OK.
    virtual bool RunFenceTypeDialog(ceqn_editor& engine, fence_type_choice* choice);
    // Runs the horizontal-fence-type dialog modally; whatever it changes it applies and records itself.
    virtual void RunHorizontalFenceTypeDialog(ceqn_editor& engine);
    // Changes the kinds of the fence around the caret as one recorded command (-1: no fence on that side); false
    // when nothing changed.
    virtual bool ChangeFenceType(ceqn_editor& engine, int16_t left, int16_t right);
    // Runs the matrix dialog modally, showing `rows` x `columns`; the matrix chosen, or none when it was not
    // closed with OK.
    virtual std::optional<ctempl_matrix::spec> RunMatrixDialog(ceqn_editor& engine, uint32_t rows, uint32_t columns);
    // Runs the frame-corner dialog modally with `presetStyle` chosen; its change box is offered only when
    // `framedBoxFound`. None when it was not closed with OK.
    virtual std::optional<frame_corner_choice> RunFrameCornerDialog(ceqn_editor& engine, uint32_t presetStyle,
                                                                    bool framedBoxFound);
    // Gives the framed box around the caret frame style `style` as one recorded command; false when nothing
    // changed.
    virtual bool ChangeFrameType(ceqn_editor& engine, uint32_t style);
    // Opens the widths of the space characters (the shape page of the active document's style definitions);
    // nothing without an active document.
    virtual void OpenSpacingSheet();
};

// The service in use: the one installed, else the default one.
palette_dialog_service& PaletteDialogs();
// Installs a service (null: back to the default); the service stays the caller's.
void SetPaletteDialogs(palette_dialog_service* service);
