// The message sink: message boxes, questions, beeps and a diagnostic log. The application installs a window-based
// sink; until then messages go to the console. Tests install a scripted sink that records everything and answers
// questions from a queue.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Beep kinds, with the values the system's beep call takes.
constexpr uint32_t kBeepSimple = 0xFFFFFFFFu;
constexpr uint32_t kBeepDefault = 0;
constexpr uint32_t kBeepNothingToInsert = 1;  // a refused insertion
constexpr uint32_t kBeepStop = 16;            // hand icon: a nudge beyond its limit, an unplaceable accent
constexpr uint32_t kBeepQuestion = 32;
constexpr uint32_t kBeepExclamation = 48;
constexpr uint32_t kBeepAsterisk = 64;

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
// The icon of a message box that names its own caption.
enum class MessageIcon { None, Information, Warning, Question, Error };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows a text (bytes in code page 1252) with the given buttons and returns the button chosen:
    // kMessageOk, kMessageCancel, kMessageYes or kMessageNo (foundation/helpers.h).
    virtual int Ask(std::string_view text, MessageButtons buttons) = 0;
    // The same with the box's own caption and icon and no owner window. Sinks that show no caption ask as
    // above.
    virtual int AskCaptioned(std::string_view text, MessageButtons buttons, std::string_view caption,
                             MessageIcon icon) {
        (void)caption;
        (void)icon;
        return Ask(text, buttons);
    }
    virtual void Beep(uint32_t kind) = 0;
    // A diagnostic line that is not shown as a message box.
    virtual void Log(std::string_view text) = 0;

    // The same for a text in UTF-8, which may hold characters code page 1252 lacks (the converters' notices).
    // Sinks that take only code page 1252 get it converted, a character the page lacks as '?'.
    virtual int AskUnicode(std::string_view utf8, MessageButtons buttons);

    int Show(std::string_view text) { return Ask(text, MessageButtons::Ok); }
    int ShowUnicode(std::string_view utf8) { return AskUnicode(utf8, MessageButtons::Ok); }
    bool AskYesNo(std::string_view text);
};

// Writes messages to standard error (converted to UTF-8). Questions are read from standard input when it is a
// terminal; otherwise they get the safe answer (No, Cancel).
class ConsoleMessageSink final : public MessageSink {
public:
    int Ask(std::string_view text, MessageButtons buttons) override;
    int AskUnicode(std::string_view utf8, MessageButtons buttons) override;
    void Beep(uint32_t kind) override;
    void Log(std::string_view text) override;

private:
    int AskOnConsole(const std::string& shown, MessageButtons buttons);
};

// Records every message, beep and log line; answers questions from a queue, then with a fixed answer.
class ScriptedMessageSink final : public MessageSink {
public:
    struct Message {
        std::string text;
        MessageButtons buttons;
        int answer;
        std::string caption;  // empty for a box with the program's caption
        MessageIcon icon;
        bool unicode = false;  // `text` is UTF-8 (AskUnicode), else code page 1252
    };

    int Ask(std::string_view text, MessageButtons buttons) override;
    // Records the text as given, in UTF-8.
    int AskUnicode(std::string_view utf8, MessageButtons buttons) override;
    int AskCaptioned(std::string_view text, MessageButtons buttons, std::string_view caption,
                     MessageIcon icon) override;
    void Beep(uint32_t kind) override { beeps.push_back(kind); }
    void Log(std::string_view text) override { log.emplace_back(text); }

    // Queues the answer for the next question (Ok is always answered kMessageOk).
    void QueueAnswer(int answer) { answers_.push_back(answer); }
    // The answer once the queue is empty (kMessageNo unless changed).
    void SetDefaultAnswer(int answer) { defaultAnswer_ = answer; }
    void Clear();

    std::vector<Message> messages;
    std::vector<uint32_t> beeps;
    std::vector<std::string> log;

private:
    std::deque<int> answers_;
    int defaultAnswer_ = 7;
};

// The sink in use (a console sink unless one was installed).
MessageSink& Messages();
// Installs a sink (not owned; it must outlive its use) and returns the previous one; null restores the console
// sink.
MessageSink* SetMessageSink(MessageSink* sink);

// Installs a sink for the lifetime of the object.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink& sink) : previous_(SetMessageSink(&sink)) {}
    ~ScopedMessageSink() { SetMessageSink(previous_); }
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink* previous_;
};

// The system's text for an error number in a box captioned "Error" with the information icon and no owner:
// nothing for 0, "Error message 0x%lx not found" for a number the system has no text for.
void ShowLastErrorBox(int error);
