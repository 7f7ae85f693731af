// The Ctrl shortcuts, the three prefixes and the Application-key palette input: which palette call each key makes,
// when a key counts as consumed and when the character it carries is dropped.
#include <vector>

#include "editing/editing_fixture.h"
#include "editing/palette/palette_groups.h"
#include "elements/celem_char.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// One palette call as the handlers saw it.
struct seen {
    // 'T' stands for a handler registered with false as the first argument, 'S' for one registered
    // with true.
    char kind;
    uint32_t group;
    uint32_t item;
    // Needed so that whole lists of calls can be compared at once.
    bool operator==(const seen&) const = default;
};
// The engine gets its handlers through factory functions and the tests hold no pointer to them, so
// calls and refusals pass through these globals.
std::vector<seen> g_calls;
bool g_refuse = false;

// A handler that records its call and inserts a marker character the way real handlers insert.
template <char Kind, uint32_t Group>
class MarkerHandler final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override {
        // Recorded before the refusal is looked at, so a refused call still shows up in the list.
        g_calls.push_back({Kind, Group, item});
        if (g_refuse) {
            return false;
        }
        return celem_char::InsertChar(editor, &holder, 0, Kind == 'T' ? '#' : '$');
    }
};

// A factory receives nothing but the engine, so kind and group have to be template arguments; each
// pair becomes a function of its own whose address can be registered.
template <char Kind, uint32_t Group>
std::unique_ptr<ceqn_do> Make(ceqn_editor* engine) {
    return std::make_unique<MarkerHandler<Kind, Group>>(engine);
}

// The fold expressions register one handler per group number in both tables.
template <uint32_t... Groups>
void RegisterAll(std::integer_sequence<uint32_t, Groups...>) {
    (ceqn_editor::RegisterPaletteHandler(false, Groups, &Make<'T', Groups>), ...);
    (ceqn_editor::RegisterPaletteHandler(true, Groups, &Make<'S', Groups>), ...);
}

// For the length of a test the program's palette handlers are replaced by markers, so a key's
// effect can be read as a list of calls without depending on what the real handlers insert.
class ShortcutTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterAll(std::make_integer_sequence<uint32_t, ceqn_editor::kPaletteGroups>{});
        // A new engine is made after the registration, replacing the one from the base set-up, so
        // that it is built with the markers already in place.
        e = std::make_unique<ceqn_editor>();
        g_calls.clear();
        g_refuse = false;
    }
    void TearDown() override {
        // The registrations belong to the class, not to one engine, and would outlive the test.
        // All are cleared first, so no marker stays behind in a group that the program does not
        // fill itself.
        for (uint32_t g = 0; g < ceqn_editor::kPaletteGroups; ++g) {
            ceqn_editor::RegisterPaletteHandler(false, g, nullptr);
            ceqn_editor::RegisterPaletteHandler(true, g, nullptr);
        }
        RegisterPaletteHandlers();  // the program's own groups again
        EngineTest::TearDown();
    }

    // One key press with the modifiers of a step.
    struct press {
        uint32_t key;
        bool ctrl = false;
        bool shift = false;
        bool caps = false;
        bool apps = false;
    };
    // Runs the presses through both tables as the view asks them; the last press's answer.
    bool Keys(std::initializer_list<press> presses) {
        bool consumed = false;
        for (const press& p : presses) {
            keys_.control = p.ctrl;
            keys_.shift = p.shift;
            keys_.capsLock = p.caps;
            keys_.apps = p.apps;
            // The palette table is asked only when the shortcut table did not consume the key.
            consumed = e->OnCtrlShortcut(p.key) || e->OnPaletteKey(p.key);
        }
        // Releases all modifiers, so none of them reaches a later call.
        keys_ = ScriptedKeyboardState{};
        return consumed;
    }
};

// These are Windows virtual-key codes, named after the keys of a US keyboard.
constexpr uint32_t kMinus = 189;
constexpr uint32_t kPeriod = 190;
constexpr uint32_t kSlash = 191;
constexpr uint32_t kGrave = 192;
constexpr uint32_t kBackslash = 220;
constexpr uint32_t kIsoExtra = 226;

TEST_F(ShortcutTest, EachKeyTableMakesItsPaletteCall) {
    using P = press;
    // `consumed` is the answer to the last press only; `calls` collects those of all presses in
    // the row.
    struct row {
        const char* name;
        std::vector<P> presses;
        std::vector<seen> calls;
        bool consumed;
        bool swallow;
    };
    const std::vector<row> rows = {
        {"Ctrl+F", {{'F', true}}, {{'T', 1, 0}}, true, false},
        {"Ctrl+Shift+F", {{'F', true, true}}, {{'T', 1, 1}}, true, false},
        {"Ctrl+Shift+F with Caps: Caps first", {{'F', true, true, true}}, {{'T', 1, 4}}, true, false},
        {"Ctrl+9", {{'9', true}}, {{'T', 0, 0}}, true, false},
        {"Ctrl+ISO extra key as backslash", {{kIsoExtra, true, true}}, {{'T', 0, 5}}, true, false},
        {"Ctrl+M without Caps is not consumed", {{'M', true}}, {}, false, false},
        {"Ctrl+M with Caps", {{'M', true, false, true}}, {{'T', 13, 2}}, true, false},
        {"Ctrl+Shift+M with Caps: Shift first", {{'M', true, true, true}}, {{'T', 13, 5}}, true, false},
        {"Ctrl+minus with Caps", {{kMinus, true, false, true}}, {{'T', 4, 4}}, true, false},
        {"Ctrl+grave with Shift", {{kGrave, true, true}}, {{'T', 3, 19}}, true, false},
        {"a key without Ctrl", {{'F'}}, {}, false, false},
        {"Ctrl+T, Shift+F", {{'T', true}, {'F', false, true}}, {{'T', 1, 1}}, true, true},
        {"Ctrl+T, F with Caps", {{'T', true}, {'F', false, false, true}}, {{'T', 1, 8}}, true, true},
        {"Ctrl+T, Shift+period with Caps", {{'T', true}, {kPeriod, false, true, true}}, {{'T', 3, 11}}, true, true},
        {"Ctrl+T, Shift+H is not consumed", {{'T', true}, {'H', false, true}}, {}, false, false},
        {"Ctrl+T, slash", {{'T', true}, {kSlash}}, {{'T', 4, 2}}, true, true},
        {"Ctrl+K, 5", {{'K', true}, {'5'}}, {{'T', 15, 15}}, true, true},
        {"Ctrl+K, Shift+5", {{'K', true}, {'5', false, true}}, {}, false, false},
        {"Ctrl+K, Shift+E", {{'K', true}, {'E', false, true}}, {{'S', 3, 13}}, true, true},
        {"Ctrl+G, Shift+Q", {{'G', true}, {'Q', false, true}}, {{'S', 0, 7}}, true, true},
        {"Ctrl+G, J", {{'G', true}, {'J'}}, {{'S', 1, 24}}, true, true},
        {"Ctrl+G, 1 is no letter", {{'G', true}, {'1'}}, {}, false, false},
        {"Application+3, release, 4", {{'3', false, false, false, true}, {'4'}}, {{'T', 2, 3}}, true, true},
        {"Application+I, release, A", {{'I', false, false, false, true}, {'A'}}, {{'S', 0, 10}}, true, true},
        {"Application+H, release, Z", {{'H', false, false, false, true}, {'Z'}}, {{'T', 17, 35}}, true, true},
        {"3 without the Application key", {{'3'}}, {}, false, false},
        {"Ctrl+backslash", {{kBackslash, true}}, {{'T', 0, 4}}, true, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Load("\\B{}");
        g_calls.clear();
        // Cleared by hand so that a value set by the row before cannot be taken for this row's
        // result.
        e->swallowNextChar = 0;
        bool consumed = false;
        for (const P& p : r.presses) {
            // Passing the presses one at a time releases the modifiers in between, as in
            // "Application+3, release, 4". The prefix has to survive in the engine meanwhile.
            consumed = Keys({p});
        }
        EXPECT_EQ(consumed, r.consumed);
        EXPECT_EQ(g_calls, r.calls);
        EXPECT_EQ(e->swallowNextChar != 0, r.swallow);
        // Holds for refused sequences too: after Ctrl+T, Shift+H nothing is called, but the prefix
        // is used up.
        EXPECT_EQ(e->shortcutPrefix, 0);
        EXPECT_EQ(e->paletteKeyState, 0);
        // What the handler inserted stands at the caret.
        EXPECT_EQ(e->GetRoot()->firstChild != nullptr, !r.calls.empty());
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(ShortcutTest, PrefixesLiveForOneKeyButSurviveCtrlAndAlt) {
    EXPECT_TRUE(Keys({{'K', true}}));
    EXPECT_EQ(e->shortcutPrefix, 2);
    // Codes 17 and 18 are the Ctrl and Alt keys themselves. They are not consumed and leave the
    // prefix at 2, so the user may press them before the second key.
    EXPECT_FALSE(Keys({{17, true}}));
    EXPECT_FALSE(Keys({{18}}));
    EXPECT_EQ(e->shortcutPrefix, 2);
    // A key without a meaning after the prefix is passed on as not consumed, but it ends the
    // prefix.
    EXPECT_FALSE(Keys({{37}}));  // Left
    EXPECT_EQ(e->shortcutPrefix, 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ShortcutTest, ARefusedInsertionIsNotConsumedButItsCharacterIsStillDropped) {
    g_refuse = true;
    EXPECT_FALSE(Keys({{'T', true}, {'R'}}));
    EXPECT_EQ(g_calls, (std::vector<seen>{{'T', 5, 0}}));
    // The flag is set for the second key of a sequence whatever the handler answers; otherwise the
    // "r" would be typed into the document after the refusal.
    EXPECT_EQ(e->swallowNextChar, 1);
    EXPECT_EQ(e->shortcutPrefix, 0);
    EXPECT_EQ(e->GetRoot()->firstChild, nullptr);
    // The direct shortcut sets nothing to drop.
    e->swallowNextChar = 0;
    EXPECT_FALSE(Keys({{'R', true}}));
    EXPECT_EQ(e->swallowNextChar, 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
