#include "platform/speech/voice.h"

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <pcaudiolib/audio.h>

#include <cstdlib>

#include "platform/paths.h"

SpeechVoice* g_pSpVoice = nullptr;

namespace {

EspeakVoice* g_live = nullptr;  // the one voice the engine serves

VoiceFactory& Factory() {
    static VoiceFactory factory;
    return factory;
}

AudioOutputProbe& Probe() {
    static AudioOutputProbe probe;
    return probe;
}

std::string& Fault() {
    static std::string fault;
    return fault;
}

// ALSA, under the sound system's client library, reports every failure to open a device through its error hook,
// which by default prints it on the standard error stream. While the device is probed the hook takes the reports
// and drops them: the program reports the failure in its own words. Only the library's own reports are kept off;
// whatever else the process prints meanwhile goes out as usual. The hook is looked up in the running process
// (the library comes with the sound client library) so that no development package is needed; without ALSA
// there is nothing to quiet.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void DropAlsaReport(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsaReports {
public:
    QuietAlsaReports()
        : set_(reinterpret_cast<AlsaSetErrorHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))) {
        if (set_ != nullptr) {
            set_(&DropAlsaReport);
        }
    }
    ~QuietAlsaReports() {
        if (set_ != nullptr) {
            set_(nullptr);  // the library's own printing again
        }
    }
    QuietAlsaReports(const QuietAlsaReports&) = delete;
    QuietAlsaReports& operator=(const QuietAlsaReports&) = delete;

private:
    AlsaSetErrorHandler set_;
};

std::string OpenSoundDevice() {
    QuietAlsaReports quiet;
    audio_object* device = create_audio_device_object(nullptr, "Quintalex", "Speech");
    if (device == nullptr) {
        return "no sound system answered";
    }
    const int error = audio_object_open(device, AUDIO_OBJECT_FORMAT_S16LE, 22050, 1);
    std::string why;
    if (error != 0) {
        const char* text = audio_object_strerror(device, error);
        why = text != nullptr && *text != '\0' ? text : "it could not be opened";
    } else {
        audio_object_close(device);
    }
    audio_object_destroy(device);
    return why;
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

std::unique_ptr<EspeakVoice> EspeakVoice::Create(const char* dataPath) {
    // The engine would find a missing device only while speaking, on its own thread, and print it there.
    if (g_live == nullptr) {
        if (const std::string why = ProbeAudioOutput(); !why.empty()) {
            NoteSpeechVoiceFault("Speak needs a sound output device, and none could be opened (" + why +
                                 ").\n\nConnect or turn on a sound device and try again. Or, you may use an internet "
                                 "based TTS service from\n  File -> Import/Export Options dialog: Speech tab.");
            return nullptr;
        }
    }
    return Start(true, nullptr, dataPath);
}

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

std::unique_ptr<SpeechVoice> CreateSpeechVoice(std::string* why) {
    Fault().clear();
    std::unique_ptr<SpeechVoice> voice = Factory() ? Factory()() : EspeakVoice::Create();
    if (why != nullptr) {
        *why = voice ? std::string() : Fault();
    }
    Fault().clear();
    return voice;
}

void NoteSpeechVoiceFault(std::string why) { Fault() = std::move(why); }

std::string ProbeAudioOutput() { return Probe() ? Probe()() : OpenSoundDevice(); }

AudioOutputProbe SetAudioOutputProbe(AudioOutputProbe probe) {
    AudioOutputProbe previous = std::move(Probe());
    Probe() = std::move(probe);
    return previous;
}

VoiceFactory SetVoiceFactory(VoiceFactory factory) {
    VoiceFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}
