#include "convert/import/common/ml_reader_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_line_string.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_words.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "foundation/helpers.h"
#include "foundation/text_words.h"
#include "platform/codepage.h"

CMlReaderFrame::CMlReaderFrame(const MlConvertOptions& options, const char* className, int32_t formatError)
    : Options(options), className_(className), formatError_(formatError) {}

CMlReaderFrame::~CMlReaderFrame() {
    scope_.reset();
    ReleaseTree();
    Preference.reset();
    Information.reset();
}

void CMlReaderFrame::ReleaseTree() {
    treeStorage_.ReleaseTree(TopEquation.release());
    treeStorage_.Release();
}

bool CMlReaderFrame::BeginRead(const char* location) {
    // 1-2. Fresh header record, settings block and tree; the old settings are withdrawn before they go.
    scope_.reset();
    ReleaseTree();
    Preference.reset();
    Information.reset();
    Information = std::make_unique<CMlInformation>();
    Preference = std::make_unique<CMlPreference>();
    {
        const MlTreeStorageScope storage(treeStorage_);
        TopEquation = std::make_unique<CMlTopEquation>();
    }
    for (CMlAttribute& record : DefaultStyles) {
        record = CMlAttribute{};
    }
    // 3. The target's QXF format version.
    if (!Information->SetTargetVersion(Options.Platform, Options.TargetVersion)) {
        MlReportError(MlErrQxfVersion, location);
        return false;
    }
    // 4. The built-in settings of the target.
    Preference->LoadDefaults(Options.Platform, Options.TargetVersion);
    // 5. The text font of the user's locale; the process locale is left alone.
    TextFont = MlGetLocaleTextFont(Options.Platform);
    // 6-7. The default style records, which follow from the target alone: worked out once per thread and target.
    struct DefaultStylesOfTarget {
        bool Known = false;
        bool Valid = false;
        uint16_t Platform = 0;
        uint16_t Version = 0;
        std::array<CMlAttribute, kStyleCount> Styles{};
    };
    thread_local DefaultStylesOfTarget t_defaultStyles;
    DefaultStylesOfTarget& known = t_defaultStyles;
    if (!known.Known || known.Platform != Options.Platform || known.Version != Options.TargetVersion) {
        known.Known = false;
        known.Valid = MakeDefaultStyles(known.Styles);
        known.Platform = Options.Platform;
        known.Version = Options.TargetVersion;
        known.Known = true;
    }
    if (!known.Valid) {
        return false;
    }
    DefaultStyles = known.Styles;
    // 8. The conversion state the generators read.
    scope_.emplace(false);
    scope_->Publish(Preference.get());
    scope_->SetTarget(Information->GetFormatVersion(), MlConversionContext::kDefaultUnknownSymbolColor);
    return true;
}

bool CMlReaderFrame::MakeDefaultStyles(std::array<CMlAttribute, kStyleCount>& styles) const {
    for (CMlAttribute& record : styles) {
        record = CMlAttribute{};
    }
    // Base size and colour 0.
    double baseSize = 0.0;
    std::string baseUnit;
    if (!Preference->GetFontSize(0, baseSize, baseUnit)) {
        return false;
    }
    uint32_t color = 0;
    Preference->GetColorRGB(0, color, Options.Platform);
    // The default style records. The settings' style values map as whole values: 2 (italic) becomes 4, then
    // 1 (bold) becomes 2.
    for (int32_t id = 0; id < kStyleCount; ++id) {
        CMlPreference::StyleRecord entry;
        if (!Preference->GetStyle(id, entry)) {
            continue;
        }
        CMlAttribute& record = styles[static_cast<size_t>(id)];
        record.Set = 1;
        record.NudgeX = 0;
        record.NudgeY = 0;
        record.Color = color;
        record.ColorId = 0;
        record.Unit = baseUnit;
        record.Size = baseSize;
        int32_t flags = entry.StyleBits;
        if (flags == 2) {
            flags = 4;
        }
        if (flags == 1) {
            flags = 2;
        }
        record.StyleFlags = flags;
        record.FontName = entry.FontName;
        record.FontIndex = -1;
        record.StyleIndex = -1;
    }
    return true;
}

void CMlReaderFrame::LeaveSizesToPlace() {
    if (TopEquation == nullptr) {
        return;
    }
    // Without settings no size of the window is known: asked sizes stay as asked.
    static const CMlPreference kNoSizes;
    const CMlPreference& sizes = Preference != nullptr ? *Preference : kNoSizes;
    const CMlAttribute& standard = DefaultStyles[0];
    // An ask of a size in force: its number, the size as asked and the script level it was asked at.
    struct Ask {
        uint16_t Number = 0;
        double Size = -1.0;
        int32_t Level = 1;
    };
    struct Pending {
        CMlBase* Element;
        CMlTemplate* Parts;  // the element as a template; null for a character or a symbol
        int32_t Level;
        uint32_t InForce;  // the ask in force: 0 for none, else its place in `asks` and 1
    };
    std::vector<Ask> asks;
    // The tree may be deeper than the call stack allows: walked with a stack of its own.
    std::vector<Pending> pending{{TopEquation.get(), TopEquation->AsTemplate(), 1, 0}};
    while (!pending.empty()) {
        const Pending at = pending.back();
        pending.pop_back();
        CMlBase* element = at.Element;
        CMlTemplate* parts = at.Parts;
        const size_t firstChild = pending.size();
        if (parts != nullptr) {
            for (int32_t i = parts->GetChildCount() - 1; i >= 0; --i) {
                CMlBase* child = parts->GetChild(static_cast<uint32_t>(i));
                CMlTemplate* childParts = child->AsTemplate();
                // A character or symbol without a size of its own has nothing to place (most of a tree's leaves).
                if (const CMlAttribute& own = child->Style;
                    childParts == nullptr && (own.Set == 0 || own.Size == -1.0)) {
                    continue;
                }
                // The child's level is known before its ask: pushed with the ask in force here, updated below.
                pending.push_back(
                    {child, childParts, at.Level + (parts->DrawsChildSmaller(child) ? 1 : 0), at.InForce});
            }
        }
        const CMlAttribute& style = element->Style;
        if (style.Set == 0 || style.Size == -1.0) {
            continue;
        }
        if (style.SizeAsked != 0) {
            double size = style.Size;
            const Ask inForce = at.InForce == 0 ? Ask{} : asks[at.InForce - 1];
            if (style.SizeAsked != inForce.Number) {
                // Asked here: the size of this level, and of the scripts below in their ratio to it.
                asks.push_back(Ask{style.SizeAsked, style.Size, at.Level});
                for (size_t i = firstChild; i < pending.size(); ++i) {
                    pending[i].InForce = static_cast<uint32_t>(asks.size());
                }
            } else if (at.Level > inForce.Level && style.Size == inForce.Size) {
                const double asked = sizes.PointsAtScriptLevel(inForce.Level);
                const double here = sizes.PointsAtScriptLevel(at.Level);
                if (asked > 0.0 && here > 0.0) {
                    size = inForce.Size * here / asked;
                }
            }
            // A big operator's or a fixed integral's sign stands at the symbol size of its place: asked a size, it
            // keeps that size's ratio to the text around it, as TeX sets a larger text's signs larger.
            if (const double ratio = parts != nullptr ? parts->SignRatio(sizes, at.Level) : 0.0; ratio > 0.0) {
                size *= ratio;
            }
            if (size != style.Size) {
                element->EditStyle().Size = size;
            }
            continue;
        }
        // Rows, lines and scripts draw nothing of their own: their records stay as they are.
        const int32_t kind = element->GetKind();
        if (kind == MlKindTop || kind == MlKindMultiLine || kind == MlKindBox || kind == MlKindScript ||
            kind == MlKindMultiScript) {
            continue;
        }
        CMlAttribute placed = style;
        placed.Size = -1.0;
        placed.Unit.clear();
        // A template left with nothing else of its own has no record of its own; a character keeps its record,
        // which names its face.
        if (parts != nullptr && placed.NudgeX == 0 && placed.NudgeY == 0 && placed.Color == standard.Color &&
            placed.ColorId == 0 && placed.StyleIndex == -1 && placed.FontIndex == -1 &&
            (placed.StyleFlags == -1 || placed.StyleFlags == 0)) {
            placed.Set = 0;
        }
        element->SetStyle(placed);
    }
}

int32_t CMlReaderFrame::MeasureQxfNesting(std::string_view content) {
    int32_t depth = 0;
    int32_t deepest = 0;
    size_t i = 0;
    while (i < content.size()) {
        const char c = content[i];
        if (c == '\\') {
            i += 2;  // an escaped byte is never a brace of the structure
        } else if (c == '(' || c == '[') {
            // A parameter or attribute group: its bytes are data up to its unescaped closing bracket.
            const char close = c == '(' ? ')' : ']';
            ++i;
            while (i < content.size() && content[i] != close) {
                i += content[i] == '\\' ? 2 : 1;
            }
            ++i;
        } else {
            if (c == '{') {
                deepest = std::max(deepest, ++depth);
            } else if (c == '}' && depth > 0) {
                --depth;
            }
            ++i;
        }
    }
    return deepest > 0 ? deepest - 1 : 0;
}

bool CMlReaderFrame::OutputQxf(std::string& out) {
    const std::string location = std::string(className_) + "::OutputQxf";
    if (Information == nullptr || Preference == nullptr || TopEquation == nullptr) {
        MlReportError(MlErrLogic, location);
        return false;
    }
    if (TopEquation->GetChildCount() == 0) {
        // An equation without content is one empty row, as the editor writes and reads it.
        const MlTreeStorageScope storage(treeStorage_);
        TopEquation->AddChild(new CMlBox());
    }
    std::string content = TopEquation->GenerateQxf(Options);
    if (MeasureQxfNesting(content) > kMaxQxfNesting) {
        MlReportError(formatError_, location);
        return false;
    }
    // The header follows the content's generation (which may add colours to the settings) but goes before it.
    std::string header = Information->OutputQxf(Options);
    header += Preference->OutputQxf(Options);
    content.insert(0, header);
    out = std::move(content);
    return true;
}

CMlAttribute CMlReaderFrame::TextStyleOf(const CMlAttribute& style) const {
    const CMlAttribute& text = DefaultStyles[static_cast<size_t>(kMlTextStyleId)];
    CMlAttribute own = style;
    CutFaceWord(own);
    own.Set = 1;
    own.StyleIndex = kMlTextStyleId;
    // Upright is the text style's own; bold and italic are asked for.
    const int32_t flags = own.StyleFlags == -1 ? 0 : own.StyleFlags & 6;
    own.StyleFlags = flags == 0 ? -1 : flags;
    // The style names the face.
    own.FontName = text.FontName;
    own.FontIndex = -1;
    if (own.Size == text.Size) {
        own.Size = -1.0;
        own.Unit = text.Unit;
    }
    return own;
}

CMlAttribute CMlReaderFrame::TextFaceOf(const CMlAttribute& style) const {
    CMlAttribute face = DefaultStyles[static_cast<size_t>(kMlTextStyleId)];
    face.Size = -1.0;
    face.Unit.clear();
    if (style.SizeAsked != 0) {
        face.Size = style.Size;
        face.Unit = style.Unit;
        face.SizeAsked = style.SizeAsked;
    }
    return face;
}

bool CMlReaderFrame::AppendText(std::string_view text, const CMlAttribute& style, CMlTemplate* box,
                                const char* location) {
    const CMlAttribute own = TextStyleOf(style);
    constexpr uint32_t kFirstIdeographicCode = 0x3000;
    std::string run;  // code page 1252 bytes
    bool blank = false;
    const auto add = [&](CMlBase* element) {
        if (element == nullptr) {
            MlReportError(MlErrMemory, location);
            return false;
        }
        box->AddChild(element);
        element->SetStyle(own);
        return true;
    };
    const auto flush = [&] {
        if (run.empty()) {
            return true;
        }
        const bool made = add(new (std::nothrow) CMlCharacter(run, 0, 0));
        run.clear();
        return made;
    };
    // The blanks between two characters, and those at either end, are one word space.
    const auto wordSpace = [&] {
        const int32_t kind = CMlSpace::FindLatexSpace("\\;", Options.Platform, Options.TargetVersion);
        return flush() && (kind == -1 || add(new (std::nothrow) CMlSpace(kind)));
    };
    for (size_t pos = 0; pos < text.size();) {
        const uint32_t code = NextTextCharacter(text, pos);
        const text_words::role role = text_words::RoleOf(code);
        if (role == text_words::role::word_space) {
            blank = true;
            continue;
        }
        if (role == text_words::role::nothing) {
            continue;
        }
        if (blank && !wordSpace()) {
            return false;
        }
        blank = false;
        if (const uint32_t byte = UnicodeToCp1252(code); byte <= 0xFF && Cp1252ToUnicode(byte) == code) {
            run += static_cast<char>(byte);
            continue;
        }
        if (!flush()) {
            return false;
        }
        if (const uint16_t wide = code >= kFirstIdeographicCode ? UnicodeToTwoByteCode(code) : uint16_t{0};
            wide != 0) {
            auto* character = new (std::nothrow)
                CMlCharacter(std::string{static_cast<char>(wide >> 8), static_cast<char>(wide & 0xFF)}, 1, 0);
            if (!add(character)) {
                return false;
            }
            if (!TextFont.empty()) {
                CMlAttribute font = own;
                font.FontName = TextFont;
                font.FontIndex = Preference->GetFontIndex(TextFont, true);
                character->SetStyle(font);
            }
        } else if (!add(new (std::nothrow) CMlUnicode(code, 0))) {
            return false;
        }
    }
    return (!blank || wordSpace()) && flush();
}

void CMlReaderFrame::LeaveToDefault(CMlAttribute& style, const CMlAttribute& standard) {
    if (style.Set == 1 && style.IsCompatible(standard)) {
        style.Set = 0;
        return;
    }
    if (style.Size == standard.Size) {
        style.Size = -1.0;
    }
    if (style.StyleFlags == standard.StyleFlags) {
        style.StyleFlags = -1;
    }
}

void CMlReaderFrame::CutFaceWord(CMlAttribute& style) {
    const std::string name = style.FontName.str();
    auto endsWith = [&name](std::string_view suffix) {
        return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    auto face = [&](std::string_view suffix, int32_t bits) {
        if (style.StyleFlags != -1 && (style.StyleFlags & bits) == bits) {
            style.StyleFlags &= ~bits;
        } else {
            style.FontName = name.substr(0, name.size() - suffix.size());
        }
    };
    if (endsWith(" Bold Italic")) {
        face(" Bold Italic", 6);
    } else if (endsWith(" Italic")) {
        face(" Italic", 4);
    } else if (endsWith(" Bold")) {
        face(" Bold", 2);
    }
}

void MlSkipBlanks(std::string_view text, size_t& pos) {
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c > 0x20 && c != 0x7F) {
            return;
        }
        ++pos;
    }
}

std::string MlTrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

uint32_t CMlReaderFrame::NextTextCharacter(std::string_view text, size_t& pos) {
    const size_t at = pos;
    const uint32_t code = NextUtf8(text, pos);
    if (code == 0xFFFD && pos == at + 1) {
        const uint32_t single = Cp1252ToUnicode(static_cast<unsigned char>(text[at]));
        return single != 0 ? single : 0xFFFD;
    }
    return code;
}

CMlBase* CMlReaderFrame::NewCharacterElement(uint32_t codePoint) {
    if (const int32_t id = MlFindSymbolByUnicode(codePoint); id != -1) {
        return new (std::nothrow) CMlSymbol(id, 0);
    }
    const uint32_t byte = UnicodeToCp1252(codePoint);
    if (byte <= 0xFF && Cp1252ToUnicode(byte) == codePoint) {
        return new (std::nothrow) CMlCharacter(std::string(1, static_cast<char>(byte)), 0, 0);
    }
    return new (std::nothrow) CMlUnicode(codePoint, 0);
}
