// One Qt application on the X display for each test of the real screen, with a scripted message sink; a test is
// skipped when there is no display.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "app/quintalex_app.h"
#include "platform/messages.h"
#include "platform/speech/voice.h"
#include "ui/frames/mainframe.h"
#include "x_server.h"

// Where the server shows a window's top left corner, as a point (-1, -1 when it cannot say).
inline QPoint ShownAt(const QWidget& window) {
    int x = -1, y = -1;
    if (!xserver::RootPosition(window.winId(), x, y)) {
        return QPoint(-1, -1);
    }
    return QPoint(x, y);
}

// Whether the program shows a window and the server shows it too.
inline bool ShownOnServer(const QWidget& window) { return window.isVisible() && xserver::IsShown(window.winId()); }

// How many pixels of a picture that are not the key colour (magenta) differ from a screen image at an offset.
inline int PictureDifferences(const QImage& picture, const QImage& screen, QPoint at) {
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb key = qRgb(255, 0, 255);
    int differences = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const QRgb want = p.pixel(x, y);
            if ((want & 0xFFFFFF) == (key & 0xFFFFFF)) {
                continue;
            }
            const QPoint s = at + QPoint(x, y);
            if (!screen.rect().contains(s) || (screen.pixel(s) & 0xFFFFFF) != (want & 0xFFFFFF)) {
                ++differences;
            }
        }
    }
    return differences;
}

// The program started, its main window shown by the server and active; null (the test's failure recorded) when it
// does not get there.
inline CMainFrame* StartActiveFrame(CQuintalexApp& app) {
    if (!app.InitInstance({})) {
        ADD_FAILURE() << "the program did not start";
        return nullptr;
    }
    CMainFrame* frame = app.MainFrame();
    if (frame == nullptr || !QTest::qWaitForWindowExposed(frame)) {
        ADD_FAILURE() << "the main window is not shown";
        return nullptr;
    }
    frame->activateWindow();
    if (!QTest::qWaitForWindowActive(frame)) {
        ADD_FAILURE() << "the main window is not active";
        return nullptr;
    }
    return frame;
}

class ScreenAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display";
        }
        qt_ = std::make_unique<QApplication>(argc_, argv_);
        previous_ = SetMessageSink(&sink_);
        // No tip of the day and no speech engine at start-up.
        CQuintalexApp::SetStartupTips([] {});
        SetVoiceFactory([] { return std::unique_ptr<SpeechVoice>(); });
    }
    void TearDown() override {
        CQuintalexApp::SetStartupTips(nullptr);
        SetVoiceFactory(nullptr);
        if (qt_) {
            SetMessageSink(previous_);
            qt_.reset();
        }
    }

    ScriptedMessageSink sink_;

private:
    int argc_ = 1;
    char name_[16] = "test_app_screen";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> qt_;
    MessageSink* previous_ = nullptr;
};
