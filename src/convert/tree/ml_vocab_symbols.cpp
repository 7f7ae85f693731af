#include "convert/tree/ml_vocab_symbols.h"

#include <algorithm>
#include <bitset>
#include <unordered_map>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <cstdio>
#include <cstring>
#include <utility>

#include "convert/tree/ml_vocab_tables.h"

namespace {

const MlSymbolRecord* FirstRowById(std::span<const MlSymbolRecord> table, int32_t id)
{
    for (const MlSymbolRecord& row : table) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// The first row of each symbol number of the symbol table, made once: the generators look a symbol up for every
// symbol they write, and a walk of the table's 741 rows cost more than writing the symbol.
// The count of symbol numbers from 0 to the largest of the table.
std::size_t SymbolIdCount()
{
    int32_t largest = -1;
    for (const MlSymbolRecord& row : MlSymbolTable)
        largest = std::max(largest, row.id);
    return static_cast<std::size_t>(largest + 1);
}

class SymbolRowsById {
public:
    SymbolRowsById()
    {
        rows_.assign(SymbolIdCount(), nullptr);
        for (const MlSymbolRecord& row : MlSymbolTable) {
            if (row.id >= 0 && rows_[static_cast<std::size_t>(row.id)] == nullptr)
                rows_[static_cast<std::size_t>(row.id)] = &row;
        }
    }

    const MlSymbolRecord* First(int32_t id) const
    {
        if (id >= 0 && static_cast<std::size_t>(id) < rows_.size())
            return rows_[static_cast<std::size_t>(id)];
        // Numbers outside the table's range: a negative one may still stand in a row.
        return id < 0 ? FirstRowById(MlSymbolTable, id) : nullptr;
    }

private:
    std::vector<const MlSymbolRecord*> rows_;
};

const MlSymbolRecord* FirstSymbolRow(int32_t id)
{
    static const SymbolRowsById rows;
    return rows.First(id);
}

const MlSymbolRecord* LastRowById(std::span<const MlSymbolRecord> table, int32_t id)
{
    const MlSymbolRecord* found = nullptr;
    for (const MlSymbolRecord& row : table) {
        if (row.id == id)
            found = &row;
    }
    return found;
}

std::string NumericEntity(uint32_t code)
{
    if (code == 0)
        return std::string(kMlNoName);
    // "#x" and the code in lower-case hexadecimal digits, without leading zeros.
    char buffer[16];
    char* const end = buffer + sizeof buffer;
    char* at = end;
    do {
        *--at = "0123456789abcdef"[code & 0xF];
        code >>= 4;
    } while (code != 0);
    *--at = 'x';
    *--at = '#';
    return std::string(at, end);
}

// Names the tables hold that no entity set declares (neither the MathML nor the XHTML sets the program's entity
// DTD holds), which no reader could resolve: written in the numeric form.
constexpr std::string_view kUndeclaredNames[] = {"VERT", "lthere", "neq", "rthere"};

bool IsListed(std::span<const std::string_view> names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string EntityText(const MlSymbolRecord* row, int32_t entityMode, uint32_t code)
{
    if (row == nullptr)
        return std::string(kMlNoName);
    return MlEntityText(row->entity, row->entityClass, entityMode, code);
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

template <typename Field>
int32_t FindPreferred(Field matches)
{
    int32_t result = -1;
    for (const MlSymbolRecord& row : MlSymbolTable) {
        if (!matches(row))
            continue;
        result = row.id;
        if (row.preferred == 1)
            break;
    }
    return result;
}

// Longest name of the column that `text` begins with; the earliest row wins among equally long names.
const MlSymbolRecord* LongestMatch(std::string_view text, const char* MlSymbolRecord::*column)
{
    const MlSymbolRecord* best = nullptr;
    std::size_t bestLength = 0;
    for (const MlSymbolRecord& row : MlSymbolTable) {
        const char* name = row.*column;
        if (!MlHasName(name))
            continue;
        std::string_view view(name);
        if (view.empty() || !text.starts_with(view))
            continue;
        if (best == nullptr || view.size() > bestLength) {
            best = &row;
            bestLength = view.size();
        }
    }
    return best;
}

// LaTeX has no command for the Greek letters that look like Latin ones: they are written as their Latin twins,
// the capitals upright as LaTeX sets its other Greek capitals.
std::string LatinTwinOfGreek(std::string_view name)
{
    static constexpr std::pair<std::string_view, std::string_view> kTwins[] = {
        {"\\Alpha", "\\mathrm{A}"}, {"\\Beta", "\\mathrm{B}"},   {"\\Chi", "\\mathrm{X}"},
        {"\\Epsilon", "\\mathrm{E}"}, {"\\Eta", "\\mathrm{H}"},   {"\\Iota", "\\mathrm{I}"},
        {"\\Kappa", "\\mathrm{K}"}, {"\\Mu", "\\mathrm{M}"},       {"\\Nu", "\\mathrm{N}"},
        {"\\Omicron", "\\mathrm{O}"}, {"\\Rho", "\\mathrm{P}"},   {"\\Tau", "\\mathrm{T}"},
        {"\\Zeta", "\\mathrm{Z}"},  {"\\omicron", "o"},
    };
    for (const auto& [greek, latin] : kTwins) {
        if (name == greek) {
            return std::string(latin);
        }
    }
    return std::string(name);
}

} // namespace

std::string MlEntityText(std::string_view name, int32_t entityClass, int32_t entityMode, uint32_t code)
{
    if (entityMode == 0 || (entityMode == 1 && entityClass != 1))
        return NumericEntity(code);
    if (IsListed(kUndeclaredNames, name))
        return NumericEntity(code);
    return std::string(name);
}

std::string MlGetEntityNameById(int32_t id, int32_t entityMode)
{
    const MlSymbolRecord* row = FirstSymbolRow(id);
    return EntityText(row, entityMode, row != nullptr ? row->unicode : 0);
}

std::string MlGetEntityNameById2(int32_t subtype, int32_t entityMode)
{
    const MlSymbolRecord* row = LastRowById(MlVariableSymbolTable, subtype);
    return EntityText(row, entityMode, row != nullptr ? row->unicode : 0);
}

std::string MlGetAccentEntityName(int32_t code, int32_t entityMode)
{
    const MlSymbolRecord* row = LastRowById(MlAccentEntityTable, code);
    return EntityText(row, entityMode, row != nullptr ? row->unicode : 0);
}

std::string MlGetEntityNameByUnicode(uint32_t unicode, int32_t entityMode)
{
    for (const MlSymbolRecord& row : MlIntegralArrowEntityTable) {
        if (row.unicode == unicode)
            return EntityText(&row, entityMode, unicode);
    }
    return std::string(kMlNoName);
}

int32_t MlFindSymbolByEntityName(std::string_view entity)
{
    if (entity == kMlNoName)
        return -1;
    return FindPreferred([entity](const MlSymbolRecord& row) { return entity == row.entity; });
}

int32_t MlFindSymbolByUnicode(uint32_t unicode)
{
    if (unicode == 0)
        return -1;
    // The symbol of each character, found once: the writers ask for it for every character they write.
    static const std::unordered_map<uint32_t, int32_t> symbols = [] {
        std::unordered_map<uint32_t, int32_t> found;
        std::unordered_map<uint32_t, bool> settled;  // a preferred row was met
        for (const MlSymbolRecord& row : MlSymbolTable) {
            if (row.unicode == 0 || settled[row.unicode])
                continue;
            found[row.unicode] = row.id;
            settled[row.unicode] = row.preferred == 1;
        }
        return found;
    }();
    const auto it = symbols.find(unicode);
    return it != symbols.end() ? it->second : -1;
}

uint32_t MlGetSymbolUnicode(int32_t id)
{
    const MlSymbolRecord* row = FirstSymbolRow(id);
    return row != nullptr ? row->unicode : 0;
}

namespace {

// The signs no single character holds: their row's character and the combining mark written after it.
struct MarkedSymbol {
    int32_t id;
    uint32_t mark;
};
constexpr MarkedSymbol kMarkedSymbols[] = {
    {310, 0x0338}, // \ngeqslant: U+2A7E struck through
    {317, 0x0338}, // \nleqslant: U+2A7D struck through
};

} // namespace

uint32_t MlGetSymbolMark(int32_t id)
{
    for (const MarkedSymbol& marked : kMarkedSymbols) {
        if (marked.id == id)
            return marked.mark;
    }
    return 0;
}

int32_t MlFindSymbolByUnicodeAndMark(uint32_t unicode, uint32_t mark)
{
    for (const MarkedSymbol& marked : kMarkedSymbols) {
        if (marked.mark == mark && unicode != 0 && MlGetSymbolUnicode(marked.id) == unicode)
            return marked.id;
    }
    return -1;
}

int32_t MlFindSymbolByLookAlike(uint32_t unicode)
{
    const int32_t id = MlFindSymbolByUnicode(unicode);
    if (id != -1)
        return id;
    // Operators that look alike and are written alike: the white bullet as the ring operator, the angle
    // brackets of the Miscellaneous Technical block as the mathematical ones, the bullet as the bullet operator
    // and the middle dot as the dot operator.
    switch (unicode) {
    case 0x25E6: return MlFindSymbolByUnicode(0x2218);
    case 0x2329: return MlFindSymbolByUnicode(0x27E8);
    case 0x232A: return MlFindSymbolByUnicode(0x27E9);
    case 0x2022: return MlFindSymbolByUnicode(0x2219);
    case 0x00B7: return MlFindSymbolByUnicode(0x22C5);
    default: return -1;
    }
}

int32_t MlFindSymbolByLatexName(std::string_view latex)
{
    if (latex == kMlNoName)
        return -1;
    for (const MlSymbolRecord& row : MlSymbolTable) {
        if (latex == row.latex)
            return row.id;
    }
    return -1;
}

int32_t MlFindSymbolByUnicode2(uint32_t unicode)
{
    if (unicode == 0)
        return -1;
    for (const MlSymbolRecord& row : MlVariableSymbolTable) {
        if (row.unicode == unicode)
            return row.id;
    }
    return -1;
}

int32_t MlGetOperatorSymbolId(std::string_view text)
{
    for (const MlOperatorSymbolRecord& row : MlOperatorSymbolTable) {
        if (text == row.text)
            return row.id;
    }
    return -1;
}

std::string MlMatchLatexSymbolName(std::string_view source, std::size_t& position)
{
    if (position > source.size())
        return {};
    std::string_view rest = source.substr(position);
    for (const MlSymbolRecord& row : MlSymbolTable) {
        if (!MlHasName(row.latex))
            continue;
        std::string_view latex(row.latex);
        if (latex.empty() || !rest.starts_with(latex))
            continue;
        if (latex.size() < rest.size() && IsAsciiLetter(rest[latex.size()]))
            continue;
        position += latex.size();
        return std::string(latex);
    }
    return {};
}

int32_t MlMatchAsciiMathSymbol(std::string_view text, std::string& matched)
{
    const MlSymbolRecord* row = LongestMatch(text, &MlSymbolRecord::asciiMath);
    if (row == nullptr)
        return -1;
    matched = row->asciiMath;
    return row->id;
}

int32_t MlMatchSpeechSymbol(std::string_view text, std::string& matched)
{
    constexpr std::string_view kPrefix = "symbol of ";
    if (text.starts_with(kPrefix)) {
        const MlSymbolRecord* row = LongestMatch(text.substr(kPrefix.size()), &MlSymbolRecord::key);
        if (row == nullptr)
            return -1;
        matched = std::string(kPrefix) + row->key;
        return row->id;
    }
    const MlSymbolRecord* row = LongestMatch(text, &MlSymbolRecord::speech);
    if (row == nullptr)
        return -1;
    matched = row->speech;
    return row->id;
}

int32_t MlFindSymbolByFontChar(int8_t typeface, uint8_t character)
{
    if (typeface < 0)
        return -1; // -1 marks rows without a position
    if (typeface == 6 && character == 'W')
        typeface = 5;
    for (const MlSymbolRecord& row : MlSymbolTable) {
        if (row.mtefTypeface3 == typeface && row.mtefChar3 == character)
            return row.id;
    }
    return -1;
}

int32_t MlMapSymbolFontChar(int8_t typeface, uint8_t lowByte, uint8_t highByte)
{
    if (typeface < 0)
        return -1; // -1 marks rows without a position
    if (typeface == 6 && lowByte == 0x11 && highByte == 0x22) {
        typeface = 5;
        lowByte = 0xA3;
        highByte = 0x00;
    }
    const uint16_t character = static_cast<uint16_t>(lowByte + 256 * highByte);
    for (const MlSymbolRecord& row : MlSymbolTable) {
        if (row.mtefTypeface5 == typeface && row.mtefChar5 == character)
            return row.id;
    }
    for (const MlSymbolRecord& row : MlSymbolTable) {
        if (row.mtefTypeface5 == typeface && (row.mtefChar5 & 0xFF) == lowByte)
            return row.id;
    }
    return -1;
}

namespace {

// A set of symbol numbers asked for each symbol read: the numbers below kTabled are answered by a table of bits
// made once, any other by the list.
class SymbolNumberSet {
public:
    explicit SymbolNumberSet(std::span<const int32_t> members) : members_(members)
    {
        for (const int32_t id : members) {
            if (id >= 0 && id < kTabled)
                tabled_.set(static_cast<size_t>(id));
        }
    }
    bool Has(int32_t id) const
    {
        if (id >= 0 && id < kTabled)
            return tabled_.test(static_cast<size_t>(id));
        return std::find(members_.begin(), members_.end(), id) != members_.end();
    }

private:
    static constexpr int32_t kTabled = 1024;
    std::span<const int32_t> members_;
    std::bitset<kTabled> tabled_;
};

}  // namespace

bool MlInSymbolSetA(int32_t id)
{
    static const SymbolNumberSet set(MlSymbolSetA);
    return set.Has(id);
}

bool MlInSymbolSetB(int32_t id)
{
    static const SymbolNumberSet set(MlSymbolSetB);
    return set.Has(id);
}

bool MlIsLatexTextCommand(std::string_view latex)
{
    if (latex.find("\\mbox") != std::string_view::npos)
        return true;
    for (const char* name : MlLatexTextCommandList) {
        if (latex == name)
            return true;
    }
    return false;
}

bool MlIsKnownFunctionName(std::string_view text)
{
    return MlIsFunctionName(text) || text == "Re";
}

bool MlIsFunctionName(std::string_view text)
{
    // Asked for every character run written: the names are sorted by their length once, so that a run is
    // compared with the few names of its length alone, and most runs are ruled out by their length.
    static const std::vector<std::vector<std::string_view>> namesByLength = [] {
        std::vector<std::vector<std::string_view>> byLength;
        for (const char* name : MlFunctionNameList) {
            const std::string_view view(name);
            if (byLength.size() <= view.size())
                byLength.resize(view.size() + 1);
            byLength[view.size()].push_back(view);
        }
        return byLength;
    }();
    if (text.empty() || text.size() >= namesByLength.size())
        return false;
    for (std::string_view name : namesByLength[text.size()]) {
        if (name[0] == text[0] && std::memcmp(name.data(), text.data(), text.size()) == 0)
            return true;
    }
    return false;
}

// Symbols whose own LaTeX text is missing or needs a package that is not at hand, where LaTeX or amssymb (bit 1)
// names the sign: the LaTeX reader reads each back as the same sign (a sign that shares its character with another
// row, as the same character). The accent-sized frown and smile are written as the relations of the same look; the
// degree sign as TeX's raised ring, which needs no package.
namespace {
struct LatexNameOfSymbol {
    int32_t id;
    const char* latex;
    uint32_t packages;
};
constexpr LatexNameOfSymbol kLatexNamesOfSymbols[] = {
    {266, "\\lfloor", 0},          {397, "\\rfloor", 0},          {245, "\\lceil", 0},
    {396, "\\rceil", 0},           {506, "\\varrho", 0},          {221, "\\hookrightarrow", 0},
    {220, "\\hookleftarrow", 0},   {414, "\\setminus", 0},        {58, "\\amalg", 0},
    {175, "\\doublebarwedge", MlPackageAms}, {377, "\\pitchfork", MlPackageAms},
    {470, "\\trianglelefteq", MlPackageAms}, {473, "\\trianglerighteq", MlPackageAms},
    {461, "\\thickapprox", MlPackageAms},    {462, "\\thicksim", MlPackageAms},
    {674, "\\varkappa", MlPackageAms},       {66, "\\backepsilon", MlPackageAms},
    {693, "\\checkmark", MlPackageAms},      {168, "\\digamma", MlPackageAms},
    {55, "\\frown", 0},            {62, "\\smile", 0},
    // Arrows and harpoons.
    {201, "\\gets", 0},            {702, "\\dashleftarrow", MlPackageAms},
    {703, "\\dashrightarrow", MlPackageAms}, {267, "\\leftharpoonup", 0},
    {398, "\\rightharpoonup", 0},  {283, "\\leftrightarrow", 0},  {412, "\\rightarrow", 0},
    {518, "\\rightarrow", 0},      {465, "\\to", 0},              {714, "\\leftrightarrow", 0},
    {712, "\\rightleftarrows", MlPackageAms}, {550, "\\rightleftharpoons", 0},
    {552, "\\leftrightharpoons", MlPackageAms},
    // Relations.
    {330, "\\nsubseteqq", MlPackageAms},     {334, "\\nsupseteqq", MlPackageAms},
    {385, "\\precneqq", MlPackageAms},       {447, "\\succneqq", MlPackageAms},
    {614, "\\varsubsetneqq", MlPackageAms},  {615, "\\varsubsetneqq", MlPackageAms},
    {616, "\\varsupsetneqq", MlPackageAms},  {617, "\\varsupsetneqq", MlPackageAms},
    {234, "\\risingdotseq", MlPackageAms},   {235, "\\leqq", MlPackageAms},
    {236, "\\fallingdotseq", MlPackageAms},  {237, "\\geqq", MlPackageAms},
    {563, "\\neq", 0},             {564, "\\not\\equiv", 0},      {565, "\\not\\equiv", 0},
    {632, "\\not\\equiv", 0},      {636, "\\not\\subset", 0},     {637, "\\nsupseteq", MlPackageAms},
    {290, "\\mid", 0},             {631, "\\nmid", MlPackageAms},
    // Shapes.
    {99, "\\blacktriangle", MlPackageAms},   {100, "\\blacktriangledown", MlPackageAms},
    {101, "\\blacktriangleleft", MlPackageAms}, {102, "\\blacktriangleright", MlPackageAms},
    {513, "\\vartriangle", MlPackageAms},    {644, "\\triangle", 0},
    {268, "\\lhd", MlPackageAms},            {399, "\\rhd", MlPackageAms},
    {105, "\\square", MlPackageAms},         {645, "\\square", MlPackageAms},
    {600, "\\blacksquare", MlPackageAms},    {655, "\\blacksquare", MlPackageAms},
    {646, "\\Diamond", MlPackageAms},        {281, "\\lozenge", MlPackageAms},
    {588, "\\bigcirc", 0},         {643, "\\bigcirc", 0},
    // Big operators and integrals as signs alone.
    {84, "\\bigcap", 0},           {86, "\\bigcup", 0},           {90, "\\bigsqcup", 0},
    {94, "\\biguplus", 0},         {95, "\\bigvee", 0},           {96, "\\bigwedge", 0},
    {145, "\\coprod", 0},          {389, "\\prod", 0},            {228, "\\int", 0},
    {224, "\\iint", MlPackageAms}, {223, "\\iiint", MlPackageAms}, {346, "\\oint", 0},
    // Other signs.
    {544, "^{\\circ}", 0},         {70, "\\backslash", 0},        {155, "\\dagger", 0},
    {110, "\\backprime", MlPackageAms},      {424, "\\smallsetminus", MlPackageAms},
    {578, "\\sphericalangle", MlPackageAms}, {320, "\\neg", 0},   {572, "\\nabla", 0},
    {618, "\\surd", 0},            {568, "\\hbar", 0},            {619, "\\S", 0},
    {620, "\\$", 0},               {673, "\\Upsilon", 0},
    // Rows whose own text is no command of LaTeX or amssymb (listed below), by the name of their character.
    {159, "\\ddagger", 0},         {585, "\\ddag", 0},            {587, "\\ddag", 0},
    {559, "\\notin", 0},           {602, "\\notin", 0},           {608, "\\notin", 0},
    {610, "\\notin", 0},           {611, "\\notin", 0},           {560, "\\not\\ni", 0},
    {604, "\\not\\ni", 0},         {605, "\\not\\ni", 0},         {609, "\\not\\ni", 0},
    {612, "\\not\\ni", 0},         {613, "\\not\\ni", 0},         {627, "\\neq", 0},
    {628, "\\not\\equiv", 0},      {176, "''", 0},                {475, "'''", 0},
    {680, "\\therefore", MlPackageAms},
    {681, "\\therefore", MlPackageAms},    {590, "\\square", MlPackageAms},
};

// The rows whose own LaTeX text neither LaTeX nor amssymb defines (or is a text command), so that LaTeX stops on
// it: each writes its supplied name above where it has one, else its character (the symbol element writes a sign
// only a package names, as the forcing sign \VDash, by LaTeX's own signs). The reader still reads the own texts.
constexpr int32_t kOwnNamesOutsideLatex[] = {
    51,  159, 463, 559, 560, 585, 586, 587, 590, 602, 604, 605, 608, 609, 610,
    611, 612, 613, 627, 628, 641, 678, 680, 681, 694, 695, 696, 176, 475,
};

// The supplied name of the symbol; null when it has none.
const LatexNameOfSymbol* SuppliedLatexName(int32_t id)
{
    for (const LatexNameOfSymbol& named : kLatexNamesOfSymbols) {
        if (named.id == id)
            return &named;
    }
    return nullptr;
}

bool PackagesAllowed(uint32_t needed, uint32_t allowed) { return needed == 0 || (needed & allowed) != 0; }

bool OwnNameOutsideLatex(int32_t id)
{
    for (const int32_t outside : kOwnNamesOutsideLatex) {
        if (outside == id)
            return true;
    }
    return false;
}

// What the LaTeX name of a symbol depends on besides the packages at hand: its first row, its own name as LaTeX
// writes it (when it is a LaTeX command) and its supplied name.
struct LatexNaming {
    const MlSymbolRecord* row = nullptr;
    bool ownName = false;
    std::string own;
    const LatexNameOfSymbol* named = nullptr;
};

LatexNaming NamingOf(int32_t id)
{
    LatexNaming naming;
    naming.row = FirstSymbolRow(id);
    if (naming.row == nullptr)
        return naming;
    naming.ownName = MlHasName(naming.row->latex) && !OwnNameOutsideLatex(id);
    if (naming.ownName)
        naming.own = LatinTwinOfGreek(naming.row->latex);
    naming.named = SuppliedLatexName(id);
    return naming;
}

}  // namespace

std::string CMlSymbol::GetLatexName(int32_t id, uint32_t allowedPackages, uint32_t& packages)
{
    // The naming of every symbol number of the table, made once: the writers ask for a name for every symbol they
    // write, and the walks of the name lists cost more than the rest of writing it.
    static const std::vector<LatexNaming> namings = [] {
        std::vector<LatexNaming> all(SymbolIdCount());
        for (std::size_t n = 0; n < all.size(); ++n)
            all[n] = NamingOf(static_cast<int32_t>(n));
        return all;
    }();
    LatexNaming outside;
    const bool inTable = id >= 0 && static_cast<std::size_t>(id) < namings.size();
    if (!inTable)
        outside = NamingOf(id);
    const LatexNaming& naming = inTable ? namings[static_cast<std::size_t>(id)] : outside;
    const MlSymbolRecord* row = naming.row;
    if (row == nullptr)
        return std::string(kMlNoName);
    if (naming.ownName && PackagesAllowed(row->latexPackages, allowedPackages)) {
        packages = row->latexPackages;
        return naming.own;
    }
    // The row's own name needs a package that is not at hand, is no LaTeX command, or it has none: the name LaTeX
    // or amssymb gives.
    const LatexNameOfSymbol* named = naming.named;
    if (named != nullptr && PackagesAllowed(named->packages, allowedPackages)) {
        packages = named->packages;
        return named->latex;
    }
    packages = naming.ownName || named == nullptr ? row->latexPackages : named->packages;
    return std::string(kMlNoName);
}

std::string CMlSymbol::GetAsciiMathName(int32_t id)
{
    const MlSymbolRecord* row = FirstSymbolRow(id);
    return row != nullptr ? row->asciiMath : std::string(kMlNoName);
}

std::string CMlSymbol::GetWolframAlphaName(int32_t id)
{
    const MlSymbolRecord* row = FirstSymbolRow(id);
    return row != nullptr ? row->wolframAlpha : std::string(kMlNoName);
}

std::string CMlSymbol::GetSpeechName(int32_t id, std::string_view separator)
{
    const MlSymbolRecord* row = FirstSymbolRow(id);
    if (row == nullptr)
        return std::string(kMlNoName);
    if (MlHasName(row->speech))
        return row->speech;
    std::string words = "symbol";
    words += separator;
    words += "of";
    words += separator;
    words += row->key;
    return words;
}

std::string CMlSymbol::GetLatexOverride(int32_t id)
{
    for (const MlOperatorSymbolRecord& row : MlOperatorSymbolTable) {
        if (row.id == id)
            return row.text;
    }
    return std::string(kMlNoName);
}
