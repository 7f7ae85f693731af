// The key tables that insert palette items: the Ctrl shortcuts, the three prefixes Ctrl+T (a template follows),
// Ctrl+K (a symbol follows) and Ctrl+G (a Greek letter follows), and the two-key palette input with the
// Application key (the first key picks one of the 36 palette groups, the second the item).
#include <cstdint>
#include <initializer_list>

#include "editing/ceqn_editor.h"
#include "platform/keyboard.h"

namespace {

// Virtual keys of the US layout's punctuation.
constexpr uint32_t kKeySemicolon = 186;
constexpr uint32_t kKeyEquals = 187;
constexpr uint32_t kKeyComma = 188;
constexpr uint32_t kKeyMinus = 189;
constexpr uint32_t kKeyPeriod = 190;
constexpr uint32_t kKeySlash = 191;
constexpr uint32_t kKeyGrave = 192;
constexpr uint32_t kKeyBracketLeft = 219;
constexpr uint32_t kKeyBackslash = 220;
constexpr uint32_t kKeyBracketRight = 221;
constexpr uint32_t kKeyQuote = 222;
constexpr uint32_t kKeyIsoBackslash = 226;  // the extra key of ISO keyboards works as the backslash

constexpr uint32_t kControlKey = 17;
constexpr uint32_t kAltKey = 18;

// One insertion: a template (T) or symbol (S) of a palette group and item; kind 0 means no entry.
struct call {
    uint8_t kind = 0;  // 0 none, 'T', 'S'
    uint8_t group = 0;
    uint8_t item = 0;
    bool Present() const { return kind != 0; }
};
constexpr call T(uint8_t g, uint8_t i) { return {'T', g, i}; }
constexpr call S(uint8_t g, uint8_t i) { return {'S', g, i}; }
constexpr call None{};

// A row of a key table; `keys` lists the virtual keys the row serves.
struct row {
    std::initializer_list<uint32_t> keys;
    call plain;
    call shift;
    call caps;
};

template <size_t N>
const row* Find(const row (&table)[N], uint32_t key) {
    for (const row& r : table) {
        for (uint32_t k : r.keys) {
            if (k == key) {
                return &r;
            }
        }
    }
    return nullptr;
}

// Ctrl held, no prefix. The Caps entry is tested before the Shift entry (M: Shift first).
const row kCtrlTable[] = {
    {{'0', '9'}, T(0, 0), T(0, 3), None},
    {{kKeyBracketLeft, kKeyBracketRight}, T(0, 1), T(0, 2), None},
    {{kKeyBackslash, kKeyIsoBackslash}, T(0, 4), T(0, 5), None},
    {{'F'}, T(1, 0), T(1, 1), T(1, 4)},
    {{'H'}, T(2, 0), T(2, 0), T(2, 0)},
    {{'L'}, T(2, 1), T(2, 1), T(2, 1)},
    {{'J'}, T(2, 2), T(2, 2), T(2, 2)},
    {{'R'}, T(5, 0), T(5, 1), None},
    {{'I'}, T(6, 4), T(6, 4), T(6, 0)},
    {{'M'}, None, T(13, 5), T(13, 2)},
    {{'B'}, T(14, 0), T(14, 0), T(14, 0)},
    {{kKeyMinus}, T(10, 0), T(10, 1), T(4, 4)},
    {{kKeySlash}, T(4, 2), T(4, 3), T(4, 0)},
    {{kKeyGrave}, T(3, 3), T(3, 19), T(3, 4)},
    {{kKeyQuote}, T(3, 6), T(3, 7), T(3, 8)},
};

// After Ctrl+T. With Shift the Shift column; otherwise Caps picks the Caps column.
const row kTemplateTable[] = {
    {{'0', '9'}, T(0, 0), T(0, 3), T(0, 0)},
    {{kKeyBracketLeft, kKeyBracketRight}, T(0, 1), T(0, 2), T(0, 1)},
    {{kKeyBackslash, kKeyIsoBackslash}, T(0, 4), T(0, 5), T(0, 4)},
    {{'A'}, T(11, 0), T(11, 1), T(11, 0)},
    {{'B'}, T(14, 0), T(14, 9), T(14, 0)},
    {{'D'}, T(1, 6), T(1, 7), T(1, 6)},
    {{'F'}, T(1, 0), T(1, 1), T(1, 8)},
    {{'H'}, T(2, 0), None, T(2, 0)},
    {{'I'}, T(6, 4), T(6, 2), T(6, 0)},
    {{'J'}, T(2, 2), None, T(2, 2)},
    {{'L'}, T(2, 1), None, T(2, 1)},
    {{'M'}, T(13, 11), T(13, 5), T(13, 2)},
    {{'N'}, T(8, 7), T(8, 6), T(8, 5)},
    {{'P'}, T(8, 2), T(8, 1), T(8, 0)},
    {{'R'}, T(5, 0), T(5, 1), T(5, 0)},
    {{'S'}, T(7, 2), T(7, 1), T(7, 0)},
    {{'U'}, T(9, 1), T(9, 0), T(9, 1)},
    {{kKeyMinus}, T(10, 0), T(10, 1), T(4, 4)},
    {{kKeyPeriod}, T(3, 9), T(3, 10), T(3, 11)},  // Shift with Caps: T(3, 11)
    {{kKeySlash}, T(4, 2), T(4, 3), T(4, 0)},
    {{kKeyGrave}, T(3, 3), T(3, 5), T(3, 3)},
    {{kKeyQuote}, T(3, 6), T(3, 7), T(3, 8)},
};

// After Ctrl+K: the digits without Shift insert spaces, the other keys symbols.
const row kSymbolTable[] = {
    {{'0'}, T(15, 14), None, None},
    {{'1'}, T(15, 16), None, None},
    {{'2'}, T(15, 17), None, None},
    {{'3'}, T(15, 18), None, None},
    {{'4'}, T(15, 19), None, None},
    {{'5'}, T(15, 15), None, None},
    {{'6'}, T(15, 4), None, None},
    {{'7'}, T(15, 5), None, None},
    {{'8'}, T(15, 6), None, None},
    {{'9'}, T(15, 13), None, None},
    {{'A'}, S(2, 1), S(2, 0), None},
    {{'B'}, S(11, 16), S(11, 12), None},
    {{'C'}, S(3, 0), S(3, 1), None},
    {{'D'}, S(13, 0), S(13, 16), None},
    {{'E'}, S(3, 12), S(3, 13), None},
    {{'I'}, S(13, 2), S(13, 33), None},
    {{'O'}, S(10, 16), S(10, 17), None},
    {{'P'}, S(13, 40), S(13, 3), None},
    {{'S'}, S(8, 0), S(8, 1), None},
    {{'T'}, S(10, 6), S(10, 7), None},
    {{'U'}, S(3, 3), S(3, 2), None},
    {{'V'}, S(11, 20), S(11, 21), None},
    {{kKeySemicolon}, S(8, 3), S(8, 4), None},
    {{kKeyEquals}, S(9, 24), S(9, 7), None},
    {{kKeyComma}, S(5, 4), S(5, 6), None},
    {{kKeyMinus}, S(10, 4), S(10, 5), None},
    {{kKeyPeriod}, S(5, 5), S(5, 7), None},
    {{kKeyBracketLeft}, S(8, 18), S(8, 21), None},
    {{kKeyBracketRight}, S(8, 20), S(8, 23), None},
    {{kKeyQuote}, S(8, 19), S(8, 22), None},
};

// After Ctrl+G: the item of each letter in the two Greek groups (lower case without Shift, upper case with).
const row kGreekTable[] = {
    {{'A'}, S(1, 0), S(0, 0), None},   {{'B'}, S(1, 1), S(0, 1), None},   {{'C'}, S(1, 21), S(0, 21), None},
    {{'D'}, S(1, 3), S(0, 3), None},   {{'E'}, S(1, 4), S(0, 4), None},   {{'F'}, S(1, 20), S(0, 20), None},
    {{'G'}, S(1, 2), S(0, 2), None},   {{'H'}, S(1, 6), S(0, 6), None},   {{'I'}, S(1, 8), S(0, 8), None},
    {{'J'}, S(1, 24), S(1, 28), None}, {{'K'}, S(1, 9), S(0, 9), None},   {{'L'}, S(1, 10), S(0, 10), None},
    {{'M'}, S(1, 11), S(0, 11), None}, {{'N'}, S(1, 12), S(0, 12), None}, {{'O'}, S(1, 14), S(0, 14), None},
    {{'P'}, S(1, 15), S(0, 15), None}, {{'Q'}, S(1, 7), S(0, 7), None},   {{'R'}, S(1, 16), S(0, 16), None},
    {{'S'}, S(1, 17), S(0, 17), None}, {{'T'}, S(1, 18), S(0, 18), None}, {{'U'}, S(1, 19), S(0, 19), None},
    {{'V'}, S(1, 27), S(1, 26), None}, {{'W'}, S(1, 23), S(0, 23), None}, {{'X'}, S(1, 13), S(0, 13), None},
    {{'Y'}, S(1, 22), S(0, 22), None}, {{'Z'}, S(1, 5), S(0, 5), None},
};

bool Run(ceqn_editor& e, const call& c) {
    if (!c.Present()) {
        return false;
    }
    return c.kind == 'T' ? e.InsertTemplate(c.group, c.item) : e.InsertSymbol(c.group, c.item);
}

// The palette key's number: 1-9 for the digits 1-9, 10 for 0, 11-36 for A-Z; 0 for any other key.
uint32_t PaletteKeyNumber(uint32_t key) {
    if (key >= '1' && key <= '9') {
        return key - '0';
    }
    if (key == '0') {
        return 10;
    }
    if (key >= 'A' && key <= 'Z') {
        return key - 'A' + 11;
    }
    return 0;
}

}  // namespace

bool ceqn_editor::OnCtrlShortcut(uint32_t key, uint32_t) {
    if (key == kControlKey || key == kAltKey) {
        return false;
    }
    const KeyboardState& k = Keyboard();
    const bool shift = k.IsShiftDown();
    const bool caps = k.IsCapsLockOn();
    const int32_t prefix = shortcutPrefix;
    shortcutPrefix = 0;
    if (prefix == 0) {
        if (!k.IsControlDown()) {
            return false;
        }
        if (key == 'T' || key == 'K' || key == 'G') {
            shortcutPrefix = key == 'T' ? 1 : key == 'K' ? 2 : 3;
            return true;
        }
        const row* r = Find(kCtrlTable, key);
        if (r == nullptr) {
            return false;
        }
        if (key == 'M') {
            return Run(*this, shift ? r->shift : caps ? r->caps : r->plain);
        }
        if (caps && r->caps.Present()) {
            return Run(*this, r->caps);
        }
        return Run(*this, shift ? r->shift : r->plain);
    }
    const row* r = nullptr;
    call c;
    if (prefix == 1) {
        r = Find(kTemplateTable, key);
        if (r != nullptr) {
            c = shift ? ((key == kKeyPeriod && caps) ? r->caps : r->shift) : caps ? r->caps : r->plain;
        }
    } else if (prefix == 2) {
        r = Find(kSymbolTable, key);
        if (r != nullptr) {
            c = shift ? r->shift : r->plain;
        }
    } else if (prefix == 3) {
        r = Find(kGreekTable, key);
        if (r != nullptr) {
            c = shift ? r->shift : r->plain;
        }
    }
    if (!c.Present()) {
        return false;
    }
    swallowNextChar = 1;
    return Run(*this, c);
}

bool ceqn_editor::OnPaletteKey(uint32_t key, uint32_t) {
    if (key == kControlKey || key == kAltKey) {
        return false;
    }
    const uint32_t number = PaletteKeyNumber(key);
    if (paletteKeyState == 0) {
        if (number == 0 || !Keyboard().IsAppsKeyDown()) {
            return false;
        }
        paletteKeyState = static_cast<int32_t>(number);
        return true;
    }
    const int32_t state = paletteKeyState;
    paletteKeyState = 0;
    swallowNextChar = 1;
    if (number == 0 || state < 1 || state > 36) {
        return false;
    }
    const uint32_t item = number - 1;
    if (state <= 18) {
        return InsertTemplate(static_cast<uint32_t>(state - 1), item);
    }
    return InsertSymbol(static_cast<uint32_t>(state - 19), item);
}
