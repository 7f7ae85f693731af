// The parser's variants, its text scanners, attribute readers, matrix line lists and the reader of the header
// and settings.
#include "convert/export/qxf_parser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <charconv>
#include <limits>
#include <utility>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"

namespace {

constexpr QxfVariantInfo kVariants[] = {
    {"CMlQxf", false, false, false, true, true, true, true, false, true, false, false,
     "CMlQxf::ReadTemplate - Parameter size", "CMlQxf::ReadTemplate - Matrix size", true},
    {"CMlQxfLtx", true, true, true, false, false, false, false, true, false, true, true, "CMlQxfLtx::ReadTemplate",
     "CMlQxfLtx::ReadTemplate", false, true},
    {"CMlQxfAsciiMath", true, true, false, false, false, false, false, true, false, true, true,
     "CMlQxfAsciiMath::ReadTemplate", "CMlQxfAsciiMath::ReadTemplate", false},
    {"CMlQxfMathSpeech", true, true, false, false, false, false, false, true, false, true, true,
     "CMlQxfMathSpeech::ReadTemplate1", "CMlQxfMathSpeech::ReadTemplate MATRIX", false},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Moves past the blanks and the one sign that may lead a number; true when the sign is a minus.
bool SkipBlanksAndSign(std::string_view text, size_t& i) {
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return negative;
}

// Whether the first line of the list at the given index (the list's only one that counts) covers position at.
bool FirstLineCovers(const std::vector<QxfMatrixLine>& lines, int32_t index, int32_t at) {
    for (const QxfMatrixLine& line : lines) {
        if (line.Index == index) {
            return line.First <= at && at <= line.Last;
        }
    }
    return false;
}

char OpeningOf(int32_t kind) { return kind == 1 ? '(' : kind == 2 ? '{' : '['; }
char ClosingOf(int32_t kind) { return kind == 1 ? ')' : kind == 2 ? '}' : ']'; }

// A character is escaped when an odd run of backslashes stands before it: "\(" is a plain bracket, "\\(" an
// escaped backslash and a bracket, "\\\(" an escaped backslash and a plain bracket.
bool IsEscaped(std::string_view text, size_t i) {
    size_t run = 0;
    while (run < i && text[i - 1 - run] == '\\') {
        ++run;
    }
    return (run & 1U) != 0;
}

bool Counts(std::string_view text, size_t i) { return !IsEscaped(text, i); }

// The closing bracket of each opening bracket of the text being read, so that finding a group's end costs the
// same at every nesting level instead of a scan of the group each time a level splits its commands (the levels
// would otherwise read each byte once per level above it, up to the content depth limit).
//
// For the opening bracket at p (escaped or not) the table holds the first unescaped closing bracket j > p of the
// same kind at which the unescaped brackets of that kind between them close one more than they open: the end
// the scan below finds from p. A bracket's escape depends only on the backslashes right before it, which cannot
// run back past the opening bracket, so a scan inside any part of the text that holds p agrees with the table,
// except that it stops at that part's end. The table is active on this thread while ReadQxf runs.
//
// Only opening brackets have an entry: a bit per byte marks them, a count per 64 bytes gives the number of marks
// before, and the ends follow in the order of the marks. That is about a quarter of a byte per byte of text
// plus four per bracket, instead of four per byte, so that the table of a long text stays in the cache.
struct GroupEnds {
    const char* Base = nullptr;
    size_t Size = 0;
    std::vector<uint64_t> Marks;    // bit i % 64 of word i / 64: byte i is an opening bracket
    std::vector<uint32_t> Before;   // marks in the words before each word
    std::vector<uint32_t> Ends;     // per mark, in text order: the closing bracket, or kNoGroupEnd

    // The end recorded for the opening bracket at position i of the whole text.
    uint32_t EndAt(size_t i) const {
        const uint64_t word = Marks[i / 64];
        const uint64_t bit = uint64_t{1} << (i % 64);
        if ((word & bit) == 0) {
            return UINT32_MAX;
        }
        return Ends[Before[i / 64] + CountBits(word & (bit - 1))];
    }

    // The set bits of a word, without a library call where the processor's own count may not be assumed.
    static uint32_t CountBits(uint64_t x) {
        x = x - ((x >> 1) & 0x5555555555555555ULL);
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<uint32_t>((x * 0x0101010101010101ULL) >> 56);
    }
};
constexpr uint32_t kNoGroupEnd = UINT32_MAX;
thread_local const GroupEnds* tGroupEnds = nullptr;

void BuildGroupEnds(std::string_view text, GroupEnds& table) {
    table.Base = text.data();
    table.Size = text.size();
    table.Marks.assign((text.size() + 63) / 64, 0);
    table.Ends.clear();
    struct Pending {
        int64_t Level;  // the balance at which the group closes
        uint32_t Mark;  // the opening bracket's entry in Ends
    };
    std::vector<Pending> pending[3];
    int64_t balance[3] = {0, 0, 0};
    // Per byte: 0 plain, 1 to 3 the opening bracket of that kind, 4 to 6 the closing one, 7 a backslash.
    static constexpr std::array<uint8_t, 256> kClass = [] {
        std::array<uint8_t, 256> classes{};
        classes[static_cast<unsigned char>('(')] = 1;
        classes[static_cast<unsigned char>('{')] = 2;
        classes[static_cast<unsigned char>('[')] = 3;
        classes[static_cast<unsigned char>(')')] = 4;
        classes[static_cast<unsigned char>('}')] = 5;
        classes[static_cast<unsigned char>(']')] = 6;
        classes[static_cast<unsigned char>('\\')] = 7;
        return classes;
    }();
    size_t backslashes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t type = kClass[static_cast<unsigned char>(text[i])];
        if (type == 0) {
            backslashes = 0;
            continue;
        }
        if (type == 7) {
            ++backslashes;
            continue;
        }
        const bool escaped = (backslashes & 1U) != 0;
        backslashes = 0;
        const bool opening = type <= 3;
        const int32_t kind = opening ? type : type - 3;
        std::vector<Pending>& stack = pending[kind - 1];
        int64_t& level = balance[kind - 1];
        if (opening) {
            table.Marks[i / 64] |= uint64_t{1} << (i % 64);
            stack.push_back({escaped ? level - 1 : level, static_cast<uint32_t>(table.Ends.size())});
            table.Ends.push_back(kNoGroupEnd);
            if (!escaped) {
                ++level;
            }
        } else if (!escaped) {
            --level;
            while (!stack.empty() && stack.back().Level == level) {
                table.Ends[stack.back().Mark] = static_cast<uint32_t>(i);
                stack.pop_back();
            }
        }
    }
    table.Before.resize(table.Marks.size());
    uint32_t marks = 0;
    for (size_t w = 0; w < table.Marks.size(); ++w) {
        table.Before[w] = marks;
        marks += GroupEnds::CountBits(table.Marks[w]);
    }
}

// Builds the table of the text and makes it active on this thread for the lifetime of the guard.
class GroupEndsScope {
public:
    explicit GroupEndsScope(std::string_view text) : previous_(tGroupEnds) {
        if (text.size() < kNoGroupEnd) {
            BuildGroupEnds(text, table_);
            tGroupEnds = &table_;
        } else {
            tGroupEnds = nullptr;
        }
    }
    ~GroupEndsScope() { tGroupEnds = previous_; }
    GroupEndsScope(const GroupEndsScope&) = delete;
    GroupEndsScope& operator=(const GroupEndsScope&) = delete;

private:
    const GroupEnds* previous_;
    GroupEnds table_;
};

// Scans the group starting at the opening bracket at `open`; returns the position of its closing bracket, or the
// end of the text when none closes it.
size_t FindGroupEnd(int32_t kind, std::string_view text, size_t open) {
    const char opening = OpeningOf(kind);
    if (const GroupEnds* table = tGroupEnds; table != nullptr && open < text.size()) {
        const auto base = reinterpret_cast<uintptr_t>(table->Base);
        const auto from = reinterpret_cast<uintptr_t>(text.data());
        if (from >= base && from - base <= table->Size && text.size() <= table->Size - (from - base) &&
            text[open] == opening) {
            const size_t start = from - base;
            const uint32_t end = table->EndAt(start + open);
            return end != kNoGroupEnd && end < start + text.size() ? end - start : text.size();
        }
    }
    const char closing = ClosingOf(kind);
    int64_t depth = 0;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == opening && Counts(text, i)) {
            ++depth;
        } else if (c == closing && Counts(text, i)) {
            if (depth == 0) {
                return i;
            }
            --depth;
        }
    }
    return text.size();
}

std::string Cut(std::string_view text, size_t limit) {
    return std::string(text.substr(0, std::min(text.size(), limit)));
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The equation's style index of a "\STYLE" file index (texts of format 389 and later).
int32_t StyleIdOfFileIndex(int32_t index) {
    if (index >= 10 && index <= 19) return index + 1;
    if (index >= 20 && index <= 29) return index + 2;
    if (index == 30) return 10;
    if (index == 31) return 21;
    return index;
}

}  // namespace

const QxfVariantInfo& QxfGetVariantInfo(QxfVariant variant) { return kVariants[static_cast<size_t>(variant)]; }

// ---------------------------------------------------------------------------------------------------------------
// Construction

namespace {

// The command lists of the content levels, kept by the thread from one parser to the next: the list of a long row
// takes megabytes, which each new parser would otherwise ask the system for again and fault in page by page. The
// lists kept take 8 MiB at most together; the others are given back.
thread_local std::deque<std::vector<QxfCommand>> tKeptLevelCommands;
constexpr size_t kMostKeptCommandBytes = 8 * 1024 * 1024;

}  // namespace

CMlQxfParser::CMlQxfParser(QxfVariant variant, uint16_t compactFormat, bool warningComment)
    : variant_(variant), info_(&QxfGetVariantInfo(variant)), compactFormat_(compactFormat),
      warningComment_(warningComment) {
    levelCommands_.swap(tKeptLevelCommands);
}

CMlQxfParser::~CMlQxfParser() {
    scope_.reset();
    ReleaseTree();
    Preference.reset();
    Information.reset();
    size_t kept = 0;
    for (std::vector<QxfCommand>& commands : levelCommands_) {
        const size_t bytes = commands.capacity() * sizeof(QxfCommand);
        if (bytes > kMostKeptCommandBytes - kept) {
            std::vector<QxfCommand>().swap(commands);
        } else {
            commands.clear();
            kept += bytes;
        }
    }
    levelCommands_.swap(tKeptLevelCommands);
}

CMlQxf::CMlQxf(const MlMathMLOptions& options, std::string comment, std::string qxfAnnotation,
               std::string texAnnotation)
    : CMlQxfParser(QxfVariant::MathML, options.CompactFormat, options.WarningComment == 1), ExportOptions(options),
      Comment(std::move(comment)), QxfAnnotation(std::move(qxfAnnotation)), TexAnnotation(std::move(texAnnotation)) {}

CMlQxfLtx::CMlQxfLtx(const MlLatexOptions& options, std::string comment, std::string qxfAnnotation,
                     std::string texAnnotation)
    : CMlQxfParser(QxfVariant::Latex, options.CompactFormat, false), ExportOptions(options),
      Comment(std::move(comment)), QxfAnnotation(std::move(qxfAnnotation)), TexAnnotation(std::move(texAnnotation)) {
    if (ExportOptions.Flavour == 1) {
        ExportOptions.Packages |= MlLatexPackageAms;
    } else if (ExportOptions.Flavour == 2) {
        ExportOptions.Packages = MlLatexPackageAms | MlLatexPackageColor;
        ExportOptions.WarningComment = 0;
    }
    if ((ExportOptions.Packages & MlLatexPackageMathdesign) != 0 &&
        (ExportOptions.Packages & (MlLatexPackageAms | MlLatexPackageMnSymbol)) != 0) {
        ExportOptions.Packages &= ~static_cast<uint32_t>(MlLatexPackageMathdesign);
        MlReportWarning("package mathdesign is invalidated. Can not use it with AMS or MnSymbol.", "");
    }
}

CMlQxfAsciiMath::CMlQxfAsciiMath(const MlAsciiMathOptions& options)
    : CMlQxfParser(QxfVariant::AsciiMath, options.CompactFormat, false), ExportOptions(options) {}

CMlQxfMathSpeech::CMlQxfMathSpeech(const MlMathSpeechOptions& options)
    : CMlQxfParser(QxfVariant::Speech, options.CompactFormat, false), ExportOptions(options) {}

void CMlQxfParser::ReleaseTree() {
    treeStorage_.ReleaseTree(TopEquation.release());
    treeStorage_.Release();
}

std::string CMlQxfParser::Location(std::string_view operation) const {
    std::string out = info_->ClassName;
    out += "::";
    out += operation;
    return out;
}

void CMlQxfParser::Fail(int32_t code, std::string_view operation) const { MlReportError(code, Location(operation)); }

// ---------------------------------------------------------------------------------------------------------------
// Scanners

std::string_view CMlQxfParser::GetGroup(int32_t kind, std::string_view text, size_t& pos) {
    if (pos >= text.size()) {
        return {};
    }
    size_t p = pos;
    while (p < text.size() && IsBlank(text[p])) {
        ++p;
    }
    if (p >= text.size() || text[p] != OpeningOf(kind)) {
        return {};
    }
    const size_t end = FindGroupEnd(kind, text, p);
    pos = end < text.size() ? end + 1 : end;
    return text.substr(p + 1, end - (p + 1));
}

void CMlQxfParser::SkipGroup(int32_t kind, std::string_view text, size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    if (pos >= text.size() || text[pos] != OpeningOf(kind)) {
        return;
    }
    const size_t end = FindGroupEnd(kind, text, pos);
    pos = end < text.size() ? end + 1 : end;
}

std::string_view CMlQxfParser::GetName(std::string_view text, size_t& pos) {
    const size_t start = std::min(pos, text.size());
    SkipName(text, pos);
    return text.substr(start, pos - start);
}

void CMlQxfParser::SkipName(std::string_view text, size_t& pos) {
    while (pos < text.size() && MlIsAsciiLetter(text[pos])) {
        ++pos;
    }
}

namespace {

// The end of a short group with no group of its kind inside and no backslash (a parameter list such as "(6)" or
// "(47,2,2,0,0)", an attribute block), found by looking at its first bytes; 0 when the group is not such a group
// or not that short, and the table must be asked. The result is the end FindGroupEnd finds.
inline size_t FindShortGroupEnd(char opening, char closing, std::string_view text, size_t open) {
    constexpr size_t kShortGroup = 24;
    const size_t stop = std::min(text.size(), open + 1 + kShortGroup);
    for (size_t i = open + 1; i < stop; ++i) {
        const char c = text[i];
        if (c == closing) {
            return i;
        }
        if (c == opening || c == '\\') {
            return 0;
        }
    }
    return 0;
}

// The group of `kind` from pos as GetGroup reads it; pos ends past the group, or past the blanks when none follows
// (as SkipGroup leaves it).
inline std::string_view ScanGroup(int32_t kind, std::string_view text, size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    if (pos >= text.size() || text[pos] != OpeningOf(kind)) {
        return {};
    }
    // Parameter lists and attribute blocks are short and flat: their end is mostly in the next few bytes.
    size_t end = kind == 2 ? 0 : FindShortGroupEnd(OpeningOf(kind), ClosingOf(kind), text, pos);
    if (end == 0) {
        end = FindGroupEnd(kind, text, pos);
    }
    // pos < end <= text.size(): the group lies in the text.
    const std::string_view group(text.data() + pos + 1, end - (pos + 1));
    pos = end < text.size() ? end + 1 : end;
    return group;
}

}  // namespace

bool CMlQxfParser::ScanCommand(std::string_view text, size_t& pos, QxfCommand& command) {
    size_t i = pos;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            size_t at = i + 1;
            SkipName(text, at);
            // i < at <= text.size() throughout: the parts lie in the text.
            command.Info.Name = std::string_view(text.data() + i, at - i);
            command.Info.Options = ScanGroup(3, text, at);
            command.Info.Parameters = ScanGroup(1, text, at);
            command.Info.Body = ScanGroup(2, text, at);
            command.Text = std::string_view(text.data() + i, at - i);
            pos = at;
            return true;
        }
        if (c == '&' || c == '#' || c == '|') {
            command.Text = std::string_view(text.data() + i, 1);
            command.Info = QxfCommandInfo{};
            command.Info.Name = command.Text;
            pos = i + 1;
            return true;
        }
        ++i;
    }
    pos = i;
    return false;
}

void CMlQxfParser::SplitCommandsInto(std::string_view text, std::vector<QxfCommand>& out) {
    out.clear();
    size_t pos = 0;
    // Filled in place: a command built aside and copied in costs more than the scan.
    while (ScanCommand(text, pos, out.emplace_back())) {
    }
    out.pop_back();
}

std::vector<std::string_view> CMlQxfParser::SplitCommands(std::string_view text) {
    std::vector<QxfCommand> commands;
    SplitCommandsInto(text, commands);
    std::vector<std::string_view> out;
    out.reserve(commands.size());
    for (const QxfCommand& command : commands) {
        out.push_back(command.Text);
    }
    return out;
}

void CMlQxfParser::SplitParametersInto(std::string_view text, std::vector<std::string_view>& out) {
    out.clear();
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',' && !IsEscaped(text, i)) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size()) {
        out.push_back(text.substr(start));
    }
}

std::vector<std::string_view> CMlQxfParser::SplitParameters(std::string_view text) {
    std::vector<std::string_view> out;
    SplitParametersInto(text, out);
    return out;
}

int32_t CMlQxfParser::ReadInt(std::string_view text) {
    size_t i = 0;
    const bool negative = SkipBlanksAndSign(text, i);
    int64_t value = 0;
    constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && MlIsAsciiDigit(text[i]); ++i) {
        if (value < kLimit) {
            value = value * 10 + (text[i] - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double CMlQxfParser::ReadDecimal(std::string_view text) {
    size_t i = 0;
    const bool negative = SkipBlanksAndSign(text, i);
    // Only a digit or a point may start the number: no "inf", "nan" or second sign.
    if (i >= text.size() || !(MlIsAsciiDigit(text[i]) || text[i] == '.')) {
        return 0.0;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large keeps its sign at the largest finite value; too small is zero.
        const std::string_view number(text.data() + i, static_cast<size_t>(result.ptr - (text.data() + i)));
        const size_t exponent = number.find_first_of("eE");
        const size_t point = number.find('.');
        const bool tiny = exponent != std::string_view::npos
                              ? exponent + 1 < number.size() && number[exponent + 1] == '-'
                              : point != std::string_view::npos && number.find_first_of("123456789") > point;
        value = tiny ? 0.0 : std::numeric_limits<double>::max();
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -value : value;
}

bool CMlQxfParser::GetCommandInfo(std::string_view text, QxfCommandInfo& out) const {
    out = QxfCommandInfo{};
    if (!text.empty() && text[0] == '\\') {
        size_t pos = 1;
        SkipName(text, pos);
        out.Name = text.substr(0, pos);
        out.Options = GetGroup(3, text, pos);
        out.Parameters = GetGroup(1, text, pos);
        out.Body = GetGroup(2, text, pos);
        return true;
    }
    if (text == "&" || text == "#" || text == "|") {
        out.Name = text;
        return true;
    }
    Fail(MlErrIllegalQxf, "GetCommandInfo");
    return false;
}

bool CMlQxfParser::ReadAttribute(std::string_view text, CMlAttribute& out, int8_t* spacingClass) const {
    out = CMlAttribute{};
    if (spacingClass != nullptr) {
        *spacingClass = -1;
    }
    // Most commands have no block: answered without the reading of one.
    return text.empty() || ReadAttributeItems(text, out, spacingClass);
}

bool CMlQxfParser::ReadAttributeItems(std::string_view text, CMlAttribute& out, int8_t* spacingClass) const {
    std::vector<std::string_view>& items = attributeItems_;
    SplitParametersInto(text, items);
    if (spacingClass != nullptr && items.size() > 4 && !items[4].empty()) {
        const int32_t value = ReadInt(items[4]);
        *spacingClass = value >= 0 && value <= 11 ? static_cast<int8_t>(value) : int8_t{-1};
    }
    out = StyleAttributes[2];
    out.StyleFlags = 0;
    out.ColorId = 0;
    auto present = [&items](size_t position) { return position < items.size() && !items[position].empty(); };
    // A value that stands at its position replaces the field and marks the record set.
    auto readInt = [&](size_t position, int32_t& field) {
        if (present(position)) {
            field = ReadInt(items[position]);
            out.Set = 1;
        }
    };
    if (info_->ReadsNudges) {
        readInt(0, out.NudgeX);
        readInt(1, out.NudgeY);
    }
    readInt(3, out.StyleIndex);
    // An explicit font marks upright words set apart from the maths (text).
    readInt(5, out.FontIndex);
    if (present(6)) {
        out.Size = ReadDecimal(items[6]);
        out.Set = 1;
    }
    readInt(7, out.StyleFlags);
    readInt(8, out.ColorId);
    if (out.Set == 1) {
        if (Preference == nullptr) {
            out.Color = 0;
            return true;
        }
        return Preference->GetColorRGB(out.ColorId, out.Color, CreatorPlatform);
    }
    return true;
}

bool CMlQxfParser::ReadSymbolAttribute(std::string_view command, std::string_view templateOptions,
                                       CMlAttribute& out) const {
    QxfCommandInfo info;
    if (!GetCommandInfo(command, info)) {
        out = CMlAttribute{};
        out.Set = 0;
        return false;
    }
    return ReadSymbolAttribute(info, templateOptions, out);
}

bool CMlQxfParser::ReadSymbolAttribute(const QxfCommandInfo& info, std::string_view templateOptions,
                                       CMlAttribute& out) const {
    out = CMlAttribute{};
    bool result = true;
    if (info.Name != "\\V" && info.Name != "\\I" && info.Name != "\\L") {
        out.Set = 0;
    } else {
        result = ReadAttribute(info.Options, out);
    }
    if (info_->ReadsNudges && !templateOptions.empty()) {
        CMlAttribute scratch;
        ReadAttribute(templateOptions, scratch);
        if (scratch.Set == 1) {
            if (scratch.NudgeX != 0) {
                out.NudgeX = scratch.NudgeX;
                out.Set = 1;
            }
            if (scratch.NudgeY != 0) {
                out.NudgeY = scratch.NudgeY;
                out.Set = 1;
            }
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------------------------
// Matrix lines

bool CMlQxfParser::SetMatrixLine(int32_t kind, std::string_view text) {
    const std::vector<std::string_view> items = SplitParameters(text);
    if (items.size() < 4) {
        MlReportError(MlErrIllegalQxf, "SetMatrixLine");
        return false;
    }
    const QxfMatrixLine line{ReadInt(items[1]), ReadInt(items[2]), ReadInt(items[3])};
    (kind == 23 ? HorizontalLines : VerticalLines).push_back(line);
    return true;
}

void CMlQxfParser::ClearMatrixLines() {
    HorizontalLines.clear();
    VerticalLines.clear();
}

bool CMlQxfParser::HasHorizontalLine(int32_t a, int32_t b) const { return FirstLineCovers(HorizontalLines, a, b); }

bool CMlQxfParser::HasVerticalLine(int32_t a, int32_t b) const { return FirstLineCovers(VerticalLines, b, a); }

// ---------------------------------------------------------------------------------------------------------------
// Header and settings

bool CMlQxfParser::FailQxf(int32_t code, const char* suffix) {
    std::string location = Location("ReadQxf");
    if (suffix != nullptr && info_->NumberedCreatorErrors) {
        location += ' ';
        location += suffix;
    }
    MlReportError(code, std::move(location));
    return false;
}

namespace {

// The settings blocks read last on this thread and the records they gave: a program converting many equations
// passes the same settings block every time, and reading its few hundred records cost more than most contents.
struct SettingsMemo {
    std::string Text;
    int32_t FoldedVersion = 0;
    bool Compact = false;
    std::unique_ptr<CMlPreference> Records;
};
constexpr size_t kSettingsMemoSize = 4;
thread_local std::array<SettingsMemo, kSettingsMemoSize> t_settingsMemo;
thread_local size_t t_settingsMemoNext = 0;

}  // namespace

bool CMlQxfParser::ReadSettings(std::string_view settings, int32_t foldedVersion) {
    const bool compact = compactFormat_ != 0;
    for (const SettingsMemo& memo : t_settingsMemo) {
        if (memo.Records != nullptr && memo.FoldedVersion == foldedVersion && memo.Compact == compact &&
            memo.Text == settings) {
            // Read from a fresh preference, as this one is.
            *Preference = *memo.Records;
            return true;
        }
    }
    if (!ParseSettings(settings, foldedVersion)) {
        return false;
    }
    SettingsMemo& slot = t_settingsMemo[t_settingsMemoNext];
    t_settingsMemoNext = (t_settingsMemoNext + 1) % kSettingsMemoSize;
    slot.Records.reset();
    slot.Text.assign(settings);
    slot.FoldedVersion = foldedVersion;
    slot.Compact = compact;
    slot.Records = std::make_unique<CMlPreference>(*Preference);
    return true;
}

bool CMlQxfParser::ParseSettings(std::string_view settings, int32_t foldedVersion) {
    const bool compact = compactFormat_ != 0;
    enum Kind { Style, Size, Spacing, QxFont, Font, Color };
    struct Entry {
        Kind kind;
        const char* name;
        size_t items;
    };
    const Entry entries[] = {
        {Style, compact ? "\\st" : "\\STYLE", 3},     {Size, compact ? "\\sz" : "\\SIZE", 3},
        {Spacing, compact ? "\\sp" : "\\SPACING", 3}, {QxFont, compact ? "\\qf" : "\\QXFONTS", 2},
        {QxFont, compact ? "\\mf" : nullptr, 2},      {Font, "\\FONT", 2},
        {Color, "\\COLOR", 6},
    };
    for (const Entry& entry : entries) {
        if (entry.name == nullptr) {
            continue;
        }
        const std::string_view name = entry.name;
        size_t from = 0;
        while (true) {
            const size_t hit = settings.find(name, from);
            if (hit == std::string_view::npos) {
                break;
            }
            size_t pos = hit + name.size();
            const std::string_view group = GetGroup(1, settings, pos);
            if (group.empty()) {
                return FailQxf(MlErrIllegalQxf);
            }
            from = pos;
            std::vector<std::string_view> items = SplitParameters(group);
            if ((entry.kind == Font || entry.kind == QxFont) && items.size() + 1 == entry.items &&
                group.back() == ',') {
                // A font record with an empty name ("\FONT(0,)"): the editor writes one for a font index that no
                // record named.
                items.emplace_back();
            }
            if (items.size() < entry.items) {
                return FailQxf(MlErrIllegalQxf);
            }
            switch (entry.kind) {
            case Style: {
                int32_t id = ReadInt(items[0]);
                if (foldedVersion >= 389) {
                    id = StyleIdOfFileIndex(id);
                }
                Preference->AddStyle(
                    CMlPreference::StyleRecord{id, Cut(items[1], kMaxStyleFontName), ReadInt(items[2])});
                break;
            }
            case Size:
                Preference->AddSize(ReadInt(items[0]), ReadInt(items[1]), ReadDecimal(items[2]));
                break;
            case Spacing:
                Preference->AddSpacing(ReadInt(items[0]), ReadInt(items[1]), ReadInt(items[2]));
                break;
            case QxFont:
                Preference->AddQxFont(CMlPreference::FontRecord{ReadInt(items[0]), Cut(items[1], kMaxFontName)});
                break;
            case Font:
                Preference->AddFont(CMlPreference::FontRecord{ReadInt(items[0]), Cut(items[1], kMaxFontName)});
                break;
            case Color: {
                CMlPreference::ColorRecord record;
                record.Id = ReadInt(items[0]);
                record.Name = Cut(items[1], kMaxColorName);
                record.Red = ReadDecimal(items[2]);
                record.Green = ReadDecimal(items[3]);
                record.Blue = ReadDecimal(items[4]);
                record.TrailingValue = ReadDecimal(items[5]);
                Preference->AddColor(record);
                break;
            }
            }
        }
    }
    return true;
}

void CMlQxfParser::FillStyleAttributes(uint32_t defaultColor) {
    for (int32_t i = 0; i < static_cast<int32_t>(StyleAttributes.size()); ++i) {
        CMlAttribute& entry = StyleAttributes[i];
        entry = CMlAttribute{};
        CMlPreference::StyleRecord record;
        if (!Preference->GetStyle(i, record)) {
            entry.Set = 0;
            continue;
        }
        entry.Set = 1;
        entry.Color = defaultColor;
        entry.ColorId = 0;
        entry.Size = -1.0;
        entry.FontName = record.FontName;
        entry.FontIndex = -1;
        entry.StyleIndex = -1;
        // QXF style bits: 0x1 bold, 0x2 italic. A face named as a bold or italic face adds those (one suffix,
        // the longest that fits).
        int32_t flags = 0;
        if ((record.StyleBits & 0x1) != 0) flags |= 2;
        if ((record.StyleBits & 0x2) != 0) flags |= 4;
        if (EndsWith(record.FontName, " Bold Italic")) {
            flags |= 6;
        } else if (EndsWith(record.FontName, " Italic")) {
            flags |= 4;
        } else if (EndsWith(record.FontName, " Bold")) {
            flags |= 2;
        }
        entry.StyleFlags = flags;
    }
}

namespace {

// The header of the text read last on this thread: its bytes up to and with the "\CONTENT" marker, and where the
// creator's version, the settings block and the format version were found in them. A program converting many
// equations passes the same header every time; finding its markers and groups again cost more than a short
// content.
struct QxfHeaderMemo {
    std::string Head;
    std::string Raw;  // the bytes the text had there before its line ends were taken out
    uint16_t Platform = 0;
    size_t VersionAt = 0;
    size_t VersionSize = 0;
    size_t SettingsAt = 0;
    size_t SettingsSize = 0;
    int32_t FoldedVersion = -1;
    size_t HeaderEnd = 0;  // while reading: the furthest byte a group read looked at

    bool Matches(std::string_view text) const {
        return !Head.empty() && text.size() >= Head.size() && std::memcmp(text.data(), Head.data(), Head.size()) == 0;
    }
};
thread_local QxfHeaderMemo tHeaderMemo;

// The first occurrence of a marker in the text, or npos.
size_t FindMarker(std::string_view text, std::string_view marker) {
    const void* hit = memmem(text.data(), text.size(), marker.data(), marker.size());
    return hit == nullptr ? std::string_view::npos : static_cast<size_t>(static_cast<const char*>(hit) - text.data());
}

// Whether any of the eight bytes of the word is a carriage return or a line feed.
bool HasLineEnd(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    const uint64_t cr = word ^ (kOnes * '\r');
    const uint64_t lf = word ^ (kOnes * '\n');
    return (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHigh;
}

// Appends the text without its carriage returns and line feeds.
void AppendWithoutLineEnds(std::string_view text, std::string& out) {
    const size_t start = out.size();
    out.resize(start + text.size());
    char* to = out.data() + start;
    size_t i = 0;
    while (i + 8 <= text.size()) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        if (!HasLineEnd(word)) {
            std::memcpy(to, &word, 8);
            to += 8;
            i += 8;
            continue;
        }
        for (const size_t stop = i + 8; i < stop; ++i) {
            const char c = text[i];
            if (c != '\r' && c != '\n') {
                *to++ = c;
            }
        }
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            *to++ = c;
        }
    }
    out.resize(static_cast<size_t>(to - out.data()));
}

}  // namespace

bool CMlQxfParser::ReadQxf(std::string_view text) {
    // 1. The text without line ends, copied eight bytes at a time where none of them ends a line; a header
    // remembered from the last read is copied as it was left.
    const bool rawHeader = !tHeaderMemo.Raw.empty() && text.size() >= tHeaderMemo.Raw.size() &&
                           std::memcmp(text.data(), tHeaderMemo.Raw.data(), tHeaderMemo.Raw.size()) == 0;
    Text.clear();
    if (rawHeader) {
        Text.reserve(text.size());
        Text.assign(tHeaderMemo.Head);
        AppendWithoutLineEnds(text.substr(tHeaderMemo.Raw.size()), Text);
    } else {
        AppendWithoutLineEnds(text, Text);
    }
    // 2. Fresh header record, settings and tree; the old settings are withdrawn before they go.
    scope_.reset();
    ReleaseTree();
    Preference.reset();
    Information.reset();
    // Every element of the new tree comes from the parser's storage.
    const MlTreeStorageScope storageScope(treeStorage_);
    Information = std::make_unique<CMlInformation>();
    Preference = std::make_unique<CMlPreference>();
    TopEquation = std::make_unique<CMlTopEquation>();
    ClearMatrixLines();
    for (CMlAttribute& entry : StyleAttributes) {
        entry = CMlAttribute{};
    }
    CreatorPlatform = 0;
    CreatorVersion = 0;
    depth_ = 0;
    if (info_->PublishesPreference) {
        scope_.emplace(false);
        scope_->Publish(Preference.get());
    }
    const std::string_view all = Text;
    // The header as this thread read it last, when the text begins with the same bytes.
    const QxfHeaderMemo* memo = rawHeader || tHeaderMemo.Matches(all) ? &tHeaderMemo : nullptr;
    QxfHeaderMemo found;

    // 3-6. Creator: "... <platform> <version>".
    std::string_view versionText;
    if (memo != nullptr) {
        versionText = all.substr(memo->VersionAt, memo->VersionSize);
        CreatorPlatform = memo->Platform;
    } else {
        const size_t creatorAt = FindMarker(all, "\\CREATOR");
        if (creatorAt == std::string_view::npos) {
            return FailQxf(MlErrIllegalQxf);
        }
        size_t pos = creatorAt + 8;
        const std::string_view creator = GetGroup(1, all, pos);
        if (creator.empty()) {
            return FailQxf(MlErrIllegalQxf);
        }
        found.HeaderEnd = pos;
        const size_t lastBlank = creator.rfind(' ');
        if (lastBlank == std::string_view::npos || lastBlank == 0) {
            return FailQxf(MlErrIllegalQxf);
        }
        const size_t blankBefore = creator.rfind(' ', lastBlank - 1);
        if (blankBefore == std::string_view::npos) {
            return FailQxf(MlErrIllegalQxf);
        }
        versionText = creator.substr(lastBlank + 1);
        const std::string_view platformWord = creator.substr(blankBefore + 1, lastBlank - blankBefore - 1);
        if (platformWord == "Win") {
            CreatorPlatform = 0;
        } else if (platformWord == "Mac") {
            CreatorPlatform = 1;
        } else {
            return FailQxf(MlErrQxfVersion, "1");
        }
        found.Platform = CreatorPlatform;
        found.VersionAt = static_cast<size_t>(versionText.data() - all.data());
        found.VersionSize = versionText.size();
    }
    if (!Information->SetCreator(CreatorPlatform, std::string(versionText))) {
        return FailQxf(MlErrQxfVersion, "2");
    }
    const int32_t version = Information->GetVersion();
    if (version <= 0) {
        return FailQxf(MlErrQxfVersion, "3");
    }
    CreatorVersion = static_cast<uint16_t>(std::min<int32_t>(version, 65535));

    // 7-8. Settings.
    std::string_view settings;
    // The format version of the header decides whether "\STYLE" numbers are file indices.
    int32_t folded = -1;
    if (memo != nullptr) {
        settings = all.substr(memo->SettingsAt, memo->SettingsSize);
        folded = memo->FoldedVersion;
    } else {
        const size_t settingAt = FindMarker(all, "\\SETTING");
        if (settingAt == std::string_view::npos) {
            return FailQxf(MlErrIllegalQxf);
        }
        size_t pos = settingAt + 8;
        settings = GetGroup(2, all, pos);
        if (settings.empty()) {
            return FailQxf(MlErrIllegalQxf);
        }
        found.HeaderEnd = std::max(found.HeaderEnd, pos);
        const size_t versionAt = FindMarker(all.substr(0, settingAt), "\\VERSION");
        if (versionAt != std::string_view::npos) {
            size_t vpos = versionAt + 8;
            const std::vector<std::string_view> parts = SplitParameters(GetGroup(1, all, vpos));
            found.HeaderEnd = std::max(found.HeaderEnd, vpos);
            if (parts.size() >= 3) {
                folded = static_cast<int32_t>(std::clamp<int64_t>(
                    int64_t{ReadInt(parts[0])} * 100 + int64_t{ReadInt(parts[1])} * 10 + ReadInt(parts[2]),
                    std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
            }
        }
        found.SettingsAt = static_cast<size_t>(settings.data() - all.data());
        found.SettingsSize = settings.size();
        found.FoldedVersion = folded;
    }
    if (!ReadSettings(settings, folded)) {
        return false;
    }

    // 9. Content.
    size_t contentAt = 0;
    if (memo != nullptr) {
        contentAt = memo->Head.size() - 8;
    } else {
        contentAt = FindMarker(all, "\\CONTENT");
        if (contentAt == std::string_view::npos) {
            return FailQxf(MlErrIllegalQxf);
        }
        // Everything read so far lies before the content: the next text that begins with the same bytes up to
        // and with "\CONTENT" has the same header.
        if (found.HeaderEnd <= contentAt) {
            found.Head.assign(all.substr(0, contentAt + 8));
            // The raw text up to the same byte.
            size_t kept = 0;
            size_t rawEnd = 0;
            while (kept < found.Head.size()) {
                if (text[rawEnd] != '\r' && text[rawEnd] != '\n') {
                    ++kept;
                }
                ++rawEnd;
            }
            found.Raw.assign(text.substr(0, rawEnd));
            tHeaderMemo = std::move(found);
        }
    }
    // The ends of the groups are worked out for the rest of the text, where the content lies.
    const std::string_view rest = all.substr(contentAt + 8);
    const GroupEndsScope groupEnds(rest);
    size_t pos = 0;
    const std::string_view content = GetGroup(2, rest, pos);
    if (content.empty()) {
        return FailQxf(MlErrIllegalQxf);
    }
    if (info_->SetsLatexBaseSize) {
        Preference->SetLatexBaseSize();
    }

    // 10. Full size and default colour; a failed lookup that left no error of its own is reported here.
    auto lookupFailed = [this]() {
        if (CMlError::Instance().GetCode() == MlErrNone) {
            FailQxf(MlErrIllegalQxf);
        }
        return false;
    };
    double fullSize = 0.0;
    std::string fullUnit;
    if (!Preference->GetFontSize(0, fullSize, fullUnit)) {
        return lookupFailed();
    }
    uint32_t defaultColor = 0;
    if (!Preference->GetColorRGB(0, defaultColor, CreatorPlatform)) {
        return lookupFailed();
    }

    // 11-12. Style records and the top element's record.
    FillStyleAttributes(defaultColor);
    CMlAttribute top;
    top.Set = 1;
    top.Color = defaultColor;
    top.Size = fullSize;
    top.Unit = info_->TopKeepsUnit ? fullUnit : std::string();
    top.ColorId = 0;
    top.StyleFlags = 0;
    top.NudgeX = 0;
    top.NudgeY = 0;
    top.FontIndex = -1;
    top.StyleIndex = -1;
    TopEquation->SetStyle(top);

    // 13. The content.
    if (!ReadContent(content, TopEquation.get())) {
        return false;
    }

    // 14-15. Script sizes.
    double scriptSize = 0.0;
    double scriptScriptSize = 0.0;
    std::string scriptUnit;
    std::string scriptScriptUnit;
    if (!Preference->GetFontSize(1, scriptSize, scriptUnit) ||
        !Preference->GetFontSize(2, scriptScriptSize, scriptScriptUnit)) {
        return lookupFailed();
    }
    if (info_->AppliesScriptSize) {
        int32_t level = 1;
        TopEquation->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    }
    return true;
}
