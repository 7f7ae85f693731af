// The speech voice on espeak-ng: samples for a text, and no voice without the engine's data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/messages.h"
#include "platform/speech/voice.h"

namespace {

TEST(SpeechVoice, RetrievingVoiceGivesSamplesForAText) {
    size_t samples = 0;
    int loudest = 0;
    auto voice = EspeakVoice::CreateRetrieving([&](const int16_t* data, int count) {
        samples += static_cast<size_t>(count);
        for (int i = 0; i < count; ++i) {
            loudest = std::max(loudest, data[i] < 0 ? -static_cast<int>(data[i]) : static_cast<int>(data[i]));
        }
    });
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->SpeakAsync("x plus one"));
    EXPECT_GT(samples, 4000u) << "at least a fraction of a second of speech";
    EXPECT_GT(loudest, 1000) << "not silence";
    EXPECT_TRUE(voice->StopAndPurge());
    // One voice at a time: a second waits for the first to go.
    EXPECT_EQ(EspeakVoice::CreateRetrieving(nullptr), nullptr);
    voice.reset();
    auto again = EspeakVoice::CreateRetrieving(nullptr);
    EXPECT_NE(again, nullptr) << "the engine starts again after a release";
}

TEST(SpeechVoice, MissingDataLeavesNoVoiceSilently) {
    ScriptedMessageSink sink;
    ScopedMessageSink scoped(sink);
    EXPECT_EQ(EspeakVoice::Create("/nonexistent/espeak"), nullptr);
    EXPECT_TRUE(sink.messages.empty());
    // The maker start-up uses can be replaced, and restored.
    VoiceFactory previous = SetVoiceFactory([] { return std::unique_ptr<SpeechVoice>(); });
    EXPECT_EQ(CreateSpeechVoice(), nullptr);
    SetVoiceFactory(std::move(previous));
}

}  // namespace
