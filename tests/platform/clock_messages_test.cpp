/*
 * Checks that the clock and the message sink in use can be replaced by scripted ones, and what the
 * real ones give. ScopedClock redirects GetClock() to a local object until its scope ends, and
 * ScopedMessageSink does the same kind of redirection for Messages(), so the local object is
 * declared first and outlives the redirection. Sinks are also called directly, with stderr
 * captured to compare the console's bytes.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "foundation/helpers.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace QX_TEST_FILE {
TEST(Clock, FixedClockWrapsLikeTheTickCountAndScopesRestore) {
    Clock& system = GetClock();
    // The tick count starts 16 below 2^32, so advancing by 0x20 passes zero: 0xFFFFFFF0 + 0x20
    // keeps only 0x10 in 32 bits.
    FixedClock fixed(LocalTime{2024, 1, 2, 3, 4, 5, 6}, 0xFFFFFFF0u);
    {
        ScopedClock use(fixed);
        EXPECT_EQ(&GetClock(), &fixed);
        const uint32_t start = GetClock().TickMs();
        fixed.Advance(0x20);
        EXPECT_EQ(GetClock().TickMs(), 0x10u);
        EXPECT_EQ(GetClock().TickMs() - start, 0x20u);  // unsigned differences survive the wrap
        EXPECT_EQ(GetClock().CaretBlinkMs(), 530u);
        // The second is 5 whether or not Advance moves the local time too: 6 ms plus 32 ms stays
        // within it.
        EXPECT_EQ(GetClock().Now().second, 5);
    }
    EXPECT_EQ(&GetClock(), &system);
}

TEST(Clock, SystemClockGivesAPlausibleLocalTime) {
    SystemClock clock;
    const LocalTime t = clock.Now();
    EXPECT_GE(t.year, 2020);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    EXPECT_LE(t.hour, 23);
    EXPECT_LE(t.minute, 59);
    EXPECT_LE(t.second, 59);
    EXPECT_LE(t.millisecond, 999);
    const uint32_t a = clock.TickMs();
    const uint32_t b = clock.TickMs();
    // Unsigned subtraction keeps this bound valid even if the counter wraps between the two calls,
    // while a clock running backwards would give a huge difference and fail.
    EXPECT_LT(b - a, 1000u);
    EXPECT_EQ(clock.CaretBlinkMs(), 530u);
}

TEST(Messages, ScriptedSinkAnswersFromItsQueueThenItsDefault) {
    ScriptedMessageSink sink;
    ScopedMessageSink use(sink);
    // Answers leave in the order they were queued: Yes goes to "first?", Cancel to "second?", and
    // "third?" finds the queue empty.
    sink.QueueAnswer(kMessageYes);
    sink.QueueAnswer(kMessageCancel);
    EXPECT_EQ(Messages().Show("note"), kMessageOk);  // does not consume an answer
    EXPECT_TRUE(Messages().AskYesNo("first?"));
    EXPECT_EQ(Messages().Ask("second?", MessageButtons::YesNoCancel), kMessageCancel);
    EXPECT_FALSE(Messages().AskYesNo("third?"));  // default No
    sink.SetDefaultAnswer(kMessageYes);
    EXPECT_TRUE(Messages().AskYesNo("fourth?"));
    Messages().Beep(kBeepStop);
    Messages().Beep(kBeepNothingToInsert);
    Messages().Log("settings file incomplete");
    // The Show and the four questions make five; beeps and log lines are kept in lists of their
    // own. "note" has index 0, so "first?" is at 1.
    ASSERT_EQ(sink.messages.size(), 5u);
    EXPECT_EQ(sink.messages[1].text, "first?");
    EXPECT_EQ(sink.messages[1].buttons, MessageButtons::YesNo);
    EXPECT_EQ(sink.messages[1].answer, kMessageYes);
    EXPECT_EQ(sink.beeps, (std::vector<uint32_t>{16, 1}));
    EXPECT_EQ(sink.log, (std::vector<std::string>{"settings file incomplete"}));
}

TEST(Messages, ConsoleSinkWritesUtf8AndNeutralisesControlBytes) {
    ConsoleMessageSink console;
    testing::internal::CaptureStderr();
    // Show takes code page 1252 text: 0xE9 and 0x80 become U+00E9 and the euro sign, ESC becomes
    // '?', the carriage return a newline, and 0x81, which has no character in the page, U+FFFD.
    // The console adds the last newline.
    console.Show("caf\xE9 \x80 \x1b[31mred\r\x81");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "caf\xC3\xA9 \xE2\x82\xAC ?[31mred\n\xEF\xBF\xBD\n");
}

// A UTF-8 text: the console writes it as it is (control bytes neutralised, malformed bytes as U+FFFD), the
// scripted sink records it as it is, and a sink of code page 1252 alone gets '?' for what the page lacks.
TEST(Messages, UnicodeTextsReachEachSinkInTheFormItShows) {
    const std::string text = "\xF0\x9D\x94\xBC is \xC3\xB0 \x1b[0m\r\xFF";
    ConsoleMessageSink console;
    testing::internal::CaptureStderr();
    console.ShowUnicode(text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\xF0\x9D\x94\xBC is \xC3\xB0 ?[0m\n\xEF\xBF\xBD\n");

    ScriptedMessageSink scripted;
    EXPECT_EQ(scripted.ShowUnicode(text), kMessageOk);
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0].text, text);
    EXPECT_TRUE(scripted.messages[0].unicode);

    // This sink does not override ShowUnicode, so the inherited one converts the text and passes
    // it to Ask. The four bytes of U+1D53C become a single '?', and C3 B0 becomes the one byte F0.
    struct PagedSink final : MessageSink {
        int Ask(std::string_view shown, MessageButtons) override {
            texts.emplace_back(shown);
            return kMessageOk;
        }
        void Beep(uint32_t) override {}
        void Log(std::string_view) override {}
        std::vector<std::string> texts;
    } paged;
    paged.ShowUnicode("\xF0\x9D\x94\xBC is \xC3\xB0");
    EXPECT_EQ(paged.texts, std::vector<std::string>{"? is \xF0"});
}

TEST(Messages, LastErrorBoxShowsTheSystemTextCaptionedError) {
    ScriptedMessageSink sink;
    ScopedMessageSink scoped(sink);
    ShowLastErrorBox(0);
    EXPECT_TRUE(sink.messages.empty());
    ShowLastErrorBox(ENOENT);
    // The system has no text for this number, so the box falls back to naming it in hexadecimal.
    ShowLastErrorBox(0x4242);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].text, "No such file or directory");
    EXPECT_EQ(sink.messages[0].caption, "Error");
    EXPECT_EQ(sink.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(sink.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(sink.messages[1].text, "Error message 0x4242 not found");
}
}  // namespace QX_TEST_FILE
