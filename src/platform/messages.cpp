/*
 * Sends messages, questions and beeps to the installed sink, or to a console sink created on first
 * use. The console sink makes a text fit for the terminal, prints it on standard error and reads
 * the answer from standard input. The scripted sink takes answers from its queue and records each
 * exchange. Plain Ask expects code page 1252, so the base class converts UTF-8 first, while both
 * sinks here override that step and keep the characters.
 */
#include "platform/messages.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "foundation/helpers.h"
#include "platform/codepage.h"

bool MessageSink::AskYesNo(std::string_view text) { return Ask(text, MessageButtons::YesNo) == kMessageYes; }

int MessageSink::AskUnicode(std::string_view utf8, MessageButtons buttons) {
    return Ask(Utf8ToCp1252Text(utf8), buttons);
}

namespace {

// Text for the terminal, with control characters other than tab and line breaks shown as '?', so that text taken
// from a file cannot drive it: code page 1252 bytes converted to UTF-8, or UTF-8 kept as it is.
std::string ConsoleText(std::string_view text, bool utf8 = false) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // A bare carriage return would move the cursor back over the line, so "a\rb" is shown on
        // two lines.
        if (byte == '\r') {
            out += '\n';
            ++at;
        } else if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) {
            out += '?';
            ++at;
        } else if (utf8) {
            // NextUtf8 advances `at` itself, so this branch has no increment.
            AppendUtf8(out, NextUtf8(text, at));
        } else {
            const uint32_t code = Cp1252ToUnicode(byte);
            // Zero means the byte has no character; byte 0 itself was already turned into '?'
            // above.
            AppendUtf8(out, code != 0 ? code : 0xFFFD);
            ++at;
        }
    }
    return out;
}

// Cancel where the box offers it, otherwise No; Ok only where there is nothing to choose.
int SafeAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return kMessageOk;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
            return kMessageCancel;
        case MessageButtons::YesNo:
            return kMessageNo;
    }
    return kMessageOk;
}

}  // namespace

int ConsoleMessageSink::Ask(std::string_view text, MessageButtons buttons) {
    return AskOnConsole(ConsoleText(text), buttons);
}

int ConsoleMessageSink::AskUnicode(std::string_view utf8, MessageButtons buttons) {
    return AskOnConsole(ConsoleText(utf8, true), buttons);
}

int ConsoleMessageSink::AskOnConsole(const std::string& shown, MessageButtons buttons) {
    std::fprintf(stderr, "%s\n", shown.c_str());
    if (buttons == MessageButtons::Ok) {
        return kMessageOk;
    }
    // Input from a pipe or file is left unread rather than taken as an answer.
    if (isatty(STDIN_FILENO) == 0) {
        return SafeAnswer(buttons);
    }
    // OkCancel gives false and true here, so the prompt reads "[o]k / [c]ancel".
    const bool yesNo = buttons != MessageButtons::OkCancel;
    const bool cancel = buttons != MessageButtons::YesNo;
    std::fprintf(stderr, "%s%s ", yesNo ? "[y]es / [n]o" : "[o]k", cancel ? " / [c]ancel" : "");
    std::string line;
    if (!std::getline(std::cin, line) || line.empty()) {
        return SafeAnswer(buttons);
    }
    // Only the first character counts. A letter the box does not offer, such as 'y' for OkCancel,
    // gets the safe answer, and so does 'c'.
    switch (line[0]) {
        case 'y':
        case 'Y':
            return yesNo ? kMessageYes : SafeAnswer(buttons);
        case 'n':
        case 'N':
            return yesNo ? kMessageNo : SafeAnswer(buttons);
        case 'o':
        case 'O':
            return yesNo ? SafeAnswer(buttons) : kMessageOk;
        default:
            return SafeAnswer(buttons);
    }
}

void ConsoleMessageSink::Beep(uint32_t kind) {
    if (isatty(STDERR_FILENO) != 0) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

void ConsoleMessageSink::Log(std::string_view text) { std::fprintf(stderr, "%s\n", ConsoleText(text).c_str()); }

int ScriptedMessageSink::Ask(std::string_view text, MessageButtons buttons) {
    int answer = kMessageOk;
    // An Ok box leaves the queue alone, so an answer queued for a question survives notices shown
    // before it.
    if (buttons != MessageButtons::Ok) {
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        } else {
            answer = defaultAnswer_;
        }
    }
    messages.push_back(Message{std::string(text), buttons, answer, std::string(), MessageIcon::None});
    return answer;
}

int ScriptedMessageSink::AskUnicode(std::string_view utf8, MessageButtons buttons) {
    const int answer = Ask(utf8, buttons);
    // Ask has just appended this record, so it is the last one.
    messages.back().unicode = true;
    return answer;
}

int ScriptedMessageSink::AskCaptioned(std::string_view text, MessageButtons buttons, std::string_view caption,
                                      MessageIcon icon) {
    const int answer = Ask(text, buttons);
    messages.back().caption = std::string(caption);
    messages.back().icon = icon;
    return answer;
}

// The default answer stays as it was set.
void ScriptedMessageSink::Clear() {
    messages.clear();
    beeps.clear();
    log.clear();
    answers_.clear();
}

namespace {

ConsoleMessageSink& TheConsoleSink() {
    static ConsoleMessageSink sink;
    return sink;
}

MessageSink* g_sink = nullptr;

}  // namespace

MessageSink& Messages() { return g_sink != nullptr ? *g_sink : TheConsoleSink(); }

MessageSink* SetMessageSink(MessageSink* sink) {
    // Never null: with nothing installed the caller gets the console sink, and passing that back
    // has the same effect as null.
    MessageSink* previous = g_sink != nullptr ? g_sink : &TheConsoleSink();
    g_sink = sink;
    return previous;
}

void ShowLastErrorBox(int error) {
    if (error == 0) {
        return;
    }
    char buffer[256] = {};
    // The GNU form returns the text and may leave `buffer` untouched, so only the returned pointer
    // is used.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    // The system's text is UTF-8 in the user's language; the box takes code page 1252.
    std::string message = text != nullptr ? Utf8ToCp1252Text(text) : std::string();
    if (message.empty() || message.rfind("Unknown error", 0) == 0) {
        char unknown[64];
        // Going through unsigned int keeps a negative number to 32 bits: -1 prints as 0xffffffff.
        std::snprintf(unknown, sizeof unknown, "Error message 0x%lx not found",
                      static_cast<unsigned long>(static_cast<unsigned int>(error)));
        message = unknown;
    }
    Messages().AskCaptioned(message, MessageButtons::Ok, "Error", MessageIcon::Information);
}
