// The LaTeX reader's three operations: the math segment found, counted, read or its header comment taken.
#include "convert/import/latex/ml_latex.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

#include "convert/import/latex/ml_latex_text.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_vocab_unicode.h"

namespace {

constexpr const char* kFindMath = "CMlLatex::FindMath";
constexpr const char* kReadLatex = "CMlLatex::ReadLatex";
constexpr size_t kNone = std::string_view::npos;

// Walks the math segments of a text from its start, one after the other, each search going on where the last
// one ended. The next place of every opening text is kept until the walk passes it, and braces are counted once
// per closing candidate as the candidates move on, so that walking all segments of a text costs one pass.
// Comments are passed over as TeX passes them: within maths nothing in a comment closes a segment or counts as a
// brace, and in a whole document (one with "\documentclass" or "\begin{document}") nothing in a comment opens a
// segment or begins the body either. Around the maths of any other text (a page's prose, "5% of $x$") a "%" is
// the character it is, as the pages' own maths renderers read it.
class SegmentScanner {
public:
    explicit SegmentScanner(std::string_view text) : text_(text) {
        next_.fill(kUnsearched);
        // Most texts hold no comment: their line ends are not listed, and nothing is passed over.
        for (size_t at = text_.find('%'); at != kNone; at = text_.find('%', at + 1)) {
            if (!Escaped(at)) {
                percents_.push_back(at);
            }
        }
        if (!percents_.empty()) {
            for (size_t at = text_.find_first_of("\r\n"); at != kNone; at = text_.find_first_of("\r\n", at + 1)) {
                lineEnds_.push_back(at);
            }
        }
        // A whole document's maths is in its body: TeX sets nothing of its preamble, whose definitions may hold
        // maths of their own. Whether the text is a whole document matters for its comments alone.
        static constexpr std::string_view kBody = "\\begin{document}";
        const size_t body = Find(kBody, 0, 0);
        document_ = !percents_.empty() && (body != kNone || Find("\\documentclass", 0, 0) != kNone);
        if (body != kNone) {
            pos_ = body + kBody.size();
            walked_ = pos_;
        }
    }

    // The next segment: its bounds and its delimiter row; else the error code (10 no segment, 8 not closed).
    int32_t Next(size_t& begin, size_t& end, size_t& row) {
        size_t open = kNone;
        // The nearest opening, the first row of the table at the same place ("$$" before "$"). The single dollar,
        // the most common, is looked for first: another row is looked for up to the nearest opening found so far
        // alone, and searched again by the next call where it had none up to there.
        static constexpr std::array<size_t, 8> kOrder = {4, 0, 1, 5, 2, 3, 6, 7};
        static_assert(kOrder.size() == MlLatexDelimiters.size());
        for (const size_t r : kOrder) {
            size_t& at = next_[r];
            if (at == kUnsearched || (at != kNone && at < pos_)) {
                const size_t until = open == kNone ? kNone : open + 1;
                at = Find(MlLatexDelimiters[r].Open, pos_, OutsideMaths(), until);
                while (at != kNone && !Opens(at, MlLatexDelimiters[r].Open)) {
                    at = Find(MlLatexDelimiters[r].Open, at + 1, OutsideMaths(), until);
                }
                if (at == kNone && until != kNone) {
                    at = kUnsearched;
                }
            }
            if (at != kNone && at != kUnsearched && (open == kNone || at < open || (at == open && r < row))) {
                open = at;
                row = r;
            }
        }
        if (open == kNone) {
            return MlErrQxfNotFound;
        }
        const MlLatexDelimiter& delimiter = MlLatexDelimiters[row];
        const size_t start = open + delimiter.Open.size();
        size_t scanned = start;
        size_t opening = 0;
        size_t closing = 0;
        size_t from = open + 1;
        while (true) {
            const size_t candidate = Find(delimiter.Close, from, start);
            if (candidate == kNone) {
                return MlErrIllegalLatex;
            }
            from = candidate + 1;
            if (candidate < start || (delimiter.Close[0] == '$' && Escaped(candidate))) {
                continue;  // inside the opening text itself, or "\\$"
            }
            for (; scanned < candidate; ++scanned) {
                const char c = text_[scanned];
                if ((c == '{' || c == '}') && Counts(start, scanned) &&
                    (percents_.empty() || CommentEnd(scanned, start) == kNone)) {
                    ++(c == '{' ? opening : closing);
                }
            }
            if (opening == closing) {
                begin = start;
                end = candidate;
                pos_ = candidate + delimiter.Close.size();
                return MlErrNone;
            }
        }
    }

private:
    static constexpr size_t kUnsearched = kNone - 1;

    bool Escaped(size_t at) const { return MlLatexEscaped(text_, at); }

    // Where comments are comments outside maths: from the start of a whole document, nowhere in other texts.
    size_t OutsideMaths() const { return document_ ? 0 : kNone; }

    // The end of the comment the place is in (the line end after it, or the end of the text), a comment being
    // a "%" that no backslash escapes, at or after `from`, and the rest of its line; kNone when it is in none.
    size_t CommentEnd(size_t at, size_t from) const {
        if (from == kNone || percents_.empty()) {
            return kNone;
        }
        const auto lineEnd = std::lower_bound(lineEnds_.begin(), lineEnds_.end(), at);
        const size_t lineStart = lineEnd == lineEnds_.begin() ? 0 : *std::prev(lineEnd) + 1;
        const auto percent = std::lower_bound(percents_.begin(), percents_.end(), std::max(from, lineStart));
        if (percent == percents_.end() || *percent > at) {
            return kNone;
        }
        return lineEnd == lineEnds_.end() ? text_.size() : *lineEnd;
    }

    // The first place at or after `from` and before `before` (kNone: anywhere) where the text stands outside the comments that
    // begin at or after `commentsFrom` (kNone: none counts); kNone when none.
    size_t Find(std::string_view needle, size_t from, size_t commentsFrom, size_t before = kNone) const {
        const std::string_view text =
            before >= text_.size() ? text_ : text_.substr(0, std::min(text_.size(), before + needle.size() - 1));
        size_t at = text.find(needle, from);
        if (percents_.empty()) {
            return at;
        }
        for (size_t end = at == kNone ? kNone : CommentEnd(at, commentsFrom); end != kNone;
             end = at == kNone ? kNone : CommentEnd(at, commentsFrom)) {
            at = text.find(needle, end);
        }
        return at;
    }

    // Whether the opening text at `at` opens a segment: not "\\$", and no dollar, "\\(" or "\\[" inside the group of
    // a text command of maths ("\\text{for $a$}" is a formula with maths in its text, not text around a segment; TeX
    // sets no display in a box, so "\\mbox{\\[\\]a}" is no segment before "a" either), however deep the text
    // commands nest ("\\mbox{$\\mbox{b}$}": the second dollar is still in the outer box).
    bool Opens(size_t at, std::string_view open) const {
        if (open[0] != '$' && open != "\\(" && open != "\\[") {
            return true;
        }
        if (open[0] == '$' && Escaped(at)) {
            return false;
        }
        // The text commands before `at` whose groups are still open there, found walking forward (the openings
        // are asked for in order) over the backslashes up to `at` alone, each by the place its group closes; the
        // innermost last.
        if (at < walked_) {
            walked_ = 0;
            scanned_ = 0;
            enclosing_.clear();
        }
        size_t from = std::max(walked_, scanned_);
        for (size_t found = text_.find('\\', from); found != kNone && found < at; found = text_.find('\\', from)) {
            const size_t length = TextWordAt(found);
            from = found + 1;
            if (length == 0 || CommentEnd(found, OutsideMaths()) != kNone) {
                continue;
            }
            while (!enclosing_.empty() && enclosing_.back() < found) {
                enclosing_.pop_back();
            }
            enclosing_.push_back(MlLatexClosingBracket(text_, found + length, '{', '}'));
            walked_ = found + length;
            from = walked_;
        }
        scanned_ = std::max({scanned_, walked_, at});
        while (!enclosing_.empty() && enclosing_.back() < at) {
            enclosing_.pop_back();
        }
        return enclosing_.empty();
    }

    // The length of the text command of maths that stands at `at` (a backslash), 0 for none.
    size_t TextWordAt(size_t at) const {
        if (at + 1 >= text_.size()) {
            return 0;
        }
        const char first = text_[at + 1];
        if (first != 't' && first != 'm' && first != 'h' && first != 'f') {
            return 0;
        }
        const std::string_view rest = text_.substr(at);
        for (const std::string_view word : kTextWords) {
            if (word[1] == first && rest.starts_with(word)) {
                return word.size();
            }
        }
        return 0;
    }

    // A brace counts at the start of the segment, after anything but a backslash, and after two backslashes.
    bool Counts(size_t start, size_t at) const {
        if (at == start || text_[at - 1] != '\\') {
            return true;
        }
        return at - start >= 2 && text_[at - 2] == '\\';
    }

    std::string_view text_;
    std::vector<size_t> percents_;  // the places of the "%" that no backslash escapes, in text order
    std::vector<size_t> lineEnds_;  // the places of the carriage returns and line feeds, in text order
    bool document_ = false;
    size_t pos_ = 0;
    // The text commands of maths, in whose group a dollar is maths within the text. The font commands of prose
    // (\\textbf, \\emph ...) are not among them: a page's paragraphs hold their maths in them.
    static constexpr std::array<std::string_view, 8> kTextWords = {
        "\\text{", "\\mbox{", "\\tag{", "\\hbox{", "\\textrm{", "\\textnormal{", "\\textup{", "\\fbox{"};
    // Where the groups of the text commands found before `walked_` close, of those still open there; no text
    // command stands from `walked_` up to `scanned_`.
    mutable size_t walked_ = 0;
    mutable size_t scanned_ = 0;
    mutable std::vector<size_t> enclosing_;
    std::array<size_t, 8> next_{};
};

// True when the text ends in a control word (a backslash and letters, the backslash not itself escaped).
bool EndsInControlWord(const std::string& text) {
    size_t letters = text.size();
    while (letters > 0 && MlIsAsciiLetterByte(text[letters - 1])) {
        --letters;
    }
    if (letters == text.size() || letters == 0 || text[letters - 1] != '\\') {
        return false;
    }
    size_t slashes = 0;
    while (slashes < letters && text[letters - 1 - slashes] == '\\') {
        ++slashes;
    }
    return slashes % 2 == 1;
}

// The segment with its comments taken out and every line end dropped (lines are joined without a blank); a "%"
// that a backslash escapes stays ("\%"), one after a line break ("\\%") begins a comment. A control word before a
// comment or a line end still ends there, as in TeX ("\leq%...", then "y" on the next line, is \leq and y, not
// \leqy): a blank, which TeX skips after a control word, keeps it apart.
std::string StripComments(std::string_view segment) {
    std::string out;
    out.reserve(segment.size());
    const auto lineEnd = [](char c) { return c == '\r' || c == '\n'; };
    size_t i = 0;
    while (i < segment.size()) {
        const char c = segment[i];
        if (lineEnd(c)) {
            ++i;
            continue;
        }
        if (c == '%' && !MlLatexEscaped(segment, i)) {
            if (EndsInControlWord(out)) {
                out.push_back(' ');
            }
            while (i < segment.size() && !lineEnd(segment[i])) {
                ++i;
            }
            continue;
        }
        if (MlIsAsciiLetterByte(c) && i > 0 && lineEnd(segment[i - 1]) && EndsInControlWord(out)) {
            out.push_back(' ');
        }
        // The byte and the rest of its run up to a line end or a "%", copied at once.
        size_t stop = i + 1;
        while (stop < segment.size() && !lineEnd(segment[stop]) && segment[stop] != '%') {
            ++stop;
        }
        out.append(segment.substr(i, stop - i));
        i = stop;
    }
    return out;
}

// The text as inline maths. A text whose last line holds a comment gets a line end before the closing dollar,
// which the comment would take in otherwise (x+1 % c).
std::string Wrapped(std::string_view text) {
    const size_t lineStart = text.find_last_of("\r\n");
    const std::string_view lastLine = lineStart == kNone ? text : text.substr(lineStart + 1);
    bool comment = false;
    for (size_t at = lastLine.find('%'); at != kNone && !comment; at = lastLine.find('%', at + 1)) {
        comment = !MlLatexEscaped(lastLine, at);
    }
    std::string out;
    out.reserve(text.size() + 3);
    out += '$';
    out += text;
    if (comment) {
        out += '\n';
    }
    out += '$';
    return out;
}

// The value of a header line: from behind the prefix to the first CR LF after it, else the first CR, else the
// first LF; empty when the prefix or the line end is missing.
std::string HeaderValue(std::string_view segment, std::string_view prefix) {
    const size_t at = segment.find(prefix);
    if (at == kNone) {
        return std::string();
    }
    const size_t start = at + prefix.size();
    size_t end = segment.find("\r\n", start);
    if (end == kNone) {
        end = segment.find('\r', start);
    }
    if (end == kNone) {
        end = segment.find('\n', start);
    }
    return end == kNone ? std::string() : std::string(segment.substr(start, end - start));
}

}  // namespace

const std::array<MlLatexDelimiter, 8> MlLatexDelimiters = {{
    {"$$", "$$", 0},
    {"\\[", "\\]", 1},
    {"\\begin{displaymath}", "\\end{displaymath}", 1},
    {"\\begin{equation}", "\\end{equation}", 1},
    {"$", "$", 2},
    {"\\(", "\\)", 2},
    {"\\begin{math}", "\\end{math}", 2},
    {"<math>", "</math>", 3},
}};

std::string_view MlSkipByteOrderMark(std::string_view text) {
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
}

CMlLatex::CMlLatex(const MlConvertOptions& options) : CMlReaderFrame(options, "CMlLatex", MlErrIllegalLatex) {}

bool CMlLatex::FindMath(std::string_view text, std::string& segment, uint32_t& mode, int32_t n, bool stripComments,
                        bool testOnly) {
    if (n < 1) {
        MlReportError(MlErrQxfNotFound, kFindMath);
        return false;
    }
    SegmentScanner scanner(text);
    size_t begin = 0;
    size_t end = 0;
    size_t row = 0;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t code = scanner.Next(begin, end, row);
        if (code != MlErrNone) {
            MlReportError(code, kFindMath);
            return false;
        }
    }
    if (testOnly) {
        return true;
    }
    const std::string_view found = text.substr(begin, end - begin);
    segment = stripComments ? StripComments(found) : std::string(found);
    mode = MlLatexDelimiters[row].Mode;
    return true;
}

bool CMlLatex::CountMath(std::string_view text, uint16_t& count, bool fallBack) {
    uint16_t found = 0;
    SegmentScanner scanner(text);
    size_t begin = 0;
    size_t end = 0;
    size_t row = 0;
    int32_t code = MlErrNone;
    while (found < kMaxCount && (code = scanner.Next(begin, end, row)) == MlErrNone) {
        ++found;
    }
    if (code != MlErrNone) {
        MlReportError(code, kFindMath);
        if (fallBack && found == 0) {
            std::string segment;
            uint32_t mode = 0;
            if (FindMath(Wrapped(text), segment, mode, 1, true, true)) {
                found = 1;
                // The search for a second segment fails as the first search of the text did.
                MlReportError(code, kFindMath);
            }
        }
    }
    count = found;
    return true;
}

void CMlLatex::FindLayout(std::string_view text, std::vector<std::array<size_t, 4>>& places, bool& closed) {
    SegmentScanner scanner(text);
    size_t begin = 0;
    size_t end = 0;
    size_t row = 0;
    places.clear();
    int32_t code = MlErrNone;
    while (places.size() < kMaxCount && (code = scanner.Next(begin, end, row)) == MlErrNone) {
        const MlLatexDelimiter& delimiter = MlLatexDelimiters[row];
        places.push_back({begin - delimiter.Open.size(), begin, end, end + delimiter.Close.size()});
    }
    closed = code != MlErrIllegalLatex;
}

bool CMlLatex::ReadHeader(std::string_view text, std::string& translator, std::string& version, std::string& tex,
                          bool& handedBack, std::string& handedBackText) {
    translator.clear();
    version.clear();
    tex.clear();
    std::string segment;
    const int32_t n = Options.MathNumber;
    if (!FindMath(text, segment, mathMode_, n, false, false) &&
        !FindMath(Wrapped(text), segment, mathMode_, n, false, false)) {
        return false;
    }
    if (mathMode_ == 0) {
        handedBackText = "$$" + segment + "$$";
        handedBack = true;
        return true;
    }
    translator = HeaderValue(segment, "%Translator ");
    version = HeaderValue(segment, "%Quintalex ");
    tex = HeaderValue(segment, "%TeX ");
    handedBack = false;
    return true;
}

bool CMlLatex::ReadLatex(std::string_view text, bool& handedBack, std::string& handedBackText) {
    handedBack = false;
    if (!BeginRead(kReadLatex)) {
        return false;
    }
    std::string segment;
    const int32_t n = Options.MathNumber;
    if (!FindMath(text, segment, mathMode_, n, true, false)) {
        if (n != 1) {
            return false;
        }
        // A text with no whole formula in it is read as one formula; a dollar in it that no partner closes
        // ("\mbox{$\mbox{b}}$+c") would end the formula before the rest, which would be lost: an error instead.
        const std::string wrapped = Wrapped(text);
        std::string whole;
        uint32_t wholeMode = 0;
        if (!FindMath(wrapped, whole, wholeMode, 1, false, false)) {
            return false;
        }
        // The formula found is the whole text, up to the dollar the wrapping added (with the text's own first
        // and last dollars when they make the wrapping "$$": "$\\n...\\n$\\n"); a dollar of the text's own before
        // it ("x$", "\\\\$") would be one no partner closes.
        const std::string_view inside = std::string_view(wrapped).substr(1, wrapped.size() - 2);
        if (whole != inside && (inside.size() < 2 || whole != inside.substr(1, inside.size() - 2))) {
            MlReportError(MlErrIllegalLatex, kFindMath);
            return false;
        }
        if (!FindMath(wrapped, segment, mathMode_, 1, true, false)) {
            return false;
        }
    }
    if (mathMode_ == 0) {
        handedBackText = "$$" + segment + "$$";
        handedBack = true;
        return true;
    }
    const MlTreeStorageScope storage(TreeStorage());
    CMlAttribute style = DefaultStyles[kClassLetter];
    style.StyleFlags = 0;
    TopEquation->SetStyle(style);
    groupDepth_ = 0;
    // The export's forms of LaTeX's own signs for a sign only a package names read as that sign.
    MlReplacePlainSignForms(segment);
    if (!ReadElements(segment, style, TopEquation.get(), 2, false, 1)) {
        return false;
    }
    // Only phantoms act on it: their content becomes white.
    const int32_t white = Preference->GetColorIndex(0xFFFFFF, true, Options.Platform);
    TopEquation->SetColor(0xFFFFFF, white, 0);
    LeaveSizesToPlace();
    return true;
}
