/*
 * Turns a Qt key event into the pair an accelerator lookup needs: a virtual-key number and a set
 * of modifier bits. RunKeyAccelerator gets both from the two translators and passes them to the
 * router. The key translation drops the shift state of a symbol, and the modifier bits keep it. No
 * state is held between calls.
 */
#include "app/virtual_keys.h"

#include <QKeyEvent>
#include <Qt>

#include "app/framework/command_router.h"

uint32_t QtKeyToVirtualKey(int qtKey, uint32_t nativeScanCode) {
    // Tested before the key code, because the symbol Qt reports for this key may also belong to
    // another key and would be mapped there by the switch.
    if (nativeScanCode == kNativeIsoExtraKey) {
        return vk::kOemIsoExtra;
    }
    switch (qtKey) {
    case Qt::Key_Backspace: return vk::kBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab; the Shift itself still arrives through the modifiers.
    case Qt::Key_Backtab: return vk::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::kReturn;
    case Qt::Key_Shift: return vk::kShift;
    case Qt::Key_Control: return vk::kControl;
    case Qt::Key_Alt: return vk::kMenu;
    case Qt::Key_Escape: return vk::kEscape;
    case Qt::Key_PageUp: return vk::kPrior;
    case Qt::Key_PageDown: return vk::kNext;
    case Qt::Key_End: return vk::kEnd;
    case Qt::Key_Home: return vk::kHome;
    case Qt::Key_Left: return vk::kLeft;
    case Qt::Key_Up: return vk::kUp;
    case Qt::Key_Right: return vk::kRight;
    case Qt::Key_Down: return vk::kDown;
    case Qt::Key_Insert: return vk::kInsert;
    case Qt::Key_Delete: return vk::kDelete;
    case Qt::Key_Super_L:
    case Qt::Key_Meta: return vk::kLWin;
    case Qt::Key_Super_R: return vk::kRWin;
    case Qt::Key_Menu: return vk::kApps;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return vk::kOemSemicolon;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return vk::kOemPlus;
    case Qt::Key_Comma:
    case Qt::Key_Less: return vk::kOemComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return vk::kOemMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater: return vk::kOemPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question: return vk::kOemSlash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return vk::kOemGrave;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return vk::kOemBracketLeft;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return vk::kOemBackslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return vk::kOemBracketRight;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return vk::kOemQuote;
    // Shifted digits.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: break;
    }
    // Qt numbers its digit and letter keys consecutively, so an offset is enough: Key_7 gives '0'
    // + 7, which is '7' (55).
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return static_cast<uint32_t>('0' + (qtKey - Qt::Key_0));
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return static_cast<uint32_t>('A' + (qtKey - Qt::Key_A));
    }
    return 0;
}

// Other modifiers, such as Qt's keypad flag, are dropped, so a digit typed on the keypad matches
// the same binding as one on the main row.
uint32_t AcceleratorModifiers(int qtModifiers) {
    uint32_t bits = 0;
    if ((qtModifiers & Qt::ControlModifier) != 0) {
        bits |= vk::kModCtrl;
    }
    if ((qtModifiers & Qt::ShiftModifier) != 0) {
        bits |= vk::kModShift;
    }
    if ((qtModifiers & Qt::AltModifier) != 0) {
        bits |= vk::kModAlt;
    }
    return bits;
}

bool RunKeyAccelerator(CommandRouter& router, const QKeyEvent& event) {
    // Ctrl+Shift+5 on a US layout arrives as Key_Percent and becomes '5' with bits 1 | 2 = 3, so a
    // table entry names the digit plus Shift, not the percent sign.
    const uint32_t virtualKey = QtKeyToVirtualKey(event.key(), event.nativeScanCode());
    const uint32_t modifiers = AcceleratorModifiers(event.modifiers().toInt());
    // An unknown key (0) stops here and the router is not asked, so the event stays free for other
    // handling.
    return virtualKey != 0 && router.TranslateAccelerator(virtualKey, modifiers);
}
