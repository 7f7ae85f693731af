/*
 * Connects a handwriting back-end to the active document. MathInputControl asks the factory for a
 * back-end once, in its constructor, so a factory installed later affects only controls made
 * afterwards. The first Show advises an event handler, through which the back-end delivers its
 * result to OnInsert. The handler holds a plain pointer to the back-end, so it must not outlive
 * it.
 */
#include "app/math_input.h"

#include "app/app_modes.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "platform/codepage.h"
#include "platform/messages.h"

namespace {

MathInputBackendFactory& Factory() {
    static MathInputBackendFactory factory;
    return factory;
}

// UTF-16 to code page 1252 bytes, "?" for what the code page lacks (and for a broken surrogate).
std::string ToCp1252(const std::u16string& text) {
    std::string utf8;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A surrogate pair joins into one code point: D835 DC00 gives 10000 + (35 << 10) + 0 =
            // 1D400 in hexadecimal. The extra step of i skips the second half.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = '?';
        }
        AppendUtf8(utf8, code);
    }
    return Utf8ToCp1252Text(utf8);
}

}  // namespace

MathInputBackendFactory SetMathInputBackendFactory(MathInputBackendFactory factory) {
    MathInputBackendFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

bool CQXMathInputControlEventHandler::OnInsert(const std::u16string& result) {
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr || doc->Engine() == nullptr || control_ == nullptr) {
        return false;
    }
    control_->Hide();
    // The command reads UTF-8; the text keeps only what code page 1252 holds.
    const std::string utf8 = Cp1252TextToUtf8(ToCp1252(result));
    ceqn_editor* engine = doc->Engine();
    mystring mathml;
    mathml.Assign(utf8.data(), utf8.size());
    // Only a successful insertion touches the document's modified flag; the scroll, the refresh
    // and the panel's return happen either way.
    if (engine->InsertMathML(mathml)) {
        doc->SetModifiedFlag(engine->modified != 0);
    }
    engine->ScrollCaretIntoView();
    doc->OnRefresh();
    return control_->Show();
}

bool CQXMathInputControlEventHandler::OnClose() { return control_ != nullptr && control_->Hide(); }

MathInputControl::MathInputControl() {
    if (Factory()) {
        control_ = Factory()();
    }
}

MathInputControl::~MathInputControl() {
    // A handler exists only after a successful Advise, so Unadvise is called only for a real
    // connection, and before the handler it refers to is destroyed.
    if (handler_ && control_) {
        if (control_->IsVisible()) {
            control_->Hide();
        }
        control_->Unadvise();
    }
    handler_.reset();
    control_.reset();
}

void MathInputControl::Show() {
    if (!control_) {
        return;
    }
    if (!handler_) {
        auto handler = std::make_unique<CQXMathInputControlEventHandler>(control_.get());
        // The handler is kept only once accepted. After a refusal it is dropped, and the next Show
        // tries again.
        if (!control_->Advise(handler.get())) {
            Messages().Show(kMathInputUnavailable);
            return;
        }
        handler_ = std::move(handler);
    }
    control_->Show();
}

void MathInputControl::Hide() {
    if (handler_ && control_) {
        control_->Hide();
    }
}

bool MathInputControl::IsVisible() const { return control_ != nullptr && control_->IsVisible(); }
