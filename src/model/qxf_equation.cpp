/*
 * Moves settings between an equation's tables, a qxf_settings record, and QXF text or files. On
 * the way out, the equation is first copied into a record, and the record-based writers then
 * produce the text. On the way in, a reader parses the text into its own settings record, and only
 * after a successful parse does ApplySpacingRecord copy that record into the equation. The user
 * colour file follows the same pattern with a colour table in place of the equation. While nodes
 * are being written, equation_ points to their equation so that GetNodeFace can ask it for font
 * names.
 */
#include "model/qxf_equation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/myinputstream.h"
#include "foundation/mystring.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/color_table.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "platform/folders.h"
#include "platform/import_switches.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace {

// Largest settings file read into memory; the real ones are about 6 KB.
constexpr std::streamoff kMaxSettingsFileBytes = 16 << 20;

// Reports a file that does not exist separately from one that cannot be read, which lets the
// loaders stay silent about the first and log the second. After a false return the contents of
// bytes are not to be used.
bool ReadWholeFile(const std::string& path, std::vector<char>& bytes, bool* missing) {
    *missing = false;
    std::ifstream in(path, std::ios::binary);
    // errno is read straight after the failed open, before another call can overwrite it.
    if (!in) {
        *missing = errno == ENOENT;
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which the first test catches. The limit is 16777216 bytes, itself
    // still accepted, so the callers' casts of the size to uint32_t lose nothing.
    if (size < 0 || size > kMaxSettingsFileBytes) {
        return false;
    }
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<size_t>(size));
    // An empty file skips the read and counts as success with no bytes; the callers decide what
    // that means. A file that yields fewer bytes than its measured size fails here.
    if (size > 0 && !in.read(bytes.data(), size)) {
        return false;
    }
    return true;
}

// Copies just these two members, so anything else in the target style keeps its value.
void CopyStyle(const ceqn_style& from, ceqn_style& to) {
    to.face = from.face;
    to.bits = from.bits;
}

}  // namespace

// ---- Records ----

// The registrations live in the other constructor, so that every reader can read every element.
ceqn_import_mgr::ceqn_import_mgr() : ceqn_import_mgr(QxfBuiltInSettings()) {}

// Function names are recognised only when the root is a box and an equation was given; in every
// other case the tree is returned as parsed.
ceq* ceqn_import_mgr::Import(myinputstream* stream, uint32_t size, ceqn* equation) {
    ceq* root = Import(stream, size);
    if (root != nullptr && equation != nullptr && root->kind == ceq::kBox) {
        equation->RecognizeFunctions(root);
    }
    return root;
}

// The text is parsed into this reader's settings first, so a failed parse never reaches the
// equation. With a null equation the result simply stays in the settings member.
bool ceqn_import_mgr::ImportSettings(myinputstream* stream, ceqn* equation) {
    if (!ImportSettings(stream)) {
        return false;
    }
    if (equation != nullptr) {
        try {
            QxfAdoptSettings(settings, *equation);
        } catch (uint32_t) {
            return false;  // out of memory while copying names: refuse like any other failed read
        }
    }
    return true;
}

// ---- Whole texts of an equation ----

bool ceqn_export_mgr::WriteDocument(ceqn* equation, mystring& out) {
    // Emptied before the null check, so a refused call cannot leave old text behind.
    out.Empty();
    if (equation == nullptr) {
        return false;
    }
    qxf_settings s;
    QxfSettingsFromEquation(*equation, s);
    // Set just for the nested call, during which GetNodeFace may need the equation, and cleared
    // afterwards so that a later record-only write does not pick up this one.
    equation_ = equation;
    const bool ok = WriteDocument(s, equation->title, equation->root, out);
    equation_ = nullptr;
    return ok;
}

bool ceqn_export_mgr::WriteSettingsOnly(ceqn* equation, mystring& out) {
    out.Empty();
    if (equation == nullptr) {
        return false;
    }
    qxf_settings s;
    QxfSettingsFromEquation(*equation, s);
    // No nodes are passed on here, so equation_ is not set as it is in WriteDocument.
    return WriteSettingsOnly(s, equation->title, out);
}

bool ceqn_export_mgr::WriteColors(ceqn* equation, mystring& out) {
    out.Empty();
    if (equation == nullptr) {
        return false;
    }
    qxf_settings s;
    QxfSettingsFromEquation(*equation, s);
    return WriteColors(s, equation->title, out);
}

bool ceqn_export_mgr::WriteSelection(ceqn* equation, const qxf_selection& selection, mystring& out) {
    if (equation == nullptr) {
        return false;
    }
    qxf_settings s;
    QxfSettingsFromEquation(*equation, s);
    // Selected nodes need the same font lookup as a whole document, hence the same set and clear
    // around the call.
    equation_ = equation;
    const bool ok = WriteSelection(s, equation->title, selection, out);
    equation_ = nullptr;
    return ok;
}

// With an equation at hand, the name comes from its lookup; a writer working from a record alone
// falls back to the face stored on the node itself.
void ceqn_export_mgr::GetNodeFace(ceq* node, mystring& face) {
    if (equation_ != nullptr) {
        equation_->GetNodeFontName(node, face);
    } else {
        face = node->own.face;
    }
}

// The default reader constructor starts from this record. Colours are not filled in here.
qxf_settings QxfBuiltInSettings() {
    qxf_settings s;
    for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
        CopyStyle(ceqn_table::GetDefaultStyle(i), s.styles[i]);
    }
    for (uint32_t i = 0; i < qxf_settings::kSizes; ++i) {
        s.sizes[i] = ceqn_table::GetDefaultSize(i);
    }
    for (uint32_t i = 0; i < qxf_settings::kSpacing; ++i) {
        s.spacing[i] = ceqn_table::GetDefaultSpacing(i);
    }
    // Names pass through RenameVariableFont here as well as in ApplySpacingRecord, so built-in and
    // loaded names get the same treatment.
    for (uint32_t i = 0; i < qxf_settings::kFonts; ++i) {
        s.fonts[i] = ceqn_table::GetDefaultFont2(0, i);
        ceqn::RenameVariableFont(s.fonts[i]);
    }
    for (uint32_t r = 0; r < qxf_settings::kGapRows; ++r) {
        for (uint32_t c = 0; c < qxf_settings::kGapColumns; ++c) {
            s.gaps[r][c] = static_cast<int32_t>(ceqn_table::GetSpacingClassGap(r, c));
        }
    }
    for (uint32_t i = 0; i < qxf_settings::kRootValues; ++i) {
        s.root[i] = ceqn_table::GetRootValue(i);
    }
    s.arrowLeft = *ceqn_table::GetDefaultLeftArrow();
    s.arrowRight = *ceqn_table::GetDefaultRightArrow();
    s.sumStyle = static_cast<int32_t>(ceqn::kDefaultSumStyle);
    s.integralStyle = static_cast<int32_t>(ceqn::kDefaultIntStyle);
    s.background = 0;
    return s;
}

void QxfColorToUnit(const qxf_color& color, color_unit_t& out) {
    // Clearing the whole unit first gives any member not assigned below a zero value instead of
    // stack contents.
    std::memset(&out, 0, sizeof out);
    out.id = color.id;
    out.SetName(color.name.c_str());
    out.model = color.model;
    out.flag = color.flag;
    std::memcpy(out.channels, color.channels, sizeof out.channels);
    out.tint = color.tint;
    out.extra = color.extra;
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    // GetRgb works from the unit, so the model, channels and the other members must be filled in
    // before this call.
    ceqn_color_table::GetRgb(out, &r, &g, &b);
    // Red goes in the lowest byte: r=255, g=128, b=0 gives 0x0080FF, or 33023. The masks keep the
    // low eight bits and do not clamp, so 256 would become 0.
    out.rgb = static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
              (static_cast<uint32_t>(b & 0xFF) << 16);
}

// The unit's rgb is not carried over, because QxfColorToUnit computes it anew.
void QxfColorFromUnit(const color_unit_t& unit, qxf_color& out) {
    out.id = unit.id;
    // The length stops one short of the array, so a name without a terminator is not read past its
    // end.
    out.name.Assign(unit.name, strnlen(unit.name, sizeof unit.name - 1));
    out.model = unit.model;
    out.flag = unit.flag;
    std::memcpy(out.channels, unit.channels, sizeof out.channels);
    out.tint = unit.tint;
    out.extra = unit.extra;
}

// Most values come from the equation, but the root values come from ceqn_table and showBase from a
// program-wide setting.
void QxfSettingsFromEquation(ceqn& eq, qxf_settings& out) {
    for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
        CopyStyle(eq.styles[i], out.styles[i]);
    }
    for (uint32_t i = 0; i < qxf_settings::kSizes; ++i) {
        out.sizes[i] = eq.sizes[i];
    }
    for (uint32_t i = 0; i < qxf_settings::kSpacing; ++i) {
        out.spacing[i] = eq.spacing[i];
    }
    for (uint32_t i = 0; i < qxf_settings::kFonts; ++i) {
        out.fonts[i] = eq.fonts[i];
    }
    std::memcpy(out.gaps, eq.gaps, sizeof out.gaps);
    for (uint32_t i = 0; i < qxf_settings::kRootValues; ++i) {
        out.root[i] = ceqn_table::GetRootValue(i);
    }
    out.arrowLeft = eq.leftArrow;
    out.arrowRight = eq.rightArrow;
    // Colours are appended below, so a reused record must lose its old ones first.
    out.colors.clear();
    for (uint32_t i = 0; i < eq.colors.GetCount(); ++i) {
        color_unit_t unit;
        if (eq.colors.GetAt(i, &unit)) {
            qxf_color c;
            QxfColorFromUnit(unit, c);
            out.colors.push_back(std::move(c));
        }
    }
    out.sumStyle = static_cast<int32_t>(eq.sumStyle);
    out.integralStyle = static_cast<int32_t>(eq.intStyle);
    out.background = eq.background;
    out.styleSetName.Empty();
    out.showBase = GetInsertBaseLineSetting();
}

// The mask picks whole groups: 0x0010, for instance, copies the styles but not spacing, sizes or
// colours, and the unconditional part at the end still runs. The record's root values, style-set
// name and showBase are not applied.
bool ApplySpacingRecord(ceqn& eq, const qxf_settings& s, int32_t mask) {
    const uint32_t bits = static_cast<uint32_t>(mask);
    if ((bits & kApplySpacing) != 0) {
        for (uint32_t i = 0; i < qxf_settings::kSpacing; ++i) {
            eq.spacing[i] = s.spacing[i];
        }
    }
    if ((bits & kApplyStyles) != 0) {
        for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
            CopyStyle(s.styles[i], eq.styles[i]);
        }
    }
    if ((bits & kApplySizes) != 0) {
        for (uint32_t i = 0; i < qxf_settings::kSizes; ++i) {
            eq.sizes[i] = s.sizes[i];
        }
    }
    if ((bits & kApplyColors) != 0) {
        ceqn_color_table table;
        for (const qxf_color& c : s.colors) {
            color_unit_t unit;
            QxfColorToUnit(c, unit);
            table.Add(&unit);
        }
        // Called even when the record holds no colours, in which case the table passed is empty.
        eq.SetColorTable(&table);
    }
    // Font names, the gap table, the \SUM and \INT designs, the background and the arrowheads go with every part.
    for (uint32_t i = 0; i < qxf_settings::kFonts; ++i) {
        // The renaming works on the equation's copy; the record itself stays as it was read.
        eq.fonts[i] = s.fonts[i];
        ceqn::RenameVariableFont(eq.fonts[i]);
    }
    eq.sumStyle = static_cast<uint32_t>(s.sumStyle);
    eq.intStyle = static_cast<uint32_t>(s.integralStyle);
    eq.background = s.background;
    eq.leftArrow = s.arrowLeft;
    eq.rightArrow = s.arrowRight;
    // A raw copy, so both gap tables must keep the same dimensions and element type.
    std::memcpy(eq.gaps, s.gaps, sizeof eq.gaps);
    return true;
}

void QxfAdoptDefaultSettings(const qxf_settings& s, ceqn& eq) {
    // The three groups combine to 0x0FFF, which leaves out the colour bits 0xF000, so the
    // equation's colours stay untouched.
    ApplySpacingRecord(eq, s, static_cast<int32_t>(kApplySpacing | kApplyStyles | kApplySizes));
}

void QxfAdoptSettings(const qxf_settings& s, ceqn& eq) { ApplySpacingRecord(eq, s, kApplyAll); }

// ---- Files ----

bool QxfWriteFileAtomically(const std::string& path, const char* bytes, size_t length) {
    return WriteFileReplacing(path, std::string_view(bytes, length));
}

bool QxfStyleSetsFolder(std::string& folder) {
    // Only the exact value 1 turns the override on; any other number counts as off.
    const bool useOverride = GetImpExpOption("UseDefaultPathStyleSet", 0) == 1;
    const std::string overridePath = GetImpExpOption("DefaultPathStyleSet", GetDocumentsFolder());
    return GetStyleSetsFolder(folder, useOverride, overridePath);
}

std::string QxfDefaultSettingsPath() {
    std::string folder;
    if (!QxfStyleSetsFolder(folder)) {
        return std::string();
    }
    // Nothing is put between the two parts, so the folder has to end with its own separator.
    return folder + kDefaultSettingsFileName;
}

bool QxfLoadDefaultSettings(ceqn& equation) {
    const std::string path = QxfDefaultSettingsPath();
    if (path.empty()) {
        return false;
    }
    std::vector<char> bytes;
    bool missing = false;
    if (!ReadWholeFile(path, bytes, &missing)) {
        // A missing file is a normal case and gets no message.
        if (!missing) {
            Messages().Log("The default settings file " + path + " could not be read; built-in settings are used.");
        }
        return false;
    }
    ceqn_import_mgr reader;
    mybufferinputstream stream;
    if (!bytes.empty()) {
        stream.Open(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // An empty file is rejected before the reader is asked, since the stream was never opened for
    // it.
    if (bytes.empty() || !reader.ImportSettings(&stream)) {
        Messages().Log("The default settings file " + path +
                       " is damaged or incomplete; built-in settings are used.");
        return false;
    }
    // The first point at which the equation changes; each failure above has already returned.
    QxfAdoptDefaultSettings(reader.settings, equation);
    return true;
}

namespace {

// An empty result means that no folder could be had. As with the settings path, the folder must
// bring its trailing separator.
std::string UserColorPath() {
    std::string folder;
    if (!GetColorFolder(folder)) {
        return std::string();
    }
    return folder + kUserColorFileName;
}

}  // namespace

// Only the colours and the background are filled into the record, and the title is written empty.
bool QxfSaveUserColors(const ceqn_color_table& colors, uint32_t background) {
    const std::string path = UserColorPath();
    if (path.empty()) {
        return false;
    }
    qxf_settings s;
    for (uint32_t i = 0; i < colors.GetCount(); ++i) {
        color_unit_t unit;
        if (colors.GetAt(i, &unit)) {
            qxf_color c;
            QxfColorFromUnit(unit, c);
            s.colors.push_back(std::move(c));
        }
    }
    s.background = background;
    ceqn_export_mgr writer;
    mystring text;
    writer.WriteColors(s, mystring(), text);
    return QxfWriteFileAtomically(path, text.c_str(), text.GetLength());
}

// The table, the user's default colour and the background change only after the whole file has
// parsed; every earlier return leaves all three alone.
bool QxfLoadUserColors(ceqn_color_table& colors, uint32_t* background) {
    const std::string path = UserColorPath();
    if (path.empty()) {
        return false;
    }
    std::vector<char> bytes;
    bool missing = false;
    // An empty file is handled like an unreadable one: missing is false for it, so it is logged.
    if (!ReadWholeFile(path, bytes, &missing) || bytes.empty()) {
        if (!missing) {
            Messages().Log("The colour file " + path + " could not be read; the colours stay as they are.");
        }
        return false;
    }
    qxf_settings empty;
    ceqn_import_mgr reader(empty);
    mybufferinputstream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!reader.ImportSettings(&stream)) {
        Messages().Log("The colour file " + path + " is damaged or incomplete; the colours stay as they are.");
        return false;
    }
    colors.RemoveAll();
    // Reset before the loop, so that a file without a colour of id 0 does not leave the previous
    // default in force.
    DefaultUserColor() = color_unit_t{};
    for (const qxf_color& c : reader.settings.colors) {
        color_unit_t unit;
        QxfColorToUnit(c, unit);
        colors.Add(&unit);
        // If several colours carry id 0, the last one in the file becomes the default.
        if (c.id == 0) {
            DefaultUserColor() = unit;
        }
    }
    // Keeps the table from ending up without entries when the file lists no colours.
    if (colors.GetCount() == 0) {
        colors.AddDefaultColor();
    }
    if (background != nullptr) {
        *background = reader.settings.background;
    }
    return true;
}
