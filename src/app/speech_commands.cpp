// Speak: the speech text of the selection or of the whole equation, spoken by the process voice or opened as a
// text-to-speech page in the browser.
#include <QString>

#include <cstdint>
#include <string>

#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/text_exports.h"
#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "editing/caction_copy.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/qxf_writer.h"
#include "platform/import_export_options.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/speech/voice.h"

namespace {

// Shown when no voice can be opened and OpenVoice gave no reason of its own, and also when an open
// voice refuses the text.
constexpr const char* kNoVoice =
    "Built-in TTS Engine is not available on this computer.\n\nPlease install a TTS engine and try again.\nOr, you "
    "may use an internet based TTS service from\n  File -> Import/Export Options dialog: Speech tab.";
// The %s is replaced by hand in OnSpeak, not by a formatting call, so the text must keep exactly
// this marker.
constexpr const char* kBadSpeechLink = "The text-to-speech address is not a web address:\n\n   %s   \n";
constexpr const char* kNoSpeechPage =
    "No text-to-speech web page is set. Enter the address of one under \"Use this link to speak the Math Speech "
    "Text\" on the Speech page of File > Import/Export Options.";

// Spelled out as ASCII ranges so that the result does not depend on the locale, as isalnum would.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// UTF-8 bytes as a query value: every byte but the unreserved characters as %XX.
std::string PercentEncode(const std::string& utf8) {
    // A space becomes %20, and an é, the two bytes C3 A9, becomes %C3%A9.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        // Where char is signed, a byte above 7F would be negative and c >> 4 would index before
        // kHex; the cast keeps both indices within 0 to 15.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

// Only the speech is encoded. The link is used as it stands, so it must already end where the
// query value belongs. An empty result means that the link was refused.
QString CQuintalexDoc::SpeechPageAddress(const std::string& link, const std::string& speech) {
    if (!IsAcceptableSpeechLink(link)) {
        return QString();
    }
    // The speech text is UTF-8; a byte that is not is taken as code page 1252.
    return QString::fromStdString(link + PercentEncode(MlValidUtf8(speech)));
}

// The voice is opened on first use. A true result from OpenVoice is taken to mean that g_pSpVoice
// is now set, since it is used below without another check.
void CQuintalexDoc::SpeakText(const std::string& text) {
    std::string why;
    CQuintalexApp* app = CQuintalexApp::Instance();
    if (g_pSpVoice == nullptr && (app == nullptr || !app->OpenVoice(why))) {
        Messages().Show(why.empty() ? kNoVoice : why.c_str());
        return;
    }
    // Speech still running is dropped first, so a second Speak replaces the first instead of
    // waiting behind it.
    g_pSpVoice->StopAndPurge();
    if (!g_pSpVoice->SpeakAsync(text)) {
        Messages().Show(kNoVoice);
    }
}

void CQuintalexDoc::AddSpeechCommands() { OnCommand(33000, [this] { OnSpeak(); }); }

void CQuintalexDoc::OnSpeak() {
    ceqn_editor* e = engine_.get();
    // A selection that lies directly in a template or character element is not spoken, and the
    // command ends silently.
    if (e->hasSelection != 0 && e->caretElement != nullptr && e->caretElement->parent != nullptr &&
        (e->caretElement->parent->kind == ceq::kTemplate || e->caretElement->parent->kind == ceq::kChar)) {
        return;
    }
    mystring written;
    if (e->hasSelection != 0) {
        if (!WriteSelectionText(e, written)) {
            return;
        }
    } else {
        ceqn_export_mgr writer;
        if (!writer.WriteDocument(e, written)) {
            return;
        }
    }
    if (written.GetLength() == 0) {
        return;
    }
    // The length is passed with the pointer, so the whole text is copied whatever bytes it holds.
    // Only a failure is reported here; conversion warnings are not shown.
    std::string speech;
    if (!MlConvertQxfToMathSpeech(std::string(written.c_str(), written.GetLength()), speech,
                                  SpeechExportOptions())) {
        ReportExport(false);
        return;
    }
    if (speech.empty()) {
        return;
    }
    std::string link;
    // 0 speaks through the voice, 1 opens the built-in link, and 2 opens the link from the
    // options, with the built-in one as default. Other values do nothing.
    switch (ExportOption("MathSpeechUseLink")) {
    case 0: SpeakText(speech); return;
    case 1: link = kDefaultSpeechLink; break;
    case 2: link = GetImpExpOption("SpeechDefaultLink", kDefaultSpeechLink); break;
    default: return;
    }
    // Tested before the address is built, so that an unset page gets advice on where to set it and
    // not the message about a bad address.
    if (link.empty()) {
        Messages().Show(kNoSpeechPage);
        return;
    }
    const QString address = SpeechPageAddress(link, speech);
    if (address.isEmpty()) {
        // Only a web address is handed to the opener: an empty or local link opens nothing.
        std::string text(kBadSpeechLink);
        // Per cent signs in the link are kept as they are, because the link is inserted as plain
        // text.
        text.replace(text.find("%s"), 2, link);
        Messages().Show(text);
        return;
    }
    CQuintalexApp::OpenWebPage(address);
}
