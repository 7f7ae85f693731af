// Typing: the node each key makes and its automatic style, merged runs, and Undo and Redo of typing anywhere.
#include <algorithm>
#include <vector>

#include "editing/caction_char.h"
#include "editing/editing_fixture.h"
#include "elements/celem_char.h"
#include "model/info.h"
#include "model/row_hints.h"
#include "model/settings.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using TypingTest = EngineTest;

TEST_F(TypingTest, EachKeyMakesItsNodeWithItsAutomaticStyle) {
    const struct {
        uint16_t code;
        uint32_t kind, subtype, param, style;
    } cases[] = {
        {'x', ceq::kChar, 0, 'x', 2},   {'7', ceq::kChar, 0, '7', 6},   {'<', ceq::kChar, 0, '<', 10},
        {'(', ceq::kChar, 0, '(', 0},   {200, ceq::kChar, 0, 200, 7},   {208, ceq::kChar, 0, 208, 7},
        {'-', ceq::kChar, 2, 291, 10},  {'+', ceq::kChar, 2, 378, 10},  {'=', ceq::kChar, 2, 187, 10},
        {' ', ceq::kSpace, 5, 0, 0},    {9, ceq::kSpace, 5, 0, 0},      {0xE9, ceq::kChar, 0, 0xE9, 7},
    };
    for (const auto& c : cases) {
        Load("\\B{}");
        EXPECT_TRUE(e->TypeChar(c.code)) << c.code;
        ceq* n = e->GetRoot()->firstChild;
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->kind, c.kind) << c.code;
        EXPECT_EQ(n->subtype, c.subtype) << c.code;
        EXPECT_EQ(n->param, c.param) << c.code;
        EXPECT_EQ(n->style, c.style) << c.code;
        EXPECT_EQ(e->caretElement, n);
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(TypingTest, AutomaticStylesFollowTheProfileSwitches) {
    AppProfile().WriteInt("QXSetting", "AutoStyle_Variable", 0);
    AppProfile().WriteInt("QXSetting", "AutoStyle_Number", 0);
    Type("x7");
    EXPECT_EQ(Child(e->GetRoot(), 0)->style, 0u);
    EXPECT_EQ(Child(e->GetRoot(), 1)->style, 0u);
}

TEST_F(TypingTest, TypedFunctionNamesTakeTheFunctionStyle) {
    Type("sin");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Child(e->GetRoot(), i)->style, 1u) << i;
    }
    EXPECT_EQ(e->currentFormat.styleIndex, 1u);
    // The name cut short goes back to variables; Undo makes it a name again; the longest name wins.
    const auto styles = [this] {
        std::string out;
        for (ceq* c = e->GetRoot()->firstChild; c != nullptr; c = c->next) {
            out += std::to_string(c->style);
        }
        return out;
    };
    e->BackDelete();
    EXPECT_EQ(styles(), "22");
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(styles(), "111");
    Load("\\B{}");
    Type("sinhx");
    EXPECT_EQ(styles(), "11112");
    EXPECT_EQ(Invariants(), "");
}

TEST_F(TypingTest, SpaceKindsComeFromTheSettingsAndUnknownKindsFallBack) {
    const struct {
        const char* space2;
        const char* spaceShift;
        bool shift;
        uint32_t kind;
    } cases[] = {
        {nullptr, nullptr, false, 5}, {nullptr, nullptr, true, 6}, {"12", nullptr, false, 12},
        {nullptr, "0", true, 0},      {"99", nullptr, false, 5},   {nullptr, "-3", true, 6},
        {"40", "40", true, 6},        {"39", nullptr, false, 39},  {"x", nullptr, false, 5},
    };
    for (const auto& c : cases) {
        AppProfile().DeleteKey("QXSetting", "Space2");
        AppProfile().DeleteKey("QXSetting", "SpaceShift");
        if (c.space2 != nullptr) {
            AppProfile().WriteString("QXSetting", "Space2", c.space2);
        }
        if (c.spaceShift != nullptr) {
            AppProfile().WriteString("QXSetting", "SpaceShift", c.spaceShift);
        }
        LoadSpaceKindSettings();  // the kinds are read at start and kept
        keys_.shift = c.shift;
        Load("\\B{}");
        ASSERT_TRUE(e->TypeChar(' '));
        EXPECT_EQ(e->GetRoot()->firstChild->subtype, c.kind) << (c.space2 ? c.space2 : "-") << " "
                                                            << (c.spaceShift ? c.spaceShift : "-");
        // Whatever was typed reads back as typed.
        ceqn_import_mgr reader(QxfBuiltInSettings());
        ceq* back = qxftest::ImportText(Qxf(), reader, 0);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->firstChild, nullptr);
        EXPECT_EQ(back->firstChild->subtype, c.kind);
        ceq::DeleteTree(back);
    }
}

TEST_F(TypingTest, ALetterAfterACharacterOfOwnStyleTakesThatStyle) {
    Type("a");
    ceq* a = e->caretElement;
    a->style = 5;
    a->flags |= ceq::kFlagOwnStyle;
    PlaceCaret(e->GetRoot(), a);
    Type("b");
    ceq* b = e->caretElement;
    ASSERT_NE(b, a);
    EXPECT_EQ(b->style, 5u);
    EXPECT_NE(b->flags & ceq::kFlagOwnStyle, 0u);
    // The same after a symbol: the minus key takes the own style too.
    Type("-");
    EXPECT_EQ(e->caretElement->style, 5u);
}

TEST_F(TypingTest, InsertCharRefusesUnknownSubtypesAndChangesNothing) {
    Load("\\B{\\C(ab)}");
    const std::string before = Qxf();
    ceq_infoholder holder;
    EXPECT_FALSE(celem_char::InsertChar(e.get(), &holder, 1, 'x'));
    EXPECT_FALSE(celem_char::InsertChar(e.get(), &holder, 7, 'x'));
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(holder.GetRecord(), nullptr);
    EXPECT_TRUE(celem_char::InsertChar(e.get(), &holder, 3, 0x8140));
    EXPECT_EQ(e->caretElement->subtype, 3u);
    EXPECT_EQ(e->caretElement->style, 7u);
    EXPECT_EQ(holder.GetKind(), ceq_infoholder::kCharacter);
    EXPECT_EQ(holder.GetInsertedNode(), e->caretElement);
}

TEST_F(TypingTest, ARunOfTypingIsOneStepAndMergedCallsReportFalse) {
    const std::string empty = Qxf();
    EXPECT_TRUE(e->TypeChar('a'));
    EXPECT_FALSE(e->TypeChar('b'));
    EXPECT_FALSE(e->TypeChar('c'));
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    EXPECT_EQ(Content(), "\\B{\\C(abc)}");
    const std::string typed = Qxf();
    EXPECT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), empty);
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(e->currentBox, e->GetRoot());
    EXPECT_EQ(e->caretElement, nullptr);
    EXPECT_EQ(Invariants(), "");
    EXPECT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), typed);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(TypingTest, ACaretMoveOrAnUndoEndsTheRun) {
    Type("a");
    e->actionManager.mergeOpen = 0;  // what any caret move does
    Type("b");
    EXPECT_EQ(e->actionManager.undoCount, 2u);
    e->actionManager.Undo();
    EXPECT_EQ(Content(), "\\B{\\C(a)}");

    Load("\\B{}");
    Type("a");
    e->actionManager.Undo();
    Type("b");
    EXPECT_FALSE(e->actionManager.CanRedo());
    EXPECT_FALSE(e->actionManager.Redo());
    EXPECT_EQ(Content(), "\\B{\\C(b)}");
}

TEST_F(TypingTest, ACaretThatLeftTheRunStartsANewCommand) {
    Type("ab");
    e->caretElement = nullptr;  // moved without ending the run
    Type("c");
    EXPECT_EQ(e->actionManager.undoCount, 2u);
    EXPECT_EQ(Content(), "\\B{\\C(cab)}");
    e->actionManager.Undo();
    EXPECT_EQ(Content(), "\\B{\\C(ab)}");
    EXPECT_EQ(Invariants(), "");
}

TEST_F(TypingTest, UndoAndRedoRestoreTheTextWhereverTheRunIsTyped) {
    struct Case {
        const char* name;
        const char* content;
        // The caret: a box found from the root and the element before the caret (-1: none).
        ceq* (*box)(ceq* root);
        int element;
    };
    auto rootBox = [](ceq* r) { return r; };
    auto fractionSlot = [](ceq* r) { return qxtest::Child(qxtest::Child(r, 1), 0); };
    auto secondLine = [](ceq* r) { return qxtest::Child(r, 1); };
    const Case cases[] = {
        {"box start", "\\B{\\C(abc)}", rootBox, -1},
        {"box middle", "\\B{\\C(abc)}", rootBox, 1},
        {"box end", "\\B{\\C(abc)}", rootBox, 2},
        {"empty fraction slot", "\\B{\\C(a)\\T(6){\\B{}\\B{\\C(b)}\\V(23)}\\C(c)}", fractionSlot, -1},
        {"line of a multi-line box", "\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}", secondLine, 0},
    };
    for (const Case& c : cases) {
        Load(c.content);
        ceq* box = c.box(e->GetRoot());
        ASSERT_NE(box, nullptr) << c.name;
        PlaceCaret(box, c.element < 0 ? nullptr : Child(box, c.element));
        const std::string before = Qxf();
        Type("x=2 y");
        const std::string after = Qxf();
        EXPECT_NE(after, before) << c.name;
        EXPECT_EQ(Invariants(), "") << c.name;
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(e->actionManager.Undo()) << c.name;
            EXPECT_DOC_EQ(Qxf(), before) << c.name;
            EXPECT_EQ(Invariants(), "") << c.name;
            ASSERT_TRUE(e->actionManager.Redo()) << c.name;
            EXPECT_DOC_EQ(Qxf(), after) << c.name;
            EXPECT_EQ(Invariants(), "") << c.name;
        }
        // The run ends up selected after Redo; typing replaces it and undoes back to it.
        EXPECT_EQ(e->hasSelection, 1) << c.name;
        Type("q");
        EXPECT_EQ(Invariants(), "") << c.name;
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), after) << c.name;
        EXPECT_EQ(Invariants(), "") << c.name;
    }
}

// B is Backspace, D Delete, any other character is typed.
template <class Editor>
void PressEditingKeys(Editor& e, const char* keys) {
    for (const char* k = keys; *k != 0; ++k) {
        if (*k == 'B') {
            e->BackDelete();
        } else if (*k == 'D') {
            e->Delete();
        } else {
            e->TypeChar(static_cast<unsigned char>(*k));
        }
    }
}

// Every node's box, baseline and ink, in tree order.
std::vector<int32_t> LaidOutBoxes(const ceq* root) {
    std::vector<int32_t> out;
    auto walk = [&out](auto&& self, const ceq* n) -> void {
        for (; n != nullptr; n = n->next) {
            out.insert(out.end(), {n->box.left, n->box.top, n->box.right, n->box.bottom, n->baseline, n->ink.left,
                                   n->ink.top, n->ink.right, n->ink.bottom});
            self(self, n->firstChild);
        }
    };
    walk(walk, root);
    return out;
}

// Typing lays out only what the key changed; wherever it types, the boxes are those a full layout gives.
TEST_F(TypingTest, TypedKeysLeaveTheLayoutAFullLayoutGives) {
    const char* content = "\\B{\\C(ab)\\T(6){\\B{\\C(xy1)}\\B{\\C(z-3)}\\V(23)}\\C(sin)\\T(17){\\B{\\C(n2)}}\\C(f)}";
    // Where the caret goes: the root's start, after b, in the fraction's first slot, after the superscript's 2,
    // after "si" and at the end.
    const struct {
        const char* name;
        ceq* (*box)(ceq* root);
        ceq* (*element)(ceq* box);
    } places[] = {
        {"start", [](ceq* r) { return r; }, [](ceq*) -> ceq* { return nullptr; }},
        {"after b", [](ceq* r) { return r; }, [](ceq* b) { return Child(b, 1); }},
        {"fraction slot", [](ceq* r) { return Child(Child(r, 2), 0); }, [](ceq* b) { return Child(b, 0); }},
        {"superscript", [](ceq* r) { return Child(Child(r, 6), 0); }, [](ceq* b) { return Child(b, 1); }},
        {"after si", [](ceq* r) { return r; }, [](ceq* b) { return Child(b, 4); }},
        {"end", [](ceq* r) { return r; }, [](ceq* b) { return ceq::LastSibling(b->firstChild); }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        Load(content);
        e->ForceLayoutBox(e->GetRoot());
        e->paintedZoom = e->zoom;  // as after the view's rendering: typing lays out incrementally
        ceq* box = place.box(e->GetRoot());
        PlaceCaret(box, place.element(box));
        Type("x+n (");
        const std::vector<int32_t> typed = LaidOutBoxes(e->GetRoot());
        e->ForceLayoutBox(e->GetRoot());
        EXPECT_EQ(typed, LaidOutBoxes(e->GetRoot()));
        EXPECT_EQ(Invariants(), "");
    }
}

// Backspace and Delete lay out only what they changed too: a removed first child, a script's base, a letter of a
// function name, a neighbour of a fraction, and presses merged into one run; the boxes are those a full layout
// gives, and typing again after the removal keeps them so.
TEST_F(TypingTest, RemovedNodesLeaveTheLayoutAFullLayoutGives) {
    const char* content =
        "\\B{\\C(ab)\\T(6){\\B{\\C(xy1)}\\B{\\C(z-3)}\\V(23)}\\C(sin)\\T(17){\\B{\\C(n2)}}\\C(f+gh)}";
    const struct {
        const char* name;
        int caretAfter;  // the root's child the caret stands after, -1 at the start
        const char* keys;  // B Backspace, D Delete, any other character typed
    } cases[] = {
        {"first child", -1, "D"},           {"first two", -1, "DD"},          {"before the fraction", 1, "B"},
        {"after the fraction", 2, "D"},     {"a function letter", 4, "B"},    {"the script's base", 5, "B"},
        {"base and name", 5, "BBB"},        {"after the script", 6, "D"},     {"the sign", 8, "BD"},
        {"the last", 10, "B"},              {"removed then typed", 4, "BBx"}, {"typed then removed", 7, "xyBB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(content);
        e->ForceLayoutBox(e->GetRoot());
        e->paintedZoom = e->zoom;
        ceq* root = e->GetRoot();
        PlaceCaret(root, c.caretAfter < 0 ? nullptr : Child(root, c.caretAfter));
        PressEditingKeys(e, c.keys);
        const std::vector<int32_t> edited = LaidOutBoxes(e->GetRoot());
        e->ForceLayoutBox(e->GetRoot());
        EXPECT_EQ(edited, LaidOutBoxes(e->GetRoot()));
        EXPECT_EQ(Invariants(), "");
    }
    // A key that moves its row's baseline: the first character in an empty slot, and its removal.
    Load("\\B{\\C(a)\\T(6){\\B{}\\B{\\C(z)}\\V(23)}\\C(b)}");
    e->ForceLayoutBox(e->GetRoot());
    e->paintedZoom = e->zoom;
    ceq* slot = Child(Child(e->GetRoot(), 1), 0);
    PlaceCaret(slot, nullptr);
    e->TypeChar('(');
    std::vector<int32_t> edited = LaidOutBoxes(e->GetRoot());
    e->ForceLayoutBox(e->GetRoot());
    EXPECT_EQ(edited, LaidOutBoxes(e->GetRoot()));
    e->TypeChar('x');
    e->BackDelete();
    e->BackDelete();
    edited = LaidOutBoxes(e->GetRoot());
    e->ForceLayoutBox(e->GetRoot());
    EXPECT_EQ(edited, LaidOutBoxes(e->GetRoot()));
    EXPECT_EQ(Invariants(), "");
}

// In a long row a key's placement takes what the children before the edit reach from the last key's placement
// instead of walking them: a second key anywhere, after a first one elsewhere (before it, after it, one that
// moved the row's baseline), leaves the boxes a full layout gives.
TEST_F(TypingTest, KeysInALongRowLeaveTheLayoutAFullLayoutGives) {
    std::string content = "\\B{";
    for (int i = 0; i < 30; ++i) {
        content += "\\C(ab)\\T(6){\\B{\\C(xy1)}\\B{\\C(z-3)}\\V(23)}";
    }
    content += "\\T(6){\\B{\\T(6){\\B{\\C(p)}\\B{\\C(q)}\\V(23)}}\\B{\\C(r)}\\V(23)}\\C(end)}";
    const struct {
        const char* name;
        int firstAfter;  // the root's child the caret stands after for the first key, -1 at the start
        const char* first;
        int secondAfter;  // the same for the second key, counted after the first
        const char* second;
    } cases[] = {
        {"after, further on", 10, "x", 60, "y"},       {"before", 60, "x", 10, "y"},
        {"at the same place", 40, "x", 41, "y"},        {"removed, then typed before", 50, "B", 20, "y"},
        {"the first child, then on", -1, "x", 30, "y"}, {"the tall fraction taken out, then typed", 90, "BB", 70, "yB"},
        {"typed after the tall fraction", 90, "x", 80, "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(content.c_str());
        e->ForceLayoutBox(e->GetRoot());
        e->paintedZoom = e->zoom;
        ceq* root = e->GetRoot();
        ASSERT_GE(ceq::CountSiblings(root->firstChild), 90u);
        for (const auto& [after, keys] : {std::pair{c.firstAfter, c.first}, std::pair{c.secondAfter, c.second}}) {
            PlaceCaret(root, after < 0 ? nullptr : Child(root, after));
            PressEditingKeys(e, keys);
        }
        const std::vector<int32_t> edited = LaidOutBoxes(e->GetRoot());
        // The notes of the last placement stand for the children as they are: each child's left edge and the
        // smallest one from each place on.
        const auto* info = static_cast<const cinfo_box*>(root->info);
        ASSERT_TRUE(info != nullptr && info->hints && info->hints->Exact(root->firstChild));
        const row_walk_hints& notes = *info->hints;
        size_t at = 0;
        for (const ceq* k = root->firstChild; k != nullptr; k = k->next, ++at) {
            ASSERT_LT(at, notes.order.size());
            EXPECT_EQ(notes.order[at], k);
            EXPECT_EQ(notes.left[at], k->box.left) << at;
            int32_t lowest = k->box.left;
            for (const ceq* l = k->next; l != nullptr; l = l->next) {
                lowest = std::min(lowest, l->box.left);
            }
            EXPECT_EQ(notes.lowestLeft[at], lowest) << at;
        }
        EXPECT_EQ(at, notes.order.size());
        e->ForceLayoutBox(e->GetRoot());
        EXPECT_EQ(edited, LaidOutBoxes(e->GetRoot()));
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(TypingTest, TypingOverASelectionReplacesItAndUndoSelectsItAgain) {
    Load("\\B{\\C(abcd)}");
    ceq* root = e->GetRoot();
    ceq* a = Child(root, 0);
    ceq* c = Child(root, 2);
    Select(root, nullptr, root, c);  // a, b, c
    const std::string before = Qxf();
    Type("x");
    EXPECT_EQ(Content(), "\\B{\\C(xd)}");
    EXPECT_EQ(e->hasSelection, 0);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->hasSelection, 1);
    EXPECT_EQ(e->selFromBox, root);
    EXPECT_EQ(e->selFromElement, nullptr);
    EXPECT_EQ(e->selToElement, c);
    EXPECT_EQ(root->firstChild, a);
    EXPECT_EQ(Invariants(), "");
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_EQ(Content(), "\\B{\\C(xd)}");
    EXPECT_EQ(e->hasSelection, 1);  // x is back, selected
    EXPECT_EQ(e->selToElement, root->firstChild);
    EXPECT_EQ(root->firstChild->param, static_cast<uint32_t>('x'));
    EXPECT_EQ(Invariants(), "");
}

TEST_F(TypingTest, TypingOverEachKindOfRemovalUndoesExactly) {
    struct Case {
        const char* name;
        const char* content;
        void (*select)(EngineTest* t, ceqn_editor* e);
        uint32_t kind;
    };
    const Case cases[] = {
        {"lines joined", "\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}",
         [](EngineTest*, ceqn_editor* e) {
             ceq* r = e->GetRoot();
             ceq* l1 = qxtest::Child(r, 0);
             ceq* l2 = qxtest::Child(r, 1);
             e->selFromBox = l1;
             e->selFromElement = l1->firstChild;
             e->selToBox = l2;
             e->selToElement = l2->firstChild;
         },
         caction_blockdelete::kLinesJoined},
        {"lines joined into one box", "\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}}",
         [](EngineTest*, ceqn_editor* e) {
             ceq* r = e->GetRoot();
             ceq* l1 = qxtest::Child(r, 0);
             ceq* l3 = qxtest::Child(r, 2);
             e->selFromBox = l3;  // dragged upwards
             e->selFromElement = l3->firstChild;
             e->selToBox = l1;
             e->selToElement = l1->firstChild;
         },
         caction_blockdelete::kLinesJoinedToBox},
        {"run", "\\B{\\C(abcd)}",
         [](EngineTest*, ceqn_editor* e) {
             ceq* r = e->GetRoot();
             e->selFromBox = e->selToBox = r;
             e->selFromElement = qxtest::Child(r, 2);  // dragged leftwards
             e->selToElement = qxtest::Child(r, 0);
         },
         caction_blockdelete::kRun},
        {"multi-line box", "\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}",
         [](EngineTest*, ceqn_editor* e) {
             e->selFromBox = e->selToBox = e->GetRoot();
             e->selFromElement = e->selToElement = nullptr;
         },
         caction_blockdelete::kMultiBoxEmptied},
        {"whole box", "\\B{\\C(a)\\T(6){\\B{\\C(b)}\\B{\\C(c)}\\V(23)}}",
         [](EngineTest*, ceqn_editor* e) {
             e->selFromBox = e->selToBox = e->GetRoot();
             e->selFromElement = e->selToElement = nullptr;
         },
         caction_blockdelete::kWholeBox},
    };
    for (const Case& c : cases) {
        Load(c.content);
        c.select(this, e.get());
        e->hasSelection = 1;
        e->currentBox = nullptr;
        e->caretElement = nullptr;
        e->formatStale = 1;
        const std::string before = Qxf();
        ASSERT_TRUE(e->TypeChar('x')) << c.name;
        auto* top = static_cast<caction_char*>(e->actionManager.GetUndoTop());
        ASSERT_NE(top, nullptr);
        ASSERT_NE(top->replacedSelection, nullptr) << c.name;
        EXPECT_EQ(top->replacedSelection->kind, c.kind) << c.name;
        e->TypeChar('y');
        const std::string after = Qxf();
        EXPECT_EQ(Invariants(), "") << c.name;
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(e->actionManager.Undo());
            EXPECT_DOC_EQ(Qxf(), before) << c.name;
            EXPECT_EQ(Invariants(), "") << c.name;
            ASSERT_TRUE(e->actionManager.Redo());
            EXPECT_DOC_EQ(Qxf(), after) << c.name;
            EXPECT_EQ(Invariants(), "") << c.name;
        }
    }
}

TEST_F(TypingTest, APartSelectionRefusesTypingWithABeepAndLeaksNothing) {
    Load("\\B{\\C(a)\\T(6){\\B{\\C(b)}\\B{\\C(c)}\\V(23)}}");
    ceq* root = e->GetRoot();
    ceq* fraction = Child(root, 1);
    ceq* slot = Child(fraction, 0);
    Select(root, slot, root, slot);
    e->caretElement = slot;  // Alt+click holds the part as the caret element
    e->actionManager.mergeOpen = 1;
    const std::string before = Qxf();
    EXPECT_FALSE(e->TypeChar('x'));
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(sink_.beeps, std::vector<uint32_t>{kBeepNothingToInsert});
    EXPECT_FALSE(e->actionManager.CanUndo());
    EXPECT_EQ(e->actionManager.mergeOpen, 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
