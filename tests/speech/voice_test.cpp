// The speech voice on espeak-ng: samples for a text, no voice without the engine's data, and the sound device
// probed without printing and without hiding what the rest of the process prints.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/messages.h"
#include "platform/speech/voice.h"

namespace QX_TEST_FILE {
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

// The standard error stream of the process goes to a file while the object lives.
class StderrToFile {
public:
    StderrToFile() {
        char name[] = "/tmp/qx_voice_stderr_XXXXXX";
        file_ = mkstemp(name);
        unlink(name);
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_, STDERR_FILENO);
    }
    ~StderrToFile() { Stop(); }
    std::string Stop() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
            lseek(file_, 0, SEEK_SET);
            char buffer[4096];
            for (ssize_t n; (n = read(file_, buffer, sizeof buffer)) > 0;) {
                text_.append(buffer, static_cast<size_t>(n));
            }
            close(file_);
        }
        return text_;
    }

private:
    int file_ = -1;
    int saved_ = -1;
    std::string text_;
};

// The probe keeps the sound library's complaints (a machine without a sound device has many) off the terminal,
// and what another thread prints meanwhile is all there.
TEST(SpeechVoice, ProbingTheSoundDevicePrintsNothingAndHidesNothingElse) {
    const AudioOutputProbe none = SetAudioOutputProbe(nullptr);  // the real device
    StderrToFile capture;
    std::atomic<bool> probing{true};
    std::atomic<int> written{0};
    std::thread other([&] {
        for (int i = 0; probing.load() || i < 3; ++i) {
            const std::string line = "other thread " + std::to_string(i) + "\n";
            if (write(STDERR_FILENO, line.data(), line.size()) < 0) {
                return;
            }
            written.store(i + 1);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    while (written.load() == 0) {
        std::this_thread::yield();
    }
    const int before = written.load();
    const std::string why = ProbeAudioOutput();
    const int during = written.load() - before;
    probing.store(false);
    other.join();
    const std::string printed = capture.Stop();
    SetAudioOutputProbe(none);

    EXPECT_EQ(printed.find("ALSA"), std::string::npos) << printed.substr(0, 2000);
    // Every line of the other thread, in order, and nothing else: the probe printed nothing.
    std::string expected;
    for (int i = 0; i < written.load(); ++i) {
        expected += "other thread " + std::to_string(i) + "\n";
    }
    const auto [ours, theirs] = std::mismatch(expected.begin(), expected.end(), printed.begin(), printed.end());
    const size_t at = static_cast<size_t>(ours - expected.begin());
    EXPECT_TRUE(ours == expected.end() && theirs == printed.end())
        << "the printed text departs at byte " << at << " of " << expected.size() << ": expected \""
        << expected.substr(at, 40) << "\", printed \"" << printed.substr(at, 200) << "\" (" << during
        << " lines written while probing; probe: \"" << why << "\")";
}

}  // namespace
}  // namespace QX_TEST_FILE
