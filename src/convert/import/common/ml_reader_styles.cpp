#include "convert/import/common/ml_reader_styles.h"

#include "convert/tree/ml_vocab_symbols.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const CMlAttribute& MlBeginRunStyle(const MlDefaultStyles& defaults, std::string_view text, const CMlAttribute& style,
                                    CMlAttribute& result) {
    const CMlAttribute* compared = nullptr;
    if (style.Set == 1 && style.StyleIndex >= 33 && style.StyleIndex <= 37) {
        compared = &defaults[2];
        result = *compared;
        result.StyleIndex = style.StyleIndex;
        result.FontIndex = -1;
        result.StyleFlags = 0;
    } else {
        const char first = text.empty() ? '\0' : text[0];
        compared = &defaults[IsAsciiLetter(first) ? 2 : IsAsciiDigit(first) ? 6 : 0];
        result = *compared;
    }
    if (style.Set == 1 && style.StyleFlags != -1) {
        result.StyleFlags = style.StyleFlags;
    }
    return *compared;
}

void MlSettleRunStyle(CMlAttribute& result, const CMlAttribute& compared) {
    result.Set = 1;
    if (result == compared && result.NudgeX == 0 && result.NudgeY == 0) {
        result.Set = 0;
    }
}

void MlTextReaderStyles(const MlDefaultStyles& defaults, CMlAttribute& root, CMlAttribute& working) {
    root = defaults[2];
    root.Set = 1;
    working = root;
    working.Set = 0;
    working.StyleFlags = -1;
    working.StyleIndex = -1;
}

bool MlApplyStyleWord(std::string_view text, size_t& pos, std::span<const MlStyleWord> words, CMlAttribute& style) {
    for (const MlStyleWord& word : words) {
        if (pos <= text.size() && text.substr(pos).starts_with(word.Name)) {
            if (word.StyleFlags != -1) {
                style.StyleFlags = word.StyleFlags;
            }
            if (word.StyleIndex != -1) {
                style.StyleIndex = word.StyleIndex;
            }
            style.Set = 1;
            pos += word.Name.size();
            return true;
        }
    }
    return false;
}

int32_t MlSmallGreekStyleFlags(int32_t flags) {
    constexpr int32_t kBold = 2;
    constexpr int32_t kItalic = 4;
    return flags == -1 || (flags & kBold) == 0 ? -1 : flags & ~kItalic;
}

CMlAttribute MlSymbolStyle(const MlDefaultStyles& defaults, int32_t id, const CMlAttribute& style) {
    CMlAttribute own = style;
    const CMlAttribute* standard = &defaults[0];
    if (MlInSymbolSetA(id) || MlInSymbolSetB(id)) {
        standard = &defaults[MlInSymbolSetA(id) ? 4 : 3];
        if (own.Set == 1 && own.StyleFlags != -1) {
            own.StyleFlags &= ~4;
        }
    }
    if (own.IsCompatible(*standard)) {
        own.Set = 0;
    }
    return own;
}
