/*
 * Turns the bytes of a stream into the tokens of a QXF text: control words, comma lists, group
 * texts and skipped groups. SetStream picks one of two paths: an open memory block is scanned
 * directly through its byte pointer, while another stream is read byte by byte through its own
 * calls. On both paths the stream's position is the one record of progress. Lists are gathered in
 * one shared buffer with a table of end offsets, which the next list overwrites.
 */
#include "model/qxf_lexer.h"

#include "foundation/helpers.h"
#include "foundation/myinputstream.h"
#include "foundation/myvm.h"
#include "model/qxf_tokens.h"

void qxf_lexer::SetStream(myinputstream* stream) {
    stream_ = stream;
    depth_ = 0;
    // A block stream that is not open falls back to the plain path, so a non-null block_ means
    // that blockBytes_ and blockLength_ were taken from it. They are fetched once here.
    block_ = dynamic_cast<mybufferinputstream*>(stream);
    if (block_ != nullptr && block_->IsOpen()) {
        blockBytes_ = block_->GetBlock();
        blockLength_ = block_->GetLength();
    } else {
        block_ = nullptr;
        blockBytes_ = nullptr;
        blockLength_ = 0;
    }
    StreamChanged();
}

unsigned char qxf_lexer::GetByteFromStream() {
    if (stream_ == nullptr) {
        throw kQxErrStreamNotOpen;
    }
    return static_cast<unsigned char>(stream_->GetByte());
}

unsigned char qxf_lexer::PeekByteFromStream() {
    if (stream_ == nullptr) {
        throw kQxErrStreamNotOpen;
    }
    return static_cast<unsigned char>(stream_->PeekByte());
}

// On a block the scan runs ahead with a local offset and stores the position once, before the end
// check can throw. For a text of two spaces the first call returns 2 and the second throws.
uint32_t qxf_lexer::SkipBlankRun() {
    if (stream_ == nullptr) {
        throw kQxErrStreamNotOpen;
    }
    if (block_ != nullptr) {
        const uint32_t from = block_->GetPosition();
        uint32_t at = from;
        while (at < blockLength_ && qxf::IsBlankByte(blockBytes_[at])) {
            ++at;
        }
        block_->SetPosition(at);
        if (at == from && at >= blockLength_) {
            throw kQxErrReadPastEnd;  // at the very end with no blank skipped
        }
        return at - from;
    }
    uint32_t count = 0;
    for (;;) {
        // The end is tested only after a first blank, so that with nothing skipped PeekByte raises
        // the end error itself, as the block path does.
        if (count > 0 && stream_->Remaining() == 0) {
            return count;
        }
        const unsigned char c = static_cast<unsigned char>(stream_->PeekByte());
        if (!qxf::IsBlankByte(c)) {
            return count;
        }
        stream_->GetByte();
        ++count;
    }
}

// From "  \st(1" the word becomes "\st" and the position stops at the bracket. A backslash with no
// letter after it gives just "\".
void qxf_lexer::ReadControlWord(std::string& word) {
    word.clear();
    const uint32_t blanks = SkipBlanks();
    if (blanks > 0 && !HasMore()) {
        return;
    }
    if (GetByte() != '\\') {
        throw kQxErrFormat;
    }
    if (block_ != nullptr) {
        // GetByte has already moved past the backslash, so one is taken off to keep it in the
        // word.
        const uint32_t from = block_->GetPosition() - 1;
        uint32_t at = from + 1;
        while (at < blockLength_ && qxf::IsAsciiLetter(blockBytes_[at])) {
            ++at;
        }
        block_->SetPosition(at);
        word.assign(reinterpret_cast<const char*>(blockBytes_) + from, at - from);
        return;
    }
    word.push_back('\\');
    while (HasMore() && qxf::IsAsciiLetter(PeekByte())) {
        word.push_back(static_cast<char>(GetByte()));
    }
}

void qxf_lexer::ReadControlWord(mystring& word) {
    std::string text;
    ReadControlWord(text);
    word.Assign(text.data(), text.size());
}

// Items are stored end to end, with a comma recording only where the current one stops: "(ab,c)"
// leaves the bytes "abc" and the ends 2 and 3. The last end is added after the closing byte, so
// "()" still yields one empty item.
void qxf_lexer::ReadListBytes(char open, char close) {
    listBytes_.clear();
    listEnds_.clear();
    SkipBlanks();
    if (GetByte() != static_cast<unsigned char>(open)) {
        throw kQxErrFormat;
    }
    const auto closing = static_cast<unsigned char>(close);
    if (block_ != nullptr) {
        ReadListBytesInBlock(closing);
        return;
    }
    for (;;) {
        const unsigned char c = GetByte();
        if (c == closing) {
            break;
        }
        if (c == ',') {
            listEnds_.push_back(static_cast<uint32_t>(listBytes_.size()));
            continue;
        }
        if (c == '\\') {
            // A backslash before an ordinary byte is data: it is stored, and the byte after it is
            // examined afresh on the next turn.
            const unsigned char n = PeekByte();
            if (qxf::IsSpecial(n)) {
                GetByte();
                listBytes_.push_back(static_cast<char>(n));
                continue;
            }
        }
        listBytes_.push_back(static_cast<char>(c));
    }
    listEnds_.push_back(static_cast<uint32_t>(listBytes_.size()));
}

void qxf_lexer::ReadListBytesInBlock(unsigned char closing) {
    // The bytes between commas, escapes and the closing byte are taken a run at a time.
    const unsigned char* const bytes = blockBytes_;
    uint32_t at = block_->GetPosition();
    // The bytes from run up to at are plain and not yet copied. A comma, backslash or closing byte
    // flushes them first, and run then restarts behind whatever was consumed.
    uint32_t run = at;
    auto takeRun = [&] { listBytes_.append(reinterpret_cast<const char*>(bytes) + run, at - run); };
    for (;;) {
        if (at >= blockLength_) {
            takeRun();
            block_->SetPosition(at);
            throw kQxErrReadPastEnd;
        }
        const unsigned char c = bytes[at];
        if (c != closing && c != ',' && c != '\\') {
            ++at;
            continue;
        }
        takeRun();
        ++at;
        if (c == closing) {
            break;
        }
        if (c == ',') {
            listEnds_.push_back(static_cast<uint32_t>(listBytes_.size()));
        } else if (at >= blockLength_) {
            block_->SetPosition(at);
            throw kQxErrReadPastEnd;  // a backslash with nothing after it
        } else if (qxf::IsSpecial(bytes[at])) {
            listBytes_.push_back(static_cast<char>(bytes[at]));
            ++at;
        } else {
            listBytes_.push_back('\\');
        }
        run = at;
    }
    block_->SetPosition(at);
    listEnds_.push_back(static_cast<uint32_t>(listBytes_.size()));
}

uint32_t qxf_lexer::ReadList(char open, char close, std::vector<std::string_view>& items) {
    items.clear();
    ReadListBytes(open, close);
    // The views point into listBytes_, so they are made only after the whole list is read and the
    // buffer no longer grows.
    ForEachListItem([&items](std::string_view item) { items.push_back(item); });
    return static_cast<uint32_t>(items.size());
}

uint32_t qxf_lexer::ReadList(char open, char close, std::vector<std::string>& items) {
    items.clear();
    ReadListBytes(open, close);
    ForEachListItem([&items](std::string_view item) { items.emplace_back(item); });
    return static_cast<uint32_t>(items.size());
}

uint32_t qxf_lexer::ReadList(char open, char close, myclassarray<mystring>& items) {
    // The list is read before the array is emptied, so a text that fails here leaves the old items
    // in place.
    ReadListBytes(open, close);
    items.RemoveAll();
    ForEachListItem([&items](std::string_view text) {
        mystring* item = new mystring();
        try {
            item->Assign(text.data(), text.size());
            items.Append(item);
        } catch (...) {
            delete item;
            throw;
        }
    });
    return static_cast<uint32_t>(listEnds_.size());
}

void qxf_lexer::ReadNumber(const mystring& item, mystring& out) {
    const std::string text = qxf::ValidateNumber(std::string_view(item.c_str(), item.GetLength()));
    out.Assign(text.data(), text.size());
}

bool qxf_lexer::IsBlank(const mystring& item) {
    return qxf::IsBlankItem(std::string_view(item.c_str(), item.GetLength()));
}

void qxf_lexer::ReadGroup(char open, char close, mystring& text) {
    // The text is emptied first and assigned only when the group is complete, so a read that runs
    // off the end leaves it empty. Braces hide the closing byte: "(a{)}b)" gives "a{)}b", as the
    // first closing bracket is met at depth 1.
    text.Empty();
    SkipBlanks();
    if (PeekByte() != static_cast<unsigned char>(open)) {
        ShowMessageF("%s", "Invalid File Format!");
        return;
    }
    GetByte();
    std::string out;
    int32_t depth = 0;
    // Applies a byte's meaning as escape or brace; returns true when the group ends.
    for (;;) {
        unsigned char c = GetByte();
        if (c == static_cast<unsigned char>(close) && depth == 0) {
            break;
        }
        bool actsAsSyntax = true;
        if (qxf::IsLeadByte(c)) {
            const unsigned char n = PeekByte();
            if (n != '\\' && n != '{' && n != '}') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            // The byte after a lead byte is a character of its own; it still counts as an escape or a brace
            // unless a lead byte, the closing bracket or NUL follows it.
            out.push_back(static_cast<char>(c));
            c = GetByte();
            out.push_back(static_cast<char>(c));
            // HasMore comes first because PeekByte would throw at the end; 0 stands for no byte
            // and makes c plain text.
            const unsigned char after = HasMore() ? PeekByte() : 0;
            actsAsSyntax = !(qxf::IsLeadByte(after) || after == static_cast<unsigned char>(close) || after == 0);
            if (!actsAsSyntax) {
                continue;
            }
            if (c == '{') {
                ++depth;
            } else if (c == '}') {
                if (depth > 0) {
                    --depth;
                }
            } else if (qxf::IsSpecial(after)) {
                // The backslash escapes the special byte after it.
                out.push_back(static_cast<char>(GetByte()));
            }
            continue;
        }
        if (c == '\\') {
            const unsigned char n = PeekByte();
            if (qxf::IsSpecial(n)) {
                out.push_back(static_cast<char>(GetByte()));
                continue;
            }
            out.push_back('\\');
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth > 0) {
                --depth;
            }
        }
        out.push_back(static_cast<char>(c));
    }
    text.Assign(out.data(), out.size());
}

// Only braces nest. In "{a{b}c}" the inner pair raises the depth to 1 and back to 0, so the last
// brace ends the group, whereas "(a(b)c)" ends at its first closing bracket unless that is escaped
// or inside braces.
void qxf_lexer::SkipGroup(char open, char close) {
    SkipBlanks();
    if (GetByte() != static_cast<unsigned char>(open)) {
        throw kQxErrFormat;
    }
    // Brace depth below the group's own bracket; a body's closing brace is its close.
    int64_t depth = 0;
    const bool braces = open == '{';
    for (;;) {
        const unsigned char c = GetByte();
        if (c == '\\') {
            if (qxf::IsSpecial(PeekByte())) {
                GetByte();
            }
            continue;
        }
        if (c == static_cast<unsigned char>(close) && depth == 0) {
            return;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth > 0) {
                --depth;
            } else if (!braces) {
                // A stray closing brace inside a list or block is kept as a byte.
            }
        }
    }
}

void qxf_lexer::SkipElement() {
    SkipBlanks();
    if (!HasMore()) {
        return;
    }
    if (PeekByte() == '[') {
        SkipGroup('[', ']');
        // The text may end after blanks, and PeekByte would then throw, so the skip stops here;
        // with no blank before the end SkipBlanks itself throws.
        if (SkipBlanks() > 0 && !HasMore()) {
            return;
        }
    }
    if (PeekByte() == '(') {
        SkipGroup('(', ')');
        if (SkipBlanks() > 0 && !HasMore()) {
            return;
        }
    }
    if (PeekByte() == '{') {
        SkipGroup('{', '}');
    }
}

void qxf_lexer::EnterBody() {
    // The test precedes the increment, so a refused entry leaves depth_ unchanged. That matters to
    // BodyScope, whose destructor does not run when its constructor throws and so would not undo
    // the count.
    if (depth_ >= qxf::kMaxNesting) {
        throw kQxErrFormat;
    }
    ++depth_;
}
