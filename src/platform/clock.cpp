/*
 * Reads the system's wall and monotonic clocks and keeps the replaceable clock that GetClock hands
 * out, falling back to a static system clock while none is installed.
 */
#include "platform/clock.h"

#include <ctime>

LocalTime SystemClock::Now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    const time_t secs = ts.tv_sec;
    LocalTime t;
    // On failure the caller gets the default, 1970-01-01 00:00.
    if (localtime_r(&secs, &tm) == nullptr) {
        return t;
    }
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
    t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return t;
}

uint32_t SystemClock::TickMs() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);  // keeps the low 32 bits: the tick count wraps
}

int64_t Clock::UnixTime() const {
    const LocalTime t = Now();
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // Lets mktime decide whether daylight saving applies to that local time.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
}

// Reads the seconds directly, which avoids the local hour that occurs twice when daylight saving
// ends.
int64_t SystemClock::UnixTime() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec);
}

namespace {

SystemClock& TheSystemClock() {
    static SystemClock clock;
    return clock;
}

Clock* g_clock = nullptr;

}  // namespace

Clock& GetClock() { return g_clock != nullptr ? *g_clock : TheSystemClock(); }

Clock* SetClock(Clock* clock) {
    // Not null even when nothing was installed, so the result can be dereferenced or passed back
    // to SetClock.
    Clock* previous = g_clock != nullptr ? g_clock : &TheSystemClock();
    g_clock = clock;
    return previous;
}
