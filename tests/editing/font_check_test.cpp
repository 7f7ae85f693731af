// The check that the program's fonts named in font slots 3 to 15 are installed: variant partners stand in for
// each other, missing faces are listed once in two exact messages, and the check runs once per process.
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editing/editing_fixture.h"
#include "foundation/helpers.h"
#include "platform/fonts/fake_font_service.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// The tests install a set of fake font families, put names into the engine's font slots and run
// the check, then compare the slots and the shown messages with what that set calls for. Families
// and slot names have to be in place before the check runs, since its result depends on both.
// Messages gather in the fixture's sink and are emptied as they are read, so one test can run
// several checks in a row. The later tests cover the silent cases: the setting switched off, an
// embedded start and a second engine.
const char* const kFaces[] = {"QXCenturyNew", "QXCenturyOldGreek", "QXArrow", "QXBinary", "QXNegate",
                              "QXRelation",   "QXVariable2",       "QXEtc",   "QXExtra",  "QXVariableF"};
const char* const kSecondMessage =
    "One or more of required Quintalex fonts are not installed properly.\nPlease install Quintalex fonts again by "
    "using the installer.\n\nMissing font checking can be turned On/Off from Preferences dialog.\n\n";

// The list goes in as given: the caller joins the names with a comma and a blank and adds the
// ellipsis itself. The blanks on both sides of the list are part of the compared text.
std::string FirstMessage(const std::string& list) {
    return "The following Quintalex fonts are not found.  \n\n  " + list + " \n\n";
}

class FontCheckTest : public EngineTest {
protected:
    // The setting is deleted because one test writes it to the profile, where it would carry over
    // into the next test. The base class is torn down while the fake fonts are still in place.
    void TearDown() override {
        AppProfile().DeleteKey("QXSetting", "CheckMissingFont");
        EngineTest::TearDown();
        installed_.reset();
    }
    // The installed families: the fixture face and these.
    void Install(const std::vector<std::string>& families) {
        // Without this reset the assignment below would build the new scope while the old one is
        // still alive and end the old one afterwards, the wrong way round for nested replacements.
        installed_.reset();  // the service before goes back first
        auto fake = std::make_unique<FakeFontService>();
        fake->AddFace(qxtest::FixtureFace());
        for (const std::string& f : families) {
            fake->AddFace(FakeFace::Standard(f));
        }
        installed_ = std::make_unique<ScopedReferenceFonts>(std::move(fake));
    }
    // Slots 3 to 15 in order (fewer names leave the rest as they are).
    void Slots(const std::vector<std::string>& names) {
        // The first name lands in slot 3, so a list of thirteen names ends exactly at slot 15.
        // Nothing stops a longer list from going on to slot 16.
        uint32_t slot = 3;
        for (const std::string& n : names) {
            *e->GetFontName(slot++) = n.c_str();
        }
    }
    std::string Slot(uint32_t i) { return e->GetFontName(i)->c_str(); }
    // Returns the texts shown since the previous call, because reading them also empties the sink.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const auto& m : sink_.messages) {
            out.push_back(m.text);
        }
        sink_.messages.clear();
        return out;
    }
    // Index i stands for slot i + 3, so index 6 is slot 9. QXVariableF fills the last four slots,
    // 12 to 15.
    static std::vector<std::string> Defaults() {
        return {"QXCenturyNew", "QXCenturyOldGreek", "QXArrow",     "QXBinary",    "QXNegate",
                "QXRelation",   "QXVariable2",       "QXEtc",       "QXExtra",     "QXVariableF",
                "QXVariableF",  "QXVariableF",       "QXVariableF"};
    }

    std::unique_ptr<ScopedReferenceFonts> installed_;
};

TEST_F(FontCheckTest, AMissingVariantIsReplacedByItsInstalledPartnerEitherWayRound) {
    const struct {
        const char* name;
        const char* slotName;
        std::vector<std::string> extra;
        const char* want;  // the slot afterwards; null: reported missing
    } rows[] = {
        {"the first member missing", "QXVariable", {}, "QXVariable2"},
        {"the second member missing", "QXVariable2", {"QXVariable"}, "QXVariable"},
        {"bold pair", "QXVariable Bold", {"QXVariable2 Bold"}, "QXVariable2 Bold"},
        {"second family", "QXa Variable", {"QXa Variable2"}, "QXa Variable2"},
        {"second family bold, reversed", "QXa Variable2 Bold", {"QXa Variable Bold"}, "QXa Variable Bold"},
        {"case differs", "qxvariable", {}, nullptr},
        {"partner missing too", "QXa Variable", {}, nullptr},
    };
    // A row without extra families keeps all of kFaces installed. A row with them leaves out
    // QXVariable2, so that the partner under test is the one the row itself adds. No other default
    // slot names QXVariable2, so its absence causes no further report.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> families;
        for (const char* f : kFaces) {
            if (r.extra.empty() || std::string(f) != "QXVariable2") {
                families.push_back(f);
            }
        }
        families.insert(families.end(), r.extra.begin(), r.extra.end());
        Install(families);
        std::vector<std::string> slots = Defaults();
        slots[6] = r.slotName;  // slot 9
        Slots(slots);
        e->CheckRequiredFonts();
        // A replaced name counts as found and shows nothing. A name without a partner stays in its
        // slot and is reported. "QXa Variable" is such a case although QXVariable2 is installed,
        // so the search for a partner does not cross families.
        if (r.want != nullptr) {
            EXPECT_EQ(Slot(9), r.want);
            EXPECT_TRUE(Shown().empty());
        } else {
            EXPECT_EQ(Slot(9), r.slotName);
            EXPECT_EQ(Shown(), (std::vector<std::string>{FirstMessage(r.slotName), kSecondMessage}));
        }
    }
}

TEST_F(FontCheckTest, AFaceMissingInThreeSlotsIsListedOnceAndSlotsZeroToTwoAreNotExamined) {
    Install(std::vector<std::string>(std::begin(kFaces), std::end(kFaces)));
    std::vector<std::string> slots = Defaults();
    // Slot 15 keeps the installed QXVariableF, so the one missing name comes from three slots and
    // must still appear once.
    slots[9] = slots[10] = slots[11] = "QXGone";  // slots 12 to 14
    Slots(slots);
    *e->GetFontName(0) = "NotThere";
    e->CheckRequiredFonts();
    EXPECT_EQ(Shown(), (std::vector<std::string>{FirstMessage("QXGone"), kSecondMessage}));
    // Two different faces in the order of their slots.
    slots[2] = "QXAlsoGone";  // slot 5
    // The second check reports QXGone again: a direct call keeps no memory of the first. Slot 5
    // comes before slot 12, which puts QXAlsoGone in front.
    Slots(slots);
    e->CheckRequiredFonts();
    EXPECT_EQ(Shown(), (std::vector<std::string>{FirstMessage("QXAlsoGone, QXGone"), kSecondMessage}));
}

TEST_F(FontCheckTest, ALongListEndsWithAnEllipsisOncePastOneHundredTwentyCharacters) {
    Install({});
    std::vector<std::string> slots;
    for (int i = 3; i <= 15; ++i) {
        // Adding 10 gives the numbers 13 to 25, two digits throughout, so that the names have
        // equal length.
        slots.push_back("QXMissingFontNumber" + std::to_string(10 + i));  // 21 characters each
    }
    Slots(slots);
    e->CheckRequiredFonts();
    // Five names make 113 characters; the sixth passes 120 and ends the list.
    std::string list;
    for (int i = 0; i < 6; ++i) {
        // The parentheses matter, because + binds tighter than ?: and the names after the first
        // would otherwise be lost.
        list += (i > 0 ? ", " : "") + slots[i];
    }
    list += ", ...";
    EXPECT_EQ(Shown(), (std::vector<std::string>{FirstMessage(list), kSecondMessage}));
}

TEST_F(FontCheckTest, SwitchedOffNothingIsCheckedAndAnEmbeddedStartChecksNothing) {
    Install({});
    AppProfile().WriteInt("QXSetting", "CheckMissingFont", 0);
    Slots({"QXVariable"});
    e->CheckRequiredFonts();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Slot(3), "QXVariable");
    // The setting goes back on so that the silence in the next part can come only from the
    // embedded start.
    AppProfile().WriteInt("QXSetting", "CheckMissingFont", 1);
    // The embedded-start flag is set for good, so that start runs in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's sink cannot be read from the parent process, so the child reports through its
    // exit code: 0 when no message was shown.
    EXPECT_EXIT(
        {
            SetServerStartupFlags();
            e->CheckRequiredFonts();
            std::_Exit(sink_.messages.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FontCheckTest, TheStartUpHookChecksTheFirstEngineOnly) {
    std::vector<std::string> families(std::begin(kFaces), std::end(kFaces));
    families.erase(families.begin() + 2);  // no QXArrow
    Install(families);
    ceqn_editor::RegisterStartupHook(&ceqn_editor::CheckRequiredFontsHook);
    // The fixture's engine already exists, so the start-up state has to be reset for the next
    // engine to count as the first. Slots is not called here: the check sees the names a new
    // engine starts with.
    ceqn_editor::ResetStartupForTests();
    {
        ceqn_editor first;
        EXPECT_EQ(Shown(), (std::vector<std::string>{FirstMessage("QXArrow"), kSecondMessage}));
        ceqn_editor second;
        EXPECT_TRUE(Shown().empty());
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
