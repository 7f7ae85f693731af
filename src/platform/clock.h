// The clock of the program: local wall time for date stamps, a millisecond tick count for timers and the caret
// blink period. Tests install a fixed clock.
#pragma once

#include <cstdint>

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // The current local time.
    virtual LocalTime Now() const = 0;
    // Milliseconds since an arbitrary start, wrapping at 2^32 (compare with unsigned differences).
    virtual uint32_t TickMs() const = 0;
    // The caret blink half-period in milliseconds.
    virtual uint32_t CaretBlinkMs() const = 0;
    // Seconds since 1970-01-01 00:00 UTC; by default the local time of Now() read in the C library's time zone.
    virtual int64_t UnixTime() const;
};

// Default caret blink half-period of the desktop.
constexpr uint32_t kDefaultCaretBlinkMs = 530;

// The system's clock: local time from the C library's time zone, ticks from the monotonic clock.
class SystemClock final : public Clock {
public:
    LocalTime Now() const override;
    uint32_t TickMs() const override;
    uint32_t CaretBlinkMs() const override { return kDefaultCaretBlinkMs; }
    int64_t UnixTime() const override;
};

// A clock that only moves when told to.
class FixedClock final : public Clock {
public:
    FixedClock() = default;
    explicit FixedClock(const LocalTime& time, uint32_t tick = 0) : time_(time), tick_(tick) {}

    LocalTime Now() const override { return time_; }
    uint32_t TickMs() const override { return tick_; }
    uint32_t CaretBlinkMs() const override { return blinkMs_; }

    void SetTime(const LocalTime& time) { time_ = time; }
    void SetTick(uint32_t tick) { tick_ = tick; }
    void Advance(uint32_t ms) { tick_ += ms; }  // wraps like the real tick count
    void SetCaretBlinkMs(uint32_t ms) { blinkMs_ = ms; }

private:
    LocalTime time_;
    uint32_t tick_ = 0;
    uint32_t blinkMs_ = kDefaultCaretBlinkMs;
};

// The clock in use (the system clock unless one was installed).
Clock& GetClock();
// Installs a clock (not owned; it must outlive its use) and returns the previous one; null restores the system
// clock.
Clock* SetClock(Clock* clock);

// Installs a clock for the lifetime of the object.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : previous_(SetClock(&clock)) {}
    ~ScopedClock() { SetClock(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};
