// The fixture of the tests that write whole QXF texts.
#pragma once

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/profile.h"

namespace qxftest {

// Writes with a fixed clock, a scripted message sink and no missing-font check; the options a test sets are
// removed after it.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override { AppProfile().WriteInt("QXSetting", "CheckMissingFont", 0); }
    void TearDown() override {
        AppProfile().DeleteKey("QXSetting", "CheckMissingFont");
        AppProfile().DeleteKey("ImpExpOptions", "CompactFormat");
    }
    FixedClock clock_{LocalTime{2024, 1, 2, 3, 4, 5, 0}};
    ScopedClock clockScope_{clock_};
    ScriptedMessageSink sink_;
    ScopedMessageSink sinkScope_{sink_};
};

}  // namespace qxftest
