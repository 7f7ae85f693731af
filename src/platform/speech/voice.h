// The speech voice of the process: the two calls the speech commands use, over espeak-ng. The voice and its audio
// output are opened when Speak is first used, so that a start touches no sound device; when the engine cannot
// start (no voice data, no audio device) there is none, and the reason is kept for Speak to tell.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;
    // Stops what is being spoken and drops what waits to be spoken.
    virtual bool StopAndPurge() = 0;
    // Speaks a plain text (UTF-8, as the speech converter writes it) and returns at once.
    virtual bool SpeakAsync(const std::string& text) = 0;
};

// The process-wide voice, null when there is none. The application owns what it points to.
extern SpeechVoice* g_pSpVoice;

// espeak-ng is one engine per process: at most one EspeakVoice lives at a time.
class EspeakVoice final : public SpeechVoice {
public:
    using SampleSink = std::function<void(const int16_t* samples, int count)>;
    // A voice that plays through the audio device; null when the engine cannot start. dataPath: the folder that
    // holds "espeak-ng-data" (null for the installed data).
    static std::unique_ptr<EspeakVoice> Create(const char* dataPath = nullptr);
    // A voice that hands its samples to the sink instead of playing them, speaking synchronously.
    static std::unique_ptr<EspeakVoice> CreateRetrieving(SampleSink sink, const char* dataPath = nullptr);
    ~EspeakVoice() override;

    bool StopAndPurge() override;
    bool SpeakAsync(const std::string& text) override;

private:
    EspeakVoice() = default;
    static std::unique_ptr<EspeakVoice> Start(bool playback, SampleSink sink, const char* dataPath);
    SampleSink sink_;
};

// The voice Speak opens: an espeak-ng voice that plays, unless a test installed its own maker. When there is none,
// `why` (when given) gets the words that say what is missing, or stays empty when the maker gave no reason.
using VoiceFactory = std::function<std::unique_ptr<SpeechVoice>()>;
std::unique_ptr<SpeechVoice> CreateSpeechVoice(std::string* why = nullptr);
// Installs a maker (an empty one restores espeak-ng) and returns the previous one.
VoiceFactory SetVoiceFactory(VoiceFactory factory);
// A maker that fails says why through this; CreateSpeechVoice hands the words on.
void NoteSpeechVoiceFault(std::string why);

// Opens and closes the sound output the voice would play through, with the sound libraries' own complaints kept
// off the standard error stream: "" when it opens, else the system's reason (as "No such file or directory").
using AudioOutputProbe = std::function<std::string()>;
std::string ProbeAudioOutput();
// Installs another probe (an empty one restores the sound device's) and returns the previous one.
AudioOutputProbe SetAudioOutputProbe(AudioOutputProbe probe);
