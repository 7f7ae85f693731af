// The editor's main window for benchmarks on Qt's offscreen platform: the application started, its active
// document and view, and an equation of one line of characters and operators loaded into it.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <string>

#include "app/app_modes.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "foundation/myinputstream.h"
#include "platform/messages.h"
#include "platform/speech/voice.h"

struct BenchEditorWindow {
    ScriptedMessageSink sink;
    ScopedMessageSink scoped{sink};
    CQuintalexApp app;
    CQuintalexDoc* doc = nullptr;
    CQuintalexView* view = nullptr;

    // Starts the editor; false (and the benchmark skipped) when it has no equation window.
    bool Start(benchmark::State& state) {
        // No modal tip of the day and no speech engine at start-up.
        CQuintalexApp::SetStartupTips([] {});
        SetVoiceFactory([] { return std::unique_ptr<SpeechVoice>(); });
        if (!app.InitInstance({})) {
            state.SkipWithError("the editor did not start");
            return false;
        }
        QCoreApplication::processEvents();
        doc = GetActiveQuintalexDoc();
        view = GetActiveQuintalexView();
        if (doc == nullptr || view == nullptr) {
            state.SkipWithError("no equation window");
            return false;
        }
        return true;
    }

    // Loads one line of `nodes` characters and operators, the caret at its start.
    bool Load(benchmark::State& state, int nodes) {
        std::string content = "\\B{";
        for (int i = 0; i < nodes; ++i) {
            content += (i % 4 == 3) ? "\\S(187)" : (i % 2 == 0 ? "\\C(x)" : "\\C(2)");
        }
        return LoadContent(state, content + "}");
    }

    // Loads the equation of QXF content text `content` (its root element), the caret at its start.
    bool LoadContent(benchmark::State& state, const std::string& content) {
        const std::string text = "\\INFORMATION\r{\r\\VERSION(5, 7, 0)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r" +
                                 content + "\r}\r";
        mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
        if (doc->LoadFromQxfStream(&stream) != 1) {
            state.SkipWithError("the equation was not read");
            return false;
        }
        doc->OnRefresh();
        QCoreApplication::processEvents();
        return true;
    }
};
