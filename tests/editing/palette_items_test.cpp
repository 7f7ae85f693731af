// The items of the 18 template groups through the engine's InsertTemplate: what each item builds in an empty box,
// after a letter and over a selection, that each success is one undo step, and that numbers no group lists do
// nothing at all.
#include <algorithm>
#include <string>
#include <vector>

#include "editing/caction_template.h"
#include "editing/editing_fixture.h"
#include "editing/palette/palette_groups.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// What an item builds: a template of a subtype, an accent on the character before the caret, a lone symbol,
// or nothing without its dialog.
enum class builds { templ, accent, symbol, dialog };

// One row per item a group lists. The subtype is -1 unless a template is built. A token listed
// twice must appear at least twice in the text, as \V(22) does for a fence with the same kind on
// both sides.
struct item_row {
    uint32_t group;
    uint32_t item;
    builds what;
    int subtype;                 // templates
    std::vector<std::string> tokens;  // QXF pieces the inserted element holds (each as often as listed)
};

std::string V(int kind) { return "\\V(" + std::to_string(kind) + ")"; }
// The second argument is fixed at 1, so L(84) gives "\L(84,1)".
std::string L(int id) { return "\\L(" + std::to_string(id) + ",1)"; }
std::string I(int kind, int count) { return "\\I(" + std::to_string(kind) + "," + std::to_string(count) + ")"; }
std::string A(int position, int kind) { return "\\A(" + std::to_string(position) + "," + std::to_string(kind) + ")"; }

// Builds the table afresh on each call. Both tests rely on it: one runs each row, the other treats
// every number missing from a group as unlisted. A new palette item therefore needs a row here and
// a new total in the first test.
std::vector<item_row> Rows() {
    std::vector<item_row> rows;
    // Shorthand for template rows. It appends to the local table by reference. Without tokens,
    // only the subtype is looked for.
    auto T = [&rows](uint32_t g, uint32_t i, int subtype, std::vector<std::string> tokens = {}) {
        rows.push_back({g, i, builds::templ, subtype, std::move(tokens)});
    };
    // Fences.
    const int pairs[][2] = {{3, 4}, {5, 6}, {7, 8}, {9, 10}, {22, 22}, {24, 24}, {33, 34}, {39, 40}};
    for (uint32_t i = 0; i < 8; ++i) {
        T(0, i, 0, {V(pairs[i][0]), V(pairs[i][1])});
    }
    const int singles[] = {3, 4, 5, 6, 7, 8, 9, 10, 22, 22};
    // Even items hold a left fence alone, subtype 1, and odd items a right one, subtype 2. Item 8
    // expects \V(3) in subtype 1 and item 9 expects \V(4) in subtype 2.
    for (uint32_t i = 8; i < 18; ++i) {
        T(0, i, i % 2 == 0 ? 1 : 2, {V(singles[i - 8])});
    }
    T(0, 20, 5, {V(22)});
    rows.push_back({0, 23, builds::dialog, -1, {}});
    // Fractions.
    T(1, 0, 6, {V(23)});
    T(1, 1, 7);
    T(1, 2, 8);
    T(1, 3, 9);
    T(1, 4, 10);
    // Scripts.
    const int scripts[] = {17, 16, 15, 20, 19, 18, 17, 17, 17};
    // Items 6 to 8 share subtype 17 with item 0, since they are superscripts that come already
    // filled. This table does not check what fills them.
    for (uint32_t i = 0; i < 9; ++i) {
        T(2, i, scripts[i]);
    }
    // Accents.
    const int accents[][2] = {{1, 21}, {2, 20}, {2, 2},  {2, 3},  {2, 26}, {1, 5},  {1, 6},  {1, 7},
                              {2, 8},  {2, 9},  {2, 10}, {2, 11}, {2, 12}, {2, 13}, {2, 14}, {2, 19},
                              {2, 16}, {0, 16}, {2, 4},  {2, 25}, {2, 27}, {2, 28}, {2, 29}};
    rows.push_back({3, 0, builds::accent, -1, {}});  // takes accents off: tested on its own
    // The list starts at item 1, hence the shift by one: item 3 reads entry 2, {2, 2}, and expects
    // "\A(2,2)".
    for (uint32_t i = 1; i <= 23; ++i) {
        rows.push_back({3, i, builds::accent, -1, {A(accents[i - 1][0], accents[i - 1][1])}});
    }
    // Negation.
    const int strokes[] = {1, 18, 0, 17, 22, 23, 24};
    for (uint32_t i = 0; i < 7; ++i) {
        rows.push_back({4, i, builds::accent, -1, {A(4, strokes[i])}});
    }
    const int negations[] = {23, 37, 21, 36, 25, 22, 24};
    // From item 7 on the negations are templates of subtype 56, so unlike the strokes before them
    // they need no character at the caret.
    for (uint32_t i = 7; i < 14; ++i) {
        T(4, i, 56, {V(negations[i - 7])});
    }
    // Roots.
    const int roots[] = {11, 12, 12, 12, 61, 62, 13, 14};
    for (uint32_t i = 0; i < 8; ++i) {
        T(5, i, roots[i]);
    }
    // Integrals: no limits, below, subscript, below and above, both scripts.
    const int integralRun[] = {30, 33, 31, 34, 32};
    // Each pass fills the same place in three runs of five: items 0 to 4, 5 to 9 and 15 to 19.
    // Items 10 to 14 get no row and so count as unlisted. Item 7, for example, expects template 31
    // with \I(0,2).
    for (uint32_t i = 0; i < 5; ++i) {
        T(6, i, integralRun[i], {I(0, 1)});
        T(6, i + 5, integralRun[i], {I(0, 2)});
        T(6, i + 15, integralRun[i], {I(1, 1)});
    }
    // Sums and large operators: no limits, below, below and above, subscript, both scripts.
    const int operatorRun[] = {35, 38, 39, 36, 37};
    for (uint32_t i = 0; i < 5; ++i) {
        T(7, i, operatorRun[i], {L(450)});
    }
    rows.push_back({7, 5, builds::symbol, -1, {"450"}});
    const int operators[] = {389, 145, 84, 86};
    for (uint32_t run = 0; run < 4; ++run) {
        for (uint32_t i = 0; i < 5; ++i) {
            // The item number is the run times five plus the place in the run. Item 13 is run 2,
            // place 3: symbol 84 in template 36.
            T(8, run * 5 + i, operatorRun[i], {L(operators[run])});
        }
    }
    // Limits.
    const int limits[] = {23, 22, 21, 58, 26, 25, 24, 59, 29, 28, 27, 52};
    for (uint32_t i = 0; i < 12; ++i) {
        T(9, i, limits[i]);
    }
    // Bars.
    const int bars[][2] = {{46, 23}, {45, 23}, {46, 25}, {45, 25}, {46, 15}, {45, 16}, {3, 15}, {4, 16},
                           {46, 19}, {45, 20}, {3, 19},  {4, 20},  {46, 17}, {45, 18}, {3, 17}, {4, 18}};
    for (uint32_t i = 0; i < 16; ++i) {
        T(10, i, bars[i][0], {V(bars[i][1])});
    }
    for (uint32_t i = 24; i < 28; ++i) {
        rows.push_back({10, i, builds::dialog, -1, {}});
    }
    // Arrows.
    const int arrows[] = {30, 29, 31, 53, 51, 30, 29, 31, 54, 52};
    for (uint32_t i = 0; i < 10; ++i) {
        T(11, i, i < 5 ? 44 : 43, {V(arrows[i])});
    }
    // Long arrows.
    const int longArrows[][2] = {{42, 30}, {42, 29}, {42, 31}, {41, 30}, {41, 29}, {41, 31},
                                 {40, 30}, {40, 29}, {40, 31}, {42, 46}};
    for (uint32_t i = 0; i < 10; ++i) {
        T(12, i, longArrows[i][0], {V(longArrows[i][1])});
    }
    // Items 12 and 15 stand apart from the run above. The numbers between and around them, 10, 11,
    // 13 and 14, stay unlisted.
    T(12, 12, 41, {V(46)});
    T(12, 15, 40, {V(46)});
    // Matrices: rows x columns (the text names rows first, then holds one row of cells per column); items 9 to 11 ask the matrix dialog.
    const int shapes[][2] = {{2, 1}, {1, 2}, {2, 2}, {3, 1}, {1, 3}, {3, 3}, {4, 1}, {1, 4}, {4, 4}};
    for (uint32_t i = 0; i < 9; ++i) {
        // The token stops after the comma because more arguments follow the shape. Item 0 looks
        // for "\T(47,2,1,".
        T(13, i, 47, {"\\T(47," + std::to_string(shapes[i][0]) + "," + std::to_string(shapes[i][1]) + ","});
    }
    for (uint32_t i = 9; i < 12; ++i) {
        rows.push_back({13, i, builds::dialog, -1, {}});
    }
    // Framed boxes; item 9 asks the frame-corner dialog.
    const int frames[] = {0, 5, 1, 2, 3, 4, 7, 9};
    for (uint32_t i = 0; i < 8; ++i) {
        T(14, i, 57, {"\\V(38," + std::to_string(frames[i]) + ")"});
    }
    rows.push_back({14, 9, builds::dialog, -1, {}});
    // Spaces, the spaced hyphen and the two spacing characters; item 41 opens the widths of the spaces.
    const int spaces[] = {25, 7, 2, 8, 3, 4, 6, 26, 9, 10, 11, 12, 13, 14, 0, 23, 1, 15, 16, 17, 5};
    for (uint32_t i = 0; i < 21; ++i) {
        rows.push_back({15, i, builds::symbol, -1, {"\\SP(" + std::to_string(spaces[i]) + ")"}});
    }
    rows.push_back({15, 29, builds::symbol, -1, {"\\SP(31)"}});
    rows.push_back({15, 35, builds::symbol, -1, {"\\SP(0)", "\\SP(0)", "-"}});
    rows.push_back({15, 38, builds::symbol, -1, {"\\C(\x01\xD0)"}});  // codes 464 and 465, high byte first
    rows.push_back({15, 39, builds::symbol, -1, {"\\C(\x01\xD1)"}});
    rows.push_back({15, 41, builds::dialog, -1, {}});
    // Struts and the alignment mark.
    const char* struts[] = {"\\MS", "\\MSA", "\\MSD", "\\MSH(3)", "\\MSH(4)", "\\MSH(5)"};
    for (uint32_t i = 0; i < 6; ++i) {
        rows.push_back({16, i, builds::symbol, -1, {struts[i]}});
    }
    rows.push_back({17, 0, builds::symbol, -1, {"&"}});
    return rows;
}

bool HasTemplate(const std::string& content, int subtype) {
    // The head has no closing character, so the one after it decides. Looking for subtype 5 must
    // not accept "\T(57,", where a 7 follows. Only a comma or a closing bracket ends the number.
    const std::string head = "\\T(" + std::to_string(subtype);
    for (size_t at = content.find(head); at != std::string::npos; at = content.find(head, at + 1)) {
        const char after = at + head.size() < content.size() ? content[at + head.size()] : '\0';
        if (after == ',' || after == ')') {
            return true;
        }
    }
    return false;
}

size_t Occurrences(const std::string& text, const std::string& piece) {
    size_t n = 0;
    // Continues after the end of each match, so overlapping matches are not counted. The piece
    // must not be empty, or the search would stay at the same place forever.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) {
        ++n;
    }
    return n;
}

// Adds nothing to the base fixture and installs no dialog service, so the dialog rows are expected
// to return false, silently.
class PaletteItemTest : public EngineTest {};

TEST_F(PaletteItemTest, EveryListedItemBuildsItsElementAsOneUndoStep) {
    AppProfile().WriteInt("QXSetting", "KeepSelection", 0);  // a replaced selection goes without moving into a slot
    enum place { emptyBox, afterX, overSelection };
    const std::vector<item_row> rows = Rows();
    // Guards the table itself: a row lost or added by mistake in one of the loops of Rows would
    // otherwise only change what gets tested.
    ASSERT_EQ(rows.size(), 229u);
    for (const item_row& row : rows) {
        for (place where : {emptyBox, afterX, overSelection}) {
            SCOPED_TRACE("group " + std::to_string(row.group) + " item " + std::to_string(row.item) + " place " +
                         std::to_string(where));
            ceq* root = nullptr;
            if (where == emptyBox) {
                Load("\\B{}");
            } else {
                Load("\\B{\\C(xaby)}");
                root = e->GetRoot();
                if (where == afterX) {
                    PlaceCaret(root, Child(root, 0));
                } else {
                    Select(root, Child(root, 0), root, Child(root, 2));
                }
            }
            sink_.beeps.clear();
            // Reset after loading, so that the later checks for 0 or 1 show what this one
            // insertion did to the flag.
            e->modified = 0;
            const std::string before = Qxf();
            // Templates and symbols go in at all three places. An accent or stroke needs the x
            // before the caret and no selection. Accent item 0 is expected to fail even there,
            // because this x has no accents to take off.
            const bool expected = row.what == builds::templ || row.what == builds::symbol ||
                                  (row.what == builds::accent && where == afterX &&
                                   !(row.group == 3 && row.item == 0));
            ASSERT_EQ(e->InsertTemplate(row.group, row.item), expected);
            EXPECT_EQ(Invariants(), "");
            if (!expected) {
                EXPECT_DOC_EQ(Qxf(), before);
                EXPECT_FALSE(e->actionManager.CanUndo());
                EXPECT_EQ(e->modified, 0);
                // A refused accent or stroke beeps, with one exception: item 0 after x finds a
                // character but nothing to remove and stays silent. Dialog rows make no sound
                // either.
                const bool beeps = row.what == builds::accent && !(row.group == 3 && row.item == 0 && where == afterX);
                EXPECT_EQ(sink_.beeps, beeps ? std::vector<uint32_t>{kBeepStop} : std::vector<uint32_t>{});
                continue;
            }
            EXPECT_TRUE(sink_.beeps.empty());
            const std::string content = Content();
            if (row.what == builds::templ) {
                EXPECT_TRUE(HasTemplate(content, row.subtype)) << content;
            }
            std::vector<std::string> distinct = row.tokens;
            // std::unique drops only neighbouring duplicates, so the tokens are sorted first. Each
            // distinct token is then checked once against the number of times the row lists it.
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            for (const std::string& token : distinct) {
                const size_t wanted = static_cast<size_t>(std::count(row.tokens.begin(), row.tokens.end(), token));
                // At least as often, not exactly: the same piece may also occur elsewhere in the
                // document text.
                EXPECT_GE(Occurrences(content, token), wanted) << token << " in " << content;
            }
            if (where != emptyBox) {
                EXPECT_EQ(Occurrences(content, "\\C(x"), 1u) << content;
                // After x the letters "ab" must still stand together, untouched. Over the
                // selection they must be gone entirely, since the setting above keeps them from
                // moving into a slot.
                EXPECT_EQ(Occurrences(content, "ab"), where == afterX ? 1u : 0u) << content;
            }
            ASSERT_EQ(e->actionManager.undoCount, 1u);
            EXPECT_EQ(e->actionManager.GetUndoTop()->typeId, ceqn_action::kTemplate);
            EXPECT_EQ(e->modified, 1);
            const std::string after = Qxf();
            // With exactly one step asserted above, this single undo has to restore the whole
            // document, including a replaced selection.
            ASSERT_TRUE(e->actionManager.Undo());
            EXPECT_EQ(Invariants(), "");
            EXPECT_DOC_EQ(Qxf(), before);
            ASSERT_TRUE(e->actionManager.Redo());
            EXPECT_EQ(Invariants(), "");
            EXPECT_DOC_EQ(Qxf(), after);
        }
    }
}

TEST_F(PaletteItemTest, NumbersNoGroupListsChangeRecordAndSoundNothing) {
    std::vector<std::vector<uint32_t>> listed(ceqn_editor::kPaletteGroups);
    for (const item_row& row : Rows()) {
        listed[row.group].push_back(row.item);
    }
    for (uint32_t group = 0; group < listed.size(); ++group) {
        // Taking the maximum through the iterator is valid only for a group with at least one row,
        // so no group may be left out of the table.
        const uint32_t last = *std::max_element(listed[group].begin(), listed[group].end());
        // Numbers far outside any group: the largest 32-bit value, a plain 99 and one with just
        // the top bit set, which would be negative if read as signed.
        std::vector<uint32_t> unlisted = {static_cast<uint32_t>(-1), 99, 0x80000000u};
        // Runs one past the last listed item, so that both the gaps and the first number after the
        // end are tried. For group 0 that adds 18, 19, 21, 22 and 24.
        for (uint32_t item = 0; item <= last + 1; ++item) {
            if (std::find(listed[group].begin(), listed[group].end(), item) == listed[group].end()) {
                unlisted.push_back(item);
            }
        }
        for (uint32_t item : unlisted) {
            ExpectItemDoesNothing(false, group, item);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
