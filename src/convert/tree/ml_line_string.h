// A text built line by line with one line end, and the default text font of the user's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class CMlLineString {
public:
    explicit CMlLineString(std::string lineEnd) : lineEnd_(std::move(lineEnd)) {}
    virtual ~CMlLineString() = default;

    void AddLine(std::string_view line) {
        content_ += line;
        content_ += lineEnd_;
    }
    // name + "(" + value + ")" as one line.
    void AddLine2(const std::string& name, const std::string& value) {
        content_ += name;
        content_ += '(';
        content_ += value;
        content_ += ')';
        content_ += lineEnd_;
    }
    std::string GetText() const { return content_; }
    // The text, handed over: the lines are empty afterwards.
    std::string TakeText() { return std::move(content_); }
    // Room for `bytes` more of text, so that a long line is copied in once.
    void Reserve(size_t bytes) { content_.reserve(content_.size() + bytes); }

private:
    std::string lineEnd_;
    std::string content_;
};

// Font of the exact locale names "Japanese_Japan.932" and "Korean_Korea.949"; the empty text for any other name.
std::string MlGetWindowsFontForLocale(const std::string& localeName);
std::string MlGetMacFontForLocale(const std::string& localeName);

// The user's character-type locale (LC_ALL, else LC_CTYPE, else LANG) in the names the font tables use: a
// Japanese locale ("ja...") is "Japanese_Japan.932", a Korean one ("ko...") "Korean_Korea.949"; any other value
// is returned as it stands ("C" when none is set). The process locale is never changed.
std::string MlGetUserLocaleName();

// The readers' default text font for the user's locale: the Mac table for platform 1, else the Windows table.
std::string MlGetLocaleTextFont(uint16_t platform);
