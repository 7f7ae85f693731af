// Style-set files read into the active document, the check of the fonts an opened document uses, and Speak
// through the window's action with a recording voice and a recording page opener (nothing is spoken or opened).
#include "app_fixture.h"
#include "settings_text.h"

#include <QAction>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/text_exports.h"
#include "convert/export/ml_entry_points.h"
#include "platform/fonts/fake_font_service.h"
#include "platform/import_export_options.h"
#include "ui/dialogs/style_set_dialog.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

const std::string kNotFound = "The specified StyleSet file is not found or invalid.";

class StyleFontsSpeechTest : public AppTest {
protected:
    // The base class tears down while the fake fonts are still in place, and they go only
    // afterwards. The page opener is cleared first because it refers to the fixture.
    void TearDown() override {
        CQuintalexApp::SetPageOpener(nullptr);
        AppTest::TearDown();
        fonts_.reset();
        AppProfile().DeleteKey("QXSetting", "CheckMissingFont");
    }
    ceqn_editor* E() { return Doc()->Engine(); }
    // Updates the actions before triggering, since a disabled action ignores trigger() and its
    // state may be out of date.
    void Run(uint32_t id) {
        app_->Router().UpdateActions();
        QAction* action = app_->Router().Action(id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    // The whole message, with the path on a line of its own between its spaces; the tests compare
    // it exactly.
    static std::string NotFound(const std::string& path) { return kNotFound + "\n\n   " + path + "   \n"; }
    // A style set: bold variables, a first size of 15 pt, a wider margin, another face in slot 3 and a background
    // of its own.
    static std::string SetText() {
        ceqn_editor scratch(ceqn_editor::kScratch);
        scratch.GetFontName(3)->SetString("QXCenturyNew");
        scratch.GetStyle(2)->bits = 1;
        scratch.GetSizeUnit(0)->value = 15.0f;
        scratch.GetSpacing(57)->value += 7.0f;
        // Differs from the 0 the importing test gives its document, so a background wrongly taken
        // from the set would show.
        scratch.background = 5;
        ceqn_export_mgr writer;
        mystring out;
        writer.WriteSettingsOnly(&scratch, out);
        return std::string(out.c_str(), out.GetLength());
    }
    // The installed families: the program's faces and the text faces, but for those left out.
    void Install(const std::vector<std::string>& leftOut) {
        // The old scope must end before the new one is made. Assigning alone would build the new
        // one first and destroy the old one after it.
        fonts_.reset();
        auto fake = std::make_unique<FakeFontService>();
        for (const char* f : {"QXCenturyNew", "QXCenturyOldGreek", "QXArrow", "QXBinary", "QXNegate", "QXRelation",
                              "QXVariable2", "QXEtc", "QXExtra", "QXVariableF", "Times New Roman", "Courier New"}) {
            // Names are compared exactly; a name in leftOut that is not in the list above has no
            // effect.
            if (std::find(leftOut.begin(), leftOut.end(), f) == leftOut.end()) {
                fake->AddFace(FakeFace::Standard(f));
            }
        }
        fonts_ = std::make_unique<ScopedReferenceFonts>(std::move(fake));
    }
    // Writes the active equation with the given font faces as a file and opens it in a new document.
    CQuintalexDoc* OpenWithFonts(const std::vector<std::pair<uint32_t, std::string>>& faces) {
        ceqn_editor* e = E();
        std::vector<std::string> kept;
        for (const auto& [slot, face] : faces) {
            // Copied into a string before SetString changes the name it was read from.
            kept.emplace_back(e->GetFontName(slot)->c_str());
            e->GetFontName(slot)->SetString(face.c_str());
        }
        WriteFile(Path("fonts.qxf"), QxfOf(Doc()));
        for (size_t i = 0; i < faces.size(); ++i) {
            e->GetFontName(faces[i].first)->SetString(kept[i].c_str());
        }
        // Drops earlier messages, so that what the caller takes next comes from opening the file.
        TakeMessages();
        return app_->OpenDocumentFile(QPath("fonts.qxf"));
    }

    std::unique_ptr<ScopedReferenceFonts> fonts_;
};

// ---- Style sets ----

TEST_F(StyleFontsSpeechTest, AStyleSetReplacesTheSettingsButNotTheColours) {
    Start();
    Keys("x+1");
    EXPECT_TRUE(CMainFrame::HasStyleSetImporter()) << "the format bar's box reads sets into the document";
    const std::string text = SetText();
    // 1500 bytes is the least size an import accepts, so a smaller set could not serve in this
    // test.
    ASSERT_GE(text.size(), 1500u);
    WriteFile(Path("set.qxs"), text);
    // Gives the checks below a known start: a background unlike the set's, and an unmodified
    // document whose flag only the import can raise.
    E()->background = 0;
    Doc()->SetModifiedFlag(false);
    const uint32_t renders = View()->Renders();

    ASSERT_TRUE(Doc()->ImportStyleSetFile(QPath("set.qxs")));
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(E()->GetStyle(2)->bits, 1);
    EXPECT_FLOAT_EQ(E()->GetSizeUnit(0)->value, 15.0f);
    EXPECT_EQ(std::string(E()->GetFontName(3)->c_str()), "QXCenturyNew");
    EXPECT_EQ(E()->background, 0u) << "the background stays";
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(E()->changedSinceAutosave, 1);
    EXPECT_GT(View()->Renders(), renders);
    // Every spacing value of the set came over.
    ceqn_import_mgr reader;
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    ASSERT_TRUE(reader.ImportSettings(&stream));
    for (uint32_t i = 0; i < ceqn::kSpacingCount; ++i) {
        EXPECT_EQ(E()->GetSpacing(i)->value, reader.settings.spacing[i].value) << i;
    }
}

TEST_F(StyleFontsSpeechTest, ShortMissingAndDamagedSetsAreRefusedAndChangeNothing) {
    Start();
    Keys("x");
    // Typing has already marked the document as changed. The marks must be cleared first, or a
    // refused set that raised them would go unnoticed.
    E()->modified = 0;
    E()->changedSinceAutosave = 0;
    Doc()->SetModifiedFlag(false);
    const std::string before = SettingsOf(Doc());
    const std::string text = SetText();
    // Ensures that cutting at 2000 really removes something.
    ASSERT_GT(text.size(), 2000u);
    // One byte under the limit of 1500, so its size alone refuses it. The file cut at 2000 passes
    // the size check and fails only while being read.
    WriteFile(Path("short.qxs"), text.substr(0, 1499));
    // Cut inside its settings: the reader stops before their end.
    WriteFile(Path("cut.qxs"), text.substr(0, 2000));
    for (const char* name : {"short.qxs", "cut.qxs", "missing.qxs"}) {
        EXPECT_FALSE(Doc()->ImportStyleSetFile(QPath(name))) << name;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{NotFound(Path(name))}) << name;
        EXPECT_EQ(SettingsOf(Doc()), before) << name;
        EXPECT_FALSE(Doc()->IsModified()) << name;
        EXPECT_EQ(E()->modified, 0) << name;
        EXPECT_EQ(E()->changedSinceAutosave, 0) << name;
    }
    // 1500 bytes of a whole set are enough; an oversized file is refused like a short one.
    WriteFile(Path("huge.qxs"), text + std::string(CStyleSetDlg::kFileLimit, ' '));
    EXPECT_FALSE(Doc()->ImportStyleSetFile(QPath("huge.qxs")));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{NotFound(Path("huge.qxs"))});
}

// ---- Used fonts ----

TEST_F(StyleFontsSpeechTest, AVariantUsedByADocumentIsRenamedSilently) {
    Install({});
    Start();
    TakeMessages();
    // "QXVariable" is not among the installed faces but "QXVariable2" is; the document takes the
    // installed one and no message appears.
    CQuintalexDoc* opened = OpenWithFonts({{9, "QXVariable"}});
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(std::string(opened->Engine()->GetFontName(9)->c_str()), "QXVariable2");
}

TEST_F(StyleFontsSpeechTest, MissingFontsAreListedOnceCutAfterOneHundredTwentyCharacters) {
    Install({});
    Start();
    TakeMessages();
    const std::string second =
        "One or more of used fonts are not found on this computer.\nEquation or symbols may not be displayed "
        "correctly.\n\nMissing font checking can be turned On/Off from Preferences dialog.\n\n";
    // Slots 0 to 2 are never looked at; a face named twice is listed once.
    ASSERT_NE(OpenWithFonts({{0, "Nowhere0"}, {2, "Nowhere2"}, {4, "Absent Face"}, {7, "Absent Face"}}), nullptr);
    // Two messages in this order: first the names, then the general notice that also tells where
    // the check can be switched off.
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{"The following fonts are used in this document but not found in the current "
                                        "system.  \n\n  Absent Face \n\n",
                                        second}));
    // Long names: the list ends after the name that passes 120 characters.
    std::vector<std::pair<uint32_t, std::string>> faces;
    for (uint32_t slot = 3; slot < 16; ++slot) {
        // Adding 10 keeps the number at two digits, 13 to 25, so the thirteen names differ but are
        // equally long.
        faces.emplace_back(slot, "A Long Missing Face " + std::to_string(slot + 10));  // 22 characters
    }
    ASSERT_NE(OpenWithFonts(faces), nullptr);
    std::string list;
    // Builds the expected list by the same rule. The first name gives 22 characters and each
    // further one 24 with its separator: five names make 118, which is not over 120, so a sixth
    // follows, giving 142, and the list ends there.
    for (uint32_t slot = 3; list.size() <= 120; ++slot) {
        list += (list.empty() ? "" : ", ") + faces[slot - 3].second;
    }
    list += ", ...";
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "The following fonts are used in this document but not found in the current system.  \n\n  " +
                               list + " \n\n");
    // Switched off: nothing.
    AppProfile().WriteInt("QXSetting", "CheckMissingFont", 0);
    ASSERT_NE(OpenWithFonts({{4, "Absent Face"}}), nullptr);
    EXPECT_TRUE(TakeMessages().empty());
}

// ---- Speech ----

class RecordingVoice final : public SpeechVoice {
public:
    // Shares the list with the fixture, because the voice itself belongs to the program and the
    // test never holds it.
    explicit RecordingVoice(std::shared_ptr<std::vector<std::string>> calls) : calls_(std::move(calls)) {}
    bool StopAndPurge() override {
        calls_->push_back("purge");
        return true;
    }
    // Records the text instead of speaking it; with the purge entries the list also shows the
    // order of the calls.
    bool SpeakAsync(const std::string& text) override {
        calls_->push_back("speak " + text);
        return true;
    }

private:
    std::shared_ptr<std::vector<std::string>> calls_;
};

class SpeechTest : public StyleFontsSpeechTest {
protected:
    void StartWithVoice() {
        // Captures the shared list by value and not the fixture, so each voice made writes into
        // the same list and keeps it alive.
        SetVoiceFactory([calls = calls_] { return std::unique_ptr<SpeechVoice>(new RecordingVoice(calls)); });
        Start();
        // This one does capture the fixture, which is why TearDown has to clear it.
        CQuintalexApp::SetPageOpener([this](const QString& url) { opened_.push_back(url.toStdString()); });
    }
    // Gets the expected words from the converter with default options, so the tests do not depend
    // on its wording. It uses EXPECT because a fatal assertion is not possible in a function that
    // returns a value.
    std::string SpeechOf(const std::string& qxf) {
        std::string speech;
        EXPECT_TRUE(MlConvertQxfToMathSpeech(qxf, speech, SpeechExportOptions()));
        return speech;
    }
    // Reads all values, changes two and writes them back, so the other import and export options
    // keep theirs. In the tests below, mode 1 asks for the built-in page and mode 2 for the given
    // link.
    void UseLink(int16_t mode, const std::string& link) {
        ImpExpOptionValues v = app_->ImportExportOptions().GetValues();
        v.MathSpeechUseLink = mode;
        v.SpeechDefaultLink = link;
        app_->ImportExportOptions().SetValues(v);
    }

    std::shared_ptr<std::vector<std::string>> calls_ = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> opened_;
};

TEST_F(SpeechTest, TheVoiceIsPurgedThenSpeaksTheWholeEquationOrTheSelection) {
    StartWithVoice();
    Keys("x+1");
    const std::string whole = SpeechOf(QxfOf(Doc()));
    ASSERT_FALSE(whole.empty());
    Run(33000);
    EXPECT_EQ(*calls_, (std::vector<std::string>{"purge", "speak " + whole}));
    Run(33000);
    // The purge comes before each text, so a second Speak cuts off the first instead of queueing
    // behind it.
    EXPECT_EQ(*calls_, (std::vector<std::string>{"purge", "speak " + whole, "purge", "speak " + whole}));
    // A selection speaks only itself.
    calls_->clear();
    // Selects just the "1" at the end, so the spoken text must differ from that of the whole
    // equation.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Run(33000);
    ASSERT_EQ(calls_->size(), 2u);
    EXPECT_NE((*calls_)[1], "speak " + whole);
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(SpeechTest, WithoutAVoiceTheMessageIsShown) {
    Start();
    Keys("x");
    Run(33000);
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{
                  "Built-in TTS Engine is not available on this computer.\n\nPlease install a TTS engine and try "
                  "again.\nOr, you may use an internet based TTS service from\n  File -> Import/Export Options "
                  "dialog: Speech tab."});
}

// What the process writes to its standard error stream while the object lives.
class StderrCapture {
public:
    StderrCapture() {
        // Empties the stream's buffer first, so that earlier output does not end up in the
        // capture.
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = dup(STDERR_FILENO);
        // If the file or the saved descriptor could not be had, nothing is redirected and the
        // captured text stays empty.
        if (file_ != nullptr && saved_ >= 0) {
            // Redirects the descriptor and not just the C stream, so output that libraries write
            // directly to it is caught too.
            dup2(fileno(file_), STDERR_FILENO);
        }
    }
    ~StderrCapture() { Stop(); }
    // A copy would restore and close the same descriptor and file a second time.
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    // Restores the stream and returns what was caught. It may be called again, as the destructor
    // does: the reset members make the second call skip both blocks and return the same text.
    std::string Stop() {
        // Must come before the descriptor is restored, or text still in the buffer would go to the
        // real stream.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
        if (file_ != nullptr) {
            // The redirected descriptor shares its position with this file, which therefore stands
            // at the end of what was written.
            std::rewind(file_);
            char buffer[4096];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
                text_.append(buffer, n);
            }
            std::fclose(file_);
            file_ = nullptr;
        }
        return text_;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
    std::string text_;
};

TEST_F(SpeechTest, AStartTouchesNoSoundDeviceAndSpeakSaysWhichOneIsMissing) {
    // The program's own voice maker, over a sound output that cannot be opened.
    SetVoiceFactory(nullptr);
    int probes = 0;
    // The text returned by the probe is the reason the device could not be opened. The former
    // probe is kept and put back at the end, as this one counts in a local variable.
    const AudioOutputProbe previous = SetAudioOutputProbe([&probes] {
        ++probes;
        return std::string("No such file or directory");
    });
    // The capture covers the start alone; Stop ends it before anything is typed or spoken.
    StderrCapture start;
    Start();
    const std::string printed = start.Stop();
    EXPECT_EQ(printed.find("error"), std::string::npos) << printed;
    // Starting must not look for a device. The first probe comes with the first Speak.
    EXPECT_EQ(probes, 0);
    EXPECT_EQ(g_pSpVoice, nullptr);

    Keys("x");
    TakeMessages();
    Run(33000);
    EXPECT_EQ(probes, 1);
    // A failed attempt leaves no voice behind, which is what lets the next Speak probe again.
    EXPECT_EQ(g_pSpVoice, nullptr);
    const std::vector<std::string> shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    // rfind with position 0 looks only at the very start, so this tests a prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(shown[0].rfind("Speak needs a sound output device, and none could be opened (No such file or "
                             "directory).", 0),
              0u)
        << shown[0];
    // Tried again at the next Speak: the device may have come since.
    Run(33000);
    EXPECT_EQ(probes, 2);
    EXPECT_EQ(TakeMessages().size(), 1u);
    SetAudioOutputProbe(previous);
}

TEST_F(SpeechTest, AVoiceMakerThatFailsWithAReasonHasItShown) {
    SetVoiceFactory([] {
        // The maker notes its reason and returns no voice. The noted text is then shown in place
        // of the general message about a missing engine.
        NoteSpeechVoiceFault("The speech voice data is missing.");
        return std::unique_ptr<SpeechVoice>();
    });
    Start();
    Keys("x");
    Run(33000);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"The speech voice data is missing."});
}

TEST_F(SpeechTest, ThePagesGetTheEncodedTextAndOnlyWebAddressesOpen) {
    StartWithVoice();
    Keys("x+1");
    const std::string speech = SpeechOf(QxfOf(Doc()));
    // Mode 1 takes the built-in page, and none is built in: it says so and opens nothing.
    UseLink(1, "https://speech.example/say?q=");
    TakeMessages();
    Run(33000);
    EXPECT_TRUE(opened_.empty());
    const std::vector<std::string> shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("No text-to-speech web page is set.", 0), 0u) << shown[0];
    // Not even a purge was recorded, so a page mode does not touch the voice.
    EXPECT_TRUE(calls_->empty());

    UseLink(2, "https://speech.example/say?q=");
    Run(33000);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], CQuintalexDoc::SpeechPageAddress("https://speech.example/say?q=", speech).toStdString());
    // The speech text has blanks between its words, and each must have been encoded.
    EXPECT_EQ(opened_[0].find(' '), std::string::npos);

    // An empty link or a local one opens nothing, with a message.
    for (const char* link : {"", "file:///etc/passwd", "javascript:alert(1)"}) {
        UseLink(2, link);
        TakeMessages();
        Run(33000);
        // Still the one page opened above; none of these links adds another, and each gives
        // exactly one message.
        EXPECT_EQ(opened_.size(), 1u) << link;
        EXPECT_EQ(TakeMessages().size(), 1u) << link;
    }
    // A mode beyond the known ones neither opens a page nor speaks, even with a link that works in
    // mode 2.
    UseLink(3, "https://speech.example/say?q=");
    Run(33000);
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_TRUE(calls_->empty());
}

TEST(SpeechPageAddress, TheSpeechTextIsPercentEncodedAsUtf8) {
    // Letters, digits and ~ _ . - stay as they are and other bytes become %XX, so "&" turns into
    // %26. The link is not encoded: one that is empty, not a web address or contains a blank gives
    // an empty address.
    const struct {
        const char* link;
        std::string speech;
        const char* address;
    } cases[] = {
        {"https://quintalex.example/speech/?text=", "x plus 1", "https://quintalex.example/speech/?text=x%20plus%201"},
        {"http://h/?t=", "a&b=c#d/e?~_.-", "http://h/?t=a%26b%3Dc%23d%2Fe%3F~_.-"},
        {"http://h/?t=", "caf\xC3\xA9", "http://h/?t=caf%C3%A9"},
        {"http://h/?t=", "caf\xE9", "http://h/?t=caf%C3%A9"},  // a byte that is no UTF-8 is code page 1252
        {"", "x", ""},
        {"file:///etc/passwd", "x", ""},
        {"https://h/ x?t=", "x", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CQuintalexDoc::SpeechPageAddress(c.link, c.speech).toStdString(), c.address) << c.link;
    }
}

TEST_F(SpeechTest, AConversionFailureIsReportedAndNothingSpoken) {
    StartWithVoice();
    // An over-symbol template that lost its symbol: the speech converter refuses it.
    Show("\\B{\\T(44){\\B{\\C(x)}\\V(30)}}");
    // The template's parts are siblings under its node and the symbol is the last of them; the
    // check of its kind makes sure that the right one is removed.
    ceq* symbol = ceq::LastSibling(E()->GetRoot()->firstChild->firstChild);
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->kind, ceq::kStretchy);
    // Taken out of the chain before it is deleted, so the template keeps no pointer to a freed
    // node.
    ceq::Unlink(symbol);
    ceq::DeleteTree(symbol);
    Run(33000);
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Error while Exporting!!\n", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(" from CMlQxfMathSpeech"), std::string::npos) << messages[0];
    // The list is empty, without even a purge: the conversion comes first, and its failure ends
    // the command before the voice is used.
    EXPECT_TRUE(calls_->empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
