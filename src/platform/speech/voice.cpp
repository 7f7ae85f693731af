#include "platform/speech/voice.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <cstdlib>

#include "platform/paths.h"

SpeechVoice* g_pSpVoice = nullptr;

namespace {

EspeakVoice* g_live = nullptr;  // the one voice the engine serves

VoiceFactory& Factory() {
    static VoiceFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<EspeakVoice> EspeakVoice::Start(bool playback, SampleSink sink, const char* dataPath) {
    if (g_live != nullptr) {
        return nullptr;
    }
    // A data folder named explicitly must hold the voice data; the engine would otherwise fall back to others.
    if (dataPath != nullptr && !PathExists(std::string(dataPath) + "/espeak-ng-data/phontab") &&
        !PathExists(std::string(dataPath) + "/phontab")) {
        return nullptr;
    }
    // The engine starts once per process and stays until the process ends: it cannot be started again
    // reliably once stopped. Each voice chooses the output.
    static bool started = false;
    static std::string startedPath;
    const std::string path = dataPath != nullptr ? dataPath : "";
    if (!started) {
        espeak_ng_InitializePath(dataPath);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        espeak_ng_ClearErrorContext(&context);
        if (status != ENS_OK) {
            return nullptr;  // no data: silently no voice
        }
        started = true;
        startedPath = path;
        std::atexit([] { espeak_ng_Terminate(); });
    } else if (path != startedPath) {
        return nullptr;
    }
    const auto mode = playback ? ENOUTPUT_MODE_SPEAK_AUDIO : ENOUTPUT_MODE_SYNCHRONOUS;
    if (espeak_ng_InitializeOutput(mode, 0, nullptr) != ENS_OK || espeak_ng_SetVoiceByName("en") != ENS_OK) {
        return nullptr;
    }
    std::unique_ptr<EspeakVoice> voice(new EspeakVoice());
    voice->sink_ = std::move(sink);
    g_live = voice.get();
    espeak_SetSynthCallback([](short* samples, int count, espeak_EVENT*) -> int {
        if (g_live != nullptr && g_live->sink_ && samples != nullptr && count > 0) {
            g_live->sink_(samples, count);
        }
        return 0;  // go on
    });
    return voice;
}

std::unique_ptr<EspeakVoice> EspeakVoice::Create(const char* dataPath) { return Start(true, nullptr, dataPath); }

std::unique_ptr<EspeakVoice> EspeakVoice::CreateRetrieving(SampleSink sink, const char* dataPath) {
    return Start(false, std::move(sink), dataPath);
}

EspeakVoice::~EspeakVoice() {
    if (g_live == this) {
        espeak_ng_Cancel();
        g_live = nullptr;
    }
}

bool EspeakVoice::StopAndPurge() { return g_live == this && espeak_ng_Cancel() == ENS_OK; }

bool EspeakVoice::SpeakAsync(const std::string& text) {
    if (g_live != this) {
        return false;
    }
    return espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                                nullptr) == ENS_OK;
}

std::unique_ptr<SpeechVoice> CreateSpeechVoice() {
    if (Factory()) {
        return Factory()();
    }
    return EspeakVoice::Create();
}

VoiceFactory SetVoiceFactory(VoiceFactory factory) {
    VoiceFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}
