// Keys of the window system translated to the virtual-key numbers the key tables are written in.
#pragma once

#include <cstdint>

// Virtual-key numbers used by the key tables.
namespace vk {
constexpr uint32_t kBack = 8;
constexpr uint32_t kTab = 9;
constexpr uint32_t kReturn = 13;
constexpr uint32_t kShift = 16;
constexpr uint32_t kControl = 17;
constexpr uint32_t kMenu = 18;  // Alt
constexpr uint32_t kEscape = 27;
constexpr uint32_t kPrior = 33;
constexpr uint32_t kNext = 34;
constexpr uint32_t kEnd = 35;
constexpr uint32_t kHome = 36;
constexpr uint32_t kLeft = 37;
constexpr uint32_t kUp = 38;
constexpr uint32_t kRight = 39;
constexpr uint32_t kDown = 40;
constexpr uint32_t kInsert = 45;
constexpr uint32_t kDelete = 46;
constexpr uint32_t kLWin = 91;
constexpr uint32_t kRWin = 92;
constexpr uint32_t kApps = 93;
// The punctuation keys of the US layout.
constexpr uint32_t kOemSemicolon = 186;
constexpr uint32_t kOemPlus = 187;
constexpr uint32_t kOemComma = 188;
constexpr uint32_t kOemMinus = 189;
constexpr uint32_t kOemPeriod = 190;
constexpr uint32_t kOemSlash = 191;
constexpr uint32_t kOemGrave = 192;
constexpr uint32_t kOemBracketLeft = 219;
constexpr uint32_t kOemBackslash = 220;
constexpr uint32_t kOemBracketRight = 221;
constexpr uint32_t kOemQuote = 222;
constexpr uint32_t kOemIsoExtra = 226;  // the extra key left of Z on ISO keyboards
// Modifier bits of an accelerator key.
constexpr uint32_t kModCtrl = 1;
constexpr uint32_t kModShift = 2;
constexpr uint32_t kModAlt = 4;
}  // namespace vk

// The X11 key code of the extra key of ISO keyboards.
constexpr uint32_t kNativeIsoExtraKey = 94;

// The virtual key of a Qt key code (Qt::Key values); 0 for a key the tables do not know. A shifted symbol gives
// the key that carries it on the US layout (Key_Percent gives '5'). `nativeScanCode`, when known, tells the ISO
// extra key apart.
uint32_t QtKeyToVirtualKey(int qtKey, uint32_t nativeScanCode = 0);

// The accelerator modifier bits (vk::kModCtrl, kModShift, kModAlt) of Qt's keyboard modifiers.
uint32_t AcceleratorModifiers(int qtModifiers);

class CommandRouter;
class QKeyEvent;

// Runs the command that an accelerator binds to the event's key and modifiers (when it is enabled); true when the
// key is bound to a command, which then takes the key.
bool RunKeyAccelerator(CommandRouter& router, const QKeyEvent& event);
