/*
 * Keeps the document's commands, prompts and extra keys as fixed tables and answers lookups by
 * command id. The arrays are private to this code and are read through spans, pointers and string
 * views that lead straight into static storage, so results stay valid for the whole run and are
 * not freed. The id is what joins the tables: a prompt or an extra key belongs to the row with the
 * same number. Lookups scan from the front and keep no state, so no call has to come before
 * another.
 */
#include "app/document_command_table.h"

#include <algorithm>
#include <iterator>

#include "app/virtual_keys.h"

namespace command_table {
namespace {

// The id is the key, since texts repeat: 32780 and 32813 both read "&Variable", and the two "&This
// Box Wide" rows differ only in id. A null text keeps the id known to Find, so code that reads the
// text must test it first. Rows() hands the array out as it stands, so a new row belongs inside
// its family's block, at its place in the menu.
constexpr Row kRows[] = {
    // Document.
    {57610, "&Update\tCtrl+S", Family::Document},
    {32775, "&Refresh\tCtrl+D", Family::Document},
    {32901, "&Close\tCtrl+W", Family::Document},
    {32882, nullptr, Family::Document},
    {32880, nullptr, Family::Document},
    {32881, "Save Copy &As...", Family::Document},
    {59401, nullptr, Family::Document},
    {59402, nullptr, Family::Document},
    // Edit and clipboard.
    {57643, "&Undo\tCtrl+Z", Family::Edit},
    {57644, "&Redo\tCtrl+Shift+Z", Family::Edit},
    {57635, "Cu&t\tCtrl+X", Family::Edit},
    {57634, "&Copy\tCtrl+C", Family::Edit},
    {57637, "&Paste\tCtrl+V", Family::Edit},
    {32927, "&Paste as Text\tCtrl+Shift+V", Family::Edit},
    {32825, "&Delete\tDel", Family::Edit},
    {57642, "Select &All\tCtrl+A", Family::Edit},
    {33112, "Copy As PN&G", Family::Edit},
    {32998, "Copy As Asc&iiMath", Family::Edit},
    {32999, "Copy As Sp&eech Text", Family::Edit},
    {32922, "Con&vert TeX to equation\tShift+Return", Family::Edit},
    {32819, "&Make a Clip\tCtrl+M", Family::Edit},
    {32876, "Palette &Keys with the Menu Key", Family::Edit},
    {33000, "Sp&eak Selection\tCtrl+Alt+Shift+T", Family::Edit},
    // Styles.
    {32778, "&Math Default\tCtrl+Shift+D", Family::Styles},
    {32779, "F&unction", Family::Styles},
    {32780, "&Variable", Family::Styles},
    {32781, "V&ector", Family::Styles},
    {32782, "&Number", Family::Styles},
    {32783, "&Text", Family::Styles},
    {32960, "User &1\tCtrl+U", Family::Styles},
    {32961, "User &2\tCtrl+Shift+U", Family::Styles},
    {32985, nullptr, Family::Styles},
    {32986, nullptr, Family::Styles},
    {32987, nullptr, Family::Styles},
    {32988, nullptr, Family::Styles},
    {32989, nullptr, Family::Styles},
    {32990, nullptr, Family::Styles},
    {32777, "&Font...", Family::Styles},
    // Size indices.
    {32784, "&Full", Family::SizeIndices},
    {32785, "&Subscript", Family::SizeIndices},
    {32786, "S&ub-subscript", Family::SizeIndices},
    {32787, "S&ymbol", Family::SizeIndices},
    {32788, "Sub-sy&mbol", Family::SizeIndices},
    {32962, "User 1\tCtrl+Alt+U", Family::SizeIndices},
    {32963, "User 2\tCtrl+Alt+Shift+U", Family::SizeIndices},
    {32964, nullptr, Family::SizeIndices},
    // Face.
    {32799, "&Bold\tCtrl+B", Family::Face},
    {32798, "&Italic\tCtrl+Shift+I", Family::Face},
    {32943, "B&old Italic", Family::Face},
    {32872, "&Plain\tCtrl+Shift+P", Family::Face},
    // Automatic styles.
    {32812, "&Function", Family::AutomaticStyles},
    {32813, "&Variable", Family::AutomaticStyles},
    {32814, "&Number", Family::AutomaticStyles},
    // Style-definition sheet.
    {32811, "&Define Style...\tCtrl+Shift+5", Family::StyleSheet},
    {32874, "&Define Size...\tCtrl+Alt+5", Family::StyleSheet},
    {32938, "Define &Spacing...\tCtrl+5", Family::StyleSheet},
    // Point sizes.
    {32862, "&6 pt", Family::PointSizes},
    {32863, "&7 pt", Family::PointSizes},
    {32864, "&8 pt", Family::PointSizes},
    {32865, "&9 pt", Family::PointSizes},
    {32866, "1&0 pt", Family::PointSizes},
    {32867, "1&1 pt", Family::PointSizes},
    {32868, "1&2 pt", Family::PointSizes},
    {32869, "1&4 pt", Family::PointSizes},
    {32870, "18 &pt", Family::PointSizes},
    {32871, "24 p&t", Family::PointSizes},
    {32912, "+ 1 pt\tCtrl+.", Family::PointSizes},
    {32913, nullptr, Family::PointSizes},
    {32914, "- 1 pt\tCtrl+,", Family::PointSizes},
    {32915, nullptr, Family::PointSizes},
    {32873, "&Other Size...\tCtrl+Shift+O", Family::PointSizes},
    // Dialogs.
    {32875, "P&references...\tCtrl+;", Family::Dialogs},
    {32900, "St&yleSet...\tCtrl+E", Family::Dialogs},
    // Alignment.
    {32789, "Align &Left\tCtrl+Alt+L", Family::Alignment},
    {32790, "Align &Center\tCtrl+Alt+J", Family::Alignment},
    {32791, "Align &Right\tCtrl+Alt+R", Family::Alignment},
    {32940, "Align at =<> ...", Family::Alignment},
    {32941, "Align All Lines at =<> ...", Family::Alignment},
    {32942, "Align at .", Family::Alignment},
    {32950, "Align at ,", Family::Alignment},
    {32792, "Align &Top", Family::Alignment},
    {32793, "Align &Base", Family::Alignment},
    {32794, "Align Botto&m", Family::Alignment},
    // Fences, scripts and templates.
    {32795, "&Fence Alignment...\tCtrl+6", Family::Templates},
    {32918, nullptr, Family::Templates},
    {33122, "Change Fence Type...", Family::Templates},
    {32974, "&Adjust Fence Height...", Family::Templates},
    {32971, nullptr, Family::Templates},
    {32972, nullptr, Family::Templates},
    {32973, nullptr, Family::Templates},
    {32975, "S&uper/Subscript Alignment...\tCtrl+7", Family::Templates},
    {32976, nullptr, Family::Templates},
    {32796, "&Template Alignment...", Family::Templates},
    {32919, nullptr, Family::Templates},
    {32977, nullptr, Family::Templates},
    {32978, nullptr, Family::Templates},
    {33120, "Change Integral Height", Family::Templates},
    {33121, "Change Limit Position", Family::Templates},
    // Lines.
    {32937, "Line Spacing for this Line...", Family::Lines},
    {33101, "Add Line &Above", Family::Lines},
    {33102, "   &This Box Wide", Family::Lines},
    {33103, "   &Max. Box Wide", Family::Lines},
    {33104, "Add Line &Below", Family::Lines},
    {33105, "   &This Box Wide", Family::Lines},
    {33106, "   &Max. Box Wide", Family::Lines},
    // Matrices.
    {32932, "Add &Matrix...\tCtrl+Shift+M", Family::Matrices},
    {32933, "&Change Matrix...\tCtrl+Alt+M", Family::Matrices},
    {32982, "Add Row &Above", Family::Matrices},
    {32983, "Add Row &Below", Family::Matrices},
    {32929, "Add Column &Right", Family::Matrices},
    {32934, "Add Column &Left", Family::Matrices},
    {32930, "&Delete Row", Family::Matrices},
    {32931, "D&elete Column", Family::Matrices},
    // Nudges: the Edit menu's Nudge submenu. Alt with an arrow is a key no other row of the window takes.
    {32953, "&Left\tAlt+Left", Family::Nudges},
    {32954, "&Right\tAlt+Right", Family::Nudges},
    {32955, "&Up\tAlt+Up", Family::Nudges},
    {32956, "&Down\tAlt+Down", Family::Nudges},
    {32957, "Re&move Nudge\tAlt+Home", Family::Nudges},
    // Display.
    {32824, "Show &Controls", Family::Display},
    {32911, "Show Empty &Slots", Family::Display},
    {32965, "Show &Nesting Level\tCtrl+Shift+Y", Family::Display},
    {32966, "Show &Master Baseline\tCtrl+Alt+Y", Family::Display},
    {32967, "Show M&aster Center Line", Family::Display},
    {32952, "Show Color in &Gray", Family::Display},
    {32916, nullptr, Family::Display},
    {32917, nullptr, Family::Display},
    {32945, nullptr, Family::Display},
    {32951, nullptr, Family::Display},
    {32958, nullptr, Family::Display},
    {32959, nullptr, Family::Display},
    {32877, nullptr, Family::Display},
    // Zoom.
    {32847, "&100%\tCtrl+1", Family::Zoom},
    {32848, "1&50%", Family::Zoom},
    {32849, "&200%\tCtrl+2", Family::Zoom},
    {32850, "&300%\tCtrl+3", Family::Zoom},
    {32851, "&400%\tCtrl+4", Family::Zoom},
    {32946, "- 1&00%\tCtrl+Shift+1", Family::Zoom},
    {32947, "+ 1&00%\tCtrl+Shift+2", Family::Zoom},
    {32948, "+ 1&0%\tCtrl+Shift+3", Family::Zoom},
    {32949, nullptr, Family::Zoom},
};

// A text that starts with a newline, such as that of 57634, has a tooltip and an empty status
// part. The four zoom prompts hold a tab and no newline, so SplitPrompt returns them whole as
// status text, tab included, with an empty tooltip.
constexpr PromptRow kPrompts[] = {
    {57610, "Update the container to show any changes\nUpdate"},
    {32775, "\nRefresh top-most editor window"},
    {32790, "\nAlign Center for multi-lined equation"},
    {32789, "\nAlign Left for multi-lined equation"},
    {32791, "\nAlign Right for multi-lined equation"},
    {32847, "\t100%"},
    {32849, "\t200%"},
    {32850, "\t300%"},
    {32851, "\t400%"},
    {57634, "\nCopy"},
    {57635, "\nCut"},
    {57637, "\nPaste"},
    {57643, "\nUndo"},
    {57644, "\nRedo"},
    {57642, "\nSelect All"},
    {32811, "\nPreferences - Define Style dialog"},
    {32938, "\nPreferences - Define Spacing dialog"},
    {32799, "\nBold"},
    {32798, "\nItalic"},
    {32872, "\nPlain"},
    {32881, "\nSave Copy"},
    {32953, "Moves the selection one screen pixel to the left (Alt+Left)\nNudge Left"},
    {32954, "Moves the selection one screen pixel to the right (Alt+Right)\nNudge Right"},
    {32955, "Moves the selection one screen pixel up (Alt+Up)\nNudge Up"},
    {32956, "Moves the selection one screen pixel down (Alt+Down)\nNudge Down"},
    {32957, "Puts the selection back where the layout places it (Alt+Home)\nRemove Nudge"},
};

// These three ids have a null text in kRows, so no menu text can show their keys and they are
// listed here. The two size steps add Shift to the keys of the rows before them: 32912 shows
// Ctrl+. and 32913 takes Ctrl+Shift+. instead.
constexpr ExtraKey kExtraKeys[] = {
    {32949, '4', vk::kModCtrl | vk::kModShift},
    {32913, vk::kOemPeriod, vk::kModCtrl | vk::kModShift},
    {32915, vk::kOemComma, vk::kModCtrl | vk::kModShift},
};

// Stops the build when a row is added or dropped and this number is not changed with it; the
// header states the same count and has to follow. Only rows are counted, so a repeated id would
// pass.
static_assert(std::size(kRows) == 140);

}  // namespace

std::span<const Row> Rows() { return kRows; }

// Scans in table order, so the first row would win if an id stood in two of them. The pointer
// leads into kRows itself, and the text of a row that was found may still be null, as for 32882.
const Row* Find(uint32_t id) {
    const auto* it = std::find_if(std::begin(kRows), std::end(kRows), [id](const Row& r) { return r.id == id; });
    return it == std::end(kRows) ? nullptr : it;
}

const char* Prompt(uint32_t id) {
    // Running through without a match means only that the id has no prompt; it can still be a
    // command with a row in kRows, as 32901 is.
    for (const PromptRow& p : kPrompts) {
        if (p.id == id) {
            return p.text;
        }
    }
    return nullptr;
}

// Both views point into the prompt literal, so nothing is copied. When the id has no prompt, the
// two outputs keep whatever the caller had in them. For 57610 the status becomes "Update the
// container to show any changes" and the tooltip "Update"; for 57635 the status is empty and the
// tooltip "Cut".
bool SplitPrompt(uint32_t id, std::string_view& status, std::string_view& tooltip) {
    const char* prompt = Prompt(id);
    if (prompt == nullptr) {
        return false;
    }
    const std::string_view text(prompt);
    const size_t newline = text.find('\n');
    status = text.substr(0, newline);
    // A missing newline needs its own branch: npos + 1 wraps round to 0, and substr(0) would
    // repeat the whole prompt as the tooltip.
    tooltip = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    return true;
}

std::span<const PromptRow> Prompts() { return kPrompts; }

// Code that binds the keys shown after the tab has to ask here first, or two key rows would claim
// the same key. False is also the answer for an id that shows no keys or has no row, so it does
// not by itself mean there is a key to bind.
bool KeysShownOnly(uint32_t id) {
    switch (id) {
    case 57642:  // Ctrl+A
    case 57634:  // Ctrl+C
    case 32819:  // Ctrl+M
    case 57635:  // Ctrl+X
    case 32825:  // Del: acts without a selection
    case 32922:  // Shift+Enter
        return true;
    default:
        return false;
    }
}

std::span<const ExtraKey> ExtraKeys() { return kExtraKeys; }

// A plain comparison, not a column of the table: a second command of this sort has to be added
// here as well as in kRows.
bool EmbeddedOnly(uint32_t id) { return id == 57610; }

}  // namespace command_table
