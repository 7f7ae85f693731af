// The undo manager: bounded stacks, dropping the oldest, the order of Undo and Redo, ending recording.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editing/ceqn_action.h"
#include "model/ceq.h"

namespace QX_TEST_FILE {
namespace {

// A command that logs its steps and its destruction into a shared journal.
struct Journal {
    // Ids in the order Undo succeeded; an Undo that fails adds nothing here.
    std::vector<int> undone;
    std::vector<int> redone;
    // Filled by the destructor, so an id here shows that the command's owner has let it go, and in
    // what order.
    std::vector<int> destroyed;
};

// The base gets a null first argument, so these steps touch just the state and the journal. The
// state must be kept up by hand because the manager looks at it: PushUndo refuses a command that
// is not done, PushRedo one that is not undone.
class LoggedAction final : public ceqn_action {
public:
    LoggedAction(Journal& j, int id, bool recorded = true, bool undoWorks = true)
        : ceqn_action(nullptr, kColor, recorded), journal_(j), id_(id), undoWorks_(undoWorks) {}
    // Writes through a reference, so the Journal has to outlive the command; declared before the
    // manager, it is destroyed after it.
    ~LoggedAction() override { journal_.destroyed.push_back(id_); }
    bool Do() override {
        state = kDone;
        return true;
    }
    bool Undo() override {
        // The failing variant leaves before logging and before the state change, so the command
        // still reads as done.
        if (!undoWorks_) {
            return false;
        }
        journal_.undone.push_back(id_);
        state = kUndone;
        return true;
    }
    bool Redo() override {
        journal_.redone.push_back(id_);
        state = kDone;
        return true;
    }
    int id() const { return id_; }

private:
    Journal& journal_;
    int id_;
    bool undoWorks_;
};

// Runs Do first because a command fresh from its constructor is refused by PushUndo.
std::unique_ptr<ceqn_action> Done(Journal& j, int id, bool recorded = true, bool undoWorks = true) {
    auto a = std::make_unique<LoggedAction>(j, id, recorded, undoWorks);
    a->Do();
    return a;
}

// The downcast is unchecked and holds because the tests push nothing but LoggedAction. A null top
// stays null through the cast and gives -1, which no test uses as an id.
int TopId(const ceqn_action_mgr& m) {
    auto* top = static_cast<LoggedAction*>(m.GetUndoTop());
    return top != nullptr ? top->id() : -1;
}

TEST(ActionManager, TwentyOneCommandsDropTheFirstAndTwentyUndosWalkBack) {
    Journal j;
    {
        // The inner scope ends the manager's life before the last check, so that check can count
        // what went with it.
        ceqn_action_mgr m(ceqn_action_mgr::kEngineCapacity);
        // With room for 20, the push of 21 still succeeds by dropping the oldest: 1 is destroyed,
        // 2 to 21 stay.
        for (int i = 1; i <= 21; ++i) {
            ASSERT_TRUE(m.PushUndo(Done(j, i)));
        }
        EXPECT_EQ(m.undoCount, 20u);
        ASSERT_EQ(j.destroyed, std::vector<int>{1});
        EXPECT_EQ(TopId(m), 21);
        for (int i = 0; i < 20; ++i) {
            EXPECT_TRUE(m.Undo());
        }
        EXPECT_FALSE(m.CanUndo());
        EXPECT_EQ(m.redoCount, 20u);
        EXPECT_EQ(j.undone.front(), 21);
        EXPECT_EQ(j.undone.back(), 2);
        EXPECT_FALSE(m.Undo());
    }
    EXPECT_EQ(j.destroyed.size(), 21u);  // the rest go with the manager
}

TEST(ActionManager, UndoThreeRedoTwoKeepsTheOrder) {
    Journal j;
    ceqn_action_mgr m(20);
    // The undo stack holds 1 to 5. Three undos take 5, 4, 3; redo gives back the last undone
    // first, 3 then 4, which leaves 1 to 4 to undo and 5 to redo.
    for (int i = 1; i <= 5; ++i) {
        m.PushUndo(Done(j, i));
    }
    m.Undo();
    m.Undo();
    m.Undo();
    EXPECT_EQ(j.undone, (std::vector<int>{5, 4, 3}));
    m.Redo();
    m.Redo();
    EXPECT_EQ(j.redone, (std::vector<int>{3, 4}));
    EXPECT_EQ(TopId(m), 4);
    EXPECT_EQ(m.undoCount, 4u);
    ASSERT_TRUE(m.CanRedo());
    EXPECT_EQ(static_cast<LoggedAction*>(m.GetRedoTop())->id(), 5);
}

TEST(ActionManager, MergeFlagIsKeptOnEmptyHistoryAndClearedByUndoAndRedo) {
    Journal j;
    ceqn_action_mgr m(20);
    m.mergeOpen = 1;
    EXPECT_FALSE(m.Undo());
    EXPECT_FALSE(m.Redo());
    EXPECT_EQ(m.mergeOpen, 1);
    m.PushUndo(Done(j, 1));
    // Set again after the push, so the check on Undo does not depend on what the push does with
    // the flag.
    m.mergeOpen = 1;
    EXPECT_TRUE(m.Undo());
    EXPECT_EQ(m.mergeOpen, 0);
    m.mergeOpen = 1;
    EXPECT_TRUE(m.Redo());
    EXPECT_EQ(m.mergeOpen, 0);
}

TEST(ActionManager, RefusedPushesLeaveTheCommandWithTheCaller) {
    Journal j;
    ceqn_action_mgr m(20);
    std::unique_ptr<ceqn_action> navigation = Done(j, 1, false);
    // std::move is a mere cast: the pointer is emptied only if the manager takes the command, so
    // this refusal of an unrecorded one leaves it filled.
    EXPECT_FALSE(m.PushUndo(std::move(navigation)));
    ASSERT_NE(navigation, nullptr);  // still the caller's
    std::unique_ptr<ceqn_action> fresh = std::make_unique<LoggedAction>(j, 2);
    EXPECT_FALSE(m.PushUndo(std::move(fresh)));  // not done
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(m.PushRedo(Done(j, 3)));  // done, not undone: destroyed with the temporary
    EXPECT_FALSE(m.CanUndo());
    // Commands 1 and 2 are still held by the locals above, so 3 is the one id logged.
    EXPECT_TRUE(j.destroyed == std::vector<int>{3});
}

TEST(ActionManager, AFailedUndoDropsTheCommandFromTheHistory) {
    Journal j;
    ceqn_action_mgr m(20);
    m.PushUndo(Done(j, 1, true, false));
    EXPECT_TRUE(m.Undo());  // the manager reports true all the same
    EXPECT_FALSE(m.CanUndo());
    EXPECT_FALSE(m.CanRedo());
    // After the failed step the command is on neither stack, so the manager has freed it.
    EXPECT_EQ(j.destroyed, std::vector<int>{1});
}

TEST(ActionManager, NewCommandAfterUndoClearsRedo) {
    Journal j;
    ceqn_action_mgr m(20);
    m.PushUndo(Done(j, 1));
    m.Undo();
    ASSERT_TRUE(m.CanRedo());
    // Frees command 1, which the undo had moved to the redo stack; the push of 2 then meets an
    // empty one.
    m.ClearRedo();
    m.PushUndo(Done(j, 2));
    EXPECT_FALSE(m.CanRedo());
    EXPECT_FALSE(m.Redo());
    EXPECT_EQ(j.destroyed, std::vector<int>{1});
}

TEST(ActionManager, AfterClearAllNothingIsRecordedAndNothingLeaks) {
    Journal j;
    ceqn_action_mgr m(20);
    m.PushUndo(Done(j, 1));
    m.PushUndo(Done(j, 2));
    // Puts one command on each stack, so the count of 2 below proves that both are emptied.
    m.Undo();
    m.mergeOpen = 1;
    EXPECT_TRUE(m.ClearAll());
    EXPECT_EQ(j.destroyed.size(), 2u);
    EXPECT_EQ(m.mergeOpen, 0);
    for (int i = 3; i < 6; ++i) {
        std::unique_ptr<ceqn_action> c = Done(j, i);
        EXPECT_FALSE(m.PushUndo(std::move(c)));
        ASSERT_NE(c, nullptr);
    }
    // Properly undone, so its state is no ground for refusal; PushRedo refuses because recording
    // has ended.
    std::unique_ptr<ceqn_action> undone = Done(j, 9);
    undone->Undo();
    EXPECT_FALSE(m.PushRedo(std::move(undone)));
    EXPECT_FALSE(m.CanUndo());
    EXPECT_FALSE(m.CanRedo());
    EXPECT_FALSE(m.Undo());
    EXPECT_FALSE(m.IsRecording());
}

TEST(ActionManager, ResetEmptiesTheStacksAndKeepsRecording) {
    Journal j;
    ceqn_action_mgr m(20);
    m.PushUndo(Done(j, 1));
    m.PushUndo(Done(j, 2));
    m.Undo();
    m.Reset();
    EXPECT_FALSE(m.CanUndo());
    EXPECT_FALSE(m.CanRedo());
    EXPECT_EQ(j.destroyed.size(), 2u);
    // Unlike after ClearAll, a push is accepted again.
    EXPECT_TRUE(m.PushUndo(Done(j, 3)));
    EXPECT_TRUE(m.CanUndo());
}

TEST(ActionManager, TypeTableHoldsEachClassOnceWithItsRecording) {
    size_t count = 0;
    const ceqn_action::type_row* rows = ceqn_action::TypeTable(&count);
    ASSERT_EQ(count, 55u);
    // Ids must not decrease from row to row, but equal neighbours are allowed. They are no row
    // indexes: 55 rows reach at least id 64.
    for (size_t i = 1; i < count; ++i) {
        EXPECT_LE(rows[i - 1].id, rows[i].id);
    }
    const struct {
        const char* name;
        uint32_t id;
        bool recorded;
    } cases[] = {{"caction_char", 6, true},        {"caction_blockdelete", 3, true},
                 {"caction_largeop_align", 1, true}, {"caction_copyAsMathSpeech", 57, false},
                 {"caction_up", 35, false},          {"caction_insert_mathml", 64, true}};
    for (const auto& c : cases) {
        const ceqn_action::type_row* row = ceqn_action::FindType(c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->id, c.id) << c.name;
        EXPECT_EQ(row->recorded, c.recorded) << c.name;
    }
    EXPECT_EQ(ceqn_action::FindType("caction_none"), nullptr);
}

TEST(InfoHolder, OwnsOnlyTheRecord) {
    ceq_infoholder holder;
    auto* record = new cinfo_do_insert_char();
    ceq* node = ceq::Create(ceq::kChar, 0, 'x');
    record->node = node;
    holder.SetKind3(record);
    EXPECT_EQ(holder.GetKind(), ceq_infoholder::kCharacter);
    EXPECT_EQ(holder.GetInsertedNode(), node);
    // Clear frees the record and resets the kind to 0; the node it pointed to stays alive for the
    // test to delete.
    holder.Clear();
    EXPECT_EQ(holder.GetKind(), 0u);
    EXPECT_EQ(holder.GetRecord(), nullptr);
    ceq::DeleteTree(node);  // the node was never the holder's
}

TEST(DeleteInfo, KindTestAndRecordOwnership) {
    ceqn_delete_info info;
    EXPECT_TRUE(info.IsKindOf("ceqn_delete_info"));
    EXPECT_TRUE(info.IsKindOf("myobj"));
    EXPECT_FALSE(info.IsKindOf("ceq_info"));
    info.SetNormal(new cdelete_normal_info());
    EXPECT_EQ(info.kind, ceqn_delete_info::kNormal);
    info.SetAccent(new cdelete_accent_info());  // the first record is freed, not leaked
    EXPECT_EQ(info.kind, ceqn_delete_info::kAccent);
    EXPECT_TRUE(info.GetRecord()->IsKindOf("cdelete_accent_info"));
}

}  // namespace
}  // namespace QX_TEST_FILE
