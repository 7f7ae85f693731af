/*
 * Keeps one program-wide pointer to the installed keyboard state, with an idle object standing in
 * while it is null.
 */
#include "platform/keyboard.h"

namespace {

IdleKeyboardState g_idle;
KeyboardState* g_state = nullptr;

}  // namespace

KeyboardState& Keyboard() { return g_state != nullptr ? *g_state : g_idle; }

KeyboardState* SetKeyboardState(KeyboardState* state) {
    KeyboardState* previous = g_state;
    g_state = state;
    return previous;
}
