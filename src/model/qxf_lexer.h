// The token operations of the QXF reader over a byte stream: blanks, control words, lists, group texts and the
// skipping of unknown words. Failures are thrown as the program's plain uint32_t codes: 2 format error, 3 no
// stream, 4 read past the end, 5 malformed number. The import manager (model/qxf_reader.h) builds on this, and
// every element, template and stretchy-symbol reader uses these operations through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/myclassarray.h"
#include "foundation/myinputstream.h"
#include "foundation/mystring.h"

class qxf_lexer {
public:
    qxf_lexer() = default;
    virtual ~qxf_lexer() = default;
    qxf_lexer(const qxf_lexer&) = delete;
    qxf_lexer& operator=(const qxf_lexer&) = delete;

    // The stream being read (not owned); null outside a read.
    myinputstream* GetStream() const { return stream_; }
    // A stream over a memory block is read in place; its position follows every byte read. The block must stay
    // as it is while the stream is set.
    void SetStream(myinputstream* stream);

    // The next byte, consumed or not (throws 3 without a stream, 4 at the end).
    unsigned char GetByte() {
        if (block_ != nullptr) {
            const uint32_t at = block_->GetPosition();
            if (at < blockLength_) {
                block_->SetPosition(at + 1);
                return blockBytes_[at];
            }
        }
        return GetByteFromStream();
    }
    unsigned char PeekByte() {
        if (block_ != nullptr) {
            const uint32_t at = block_->GetPosition();
            if (at < blockLength_) {
                return blockBytes_[at];
            }
        }
        return PeekByteFromStream();
    }
    // True when bytes remain (false without a stream).
    bool HasMore() const {
        if (block_ != nullptr) {
            return block_->GetPosition() < blockLength_;
        }
        return stream_ != nullptr && stream_->Remaining() > 0;
    }

    // Skips space, tab, CR and LF and returns how many. At the very end of the text with no blank skipped the
    // end error (4) passes; after at least one blank the count is returned.
    uint32_t SkipBlanks() {
        // Mostly a token follows at once.
        if (block_ != nullptr) {
            const uint32_t at = block_->GetPosition();
            if (at < blockLength_) {
                const unsigned char c = blockBytes_[at];
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                    return 0;
                }
            }
        }
        return SkipBlankRun();
    }
    // Skips blanks and reads a backslash and the ASCII letters after it. The word is empty when the text ends
    // after blanks; any byte other than a backslash is error 2.
    void ReadControlWord(mystring& word);
    void ReadControlWord(std::string& word);
    // Skips blanks, requires `open` (else 2) and reads the items up to the unescaped `close`, which is consumed.
    // Items are split at unescaped commas and their escapes resolved; there is always at least one item.
    uint32_t ReadList(char open, char close, myclassarray<mystring>& items);
    uint32_t ReadList(char open, char close, std::vector<std::string>& items);
    // The same into views of the lexer's own storage, valid until the next list is read.
    uint32_t ReadList(char open, char close, std::vector<std::string_view>& items);
    // Validates a number item and returns it without blanks; throws 5 when malformed.
    static void ReadNumber(const mystring& item, mystring& out);
    // Empty or all blanks (NUL counts as blank).
    static bool IsBlank(const mystring& item);
    // Reads a group text: everything up to the matching `close` at brace depth 0, braces kept, escaped specials
    // without their backslash, the lead-byte rule applied. Without `open` after the blanks the message
    // "Invalid File Format!" is shown, nothing is consumed and the text is empty.
    void ReadGroup(char open, char close, mystring& text);
    // Requires `open` (else 2) and skips to the matching `close` at brace depth 0, honouring escapes.
    void SkipGroup(char open, char close);
    // Skips blanks, then an optional attribute block, parameter list and body, in that order.
    void SkipElement();

    // Nesting of bodies: every reader of a body enters before reading its children and leaves after. More than
    // qxf::kMaxNesting nested bodies is error 2, so hostile texts cannot exhaust the stack.
    void EnterBody();
    void LeaveBody() {
        if (depth_ > 0) {
            --depth_;
        }
    }
    uint32_t GetDepth() const { return depth_; }

    // Enters a body for the lifetime of the object.
    class BodyScope {
    public:
        explicit BodyScope(qxf_lexer* lexer) : lexer_(lexer) {
            if (lexer_ != nullptr) {
                lexer_->EnterBody();
            }
        }
        ~BodyScope() {
            if (lexer_ != nullptr) {
                lexer_->LeaveBody();
            }
        }
        BodyScope(const BodyScope&) = delete;
        BodyScope& operator=(const BodyScope&) = delete;

    private:
        qxf_lexer* lexer_;
    };

protected:
    // Called whenever a stream is set, for what a reader keeps for the length of one read.
    virtual void StreamChanged() {}

private:
    uint32_t SkipBlankRun();
    unsigned char GetByteFromStream();
    unsigned char PeekByteFromStream();
    // Reads a list's items into listBytes_, each item's end into listEnds_.
    void ReadListBytes(char open, char close);
    // The same for a stream over a memory block, from after the opening byte.
    void ReadListBytesInBlock(unsigned char closing);
    // Calls `f` with each item of the list last read.
    template <class F>
    void ForEachListItem(F&& f) const {
        uint32_t from = 0;
        for (const uint32_t end : listEnds_) {
            f(std::string_view(listBytes_.data() + from, end - from));
            from = end;
        }
    }

    myinputstream* stream_ = nullptr;
    // The stream when it reads a memory block, with its block and length.
    mybufferinputstream* block_ = nullptr;
    const unsigned char* blockBytes_ = nullptr;
    uint32_t blockLength_ = 0;
    uint32_t depth_ = 0;
    std::string listBytes_;
    std::vector<uint32_t> listEnds_;
};
