// Whole QXF texts of a new equation against reviewed files: the settings alone (also shipped as the default
// settings file), a small document, and the equation's default-settings and colour files.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <utility>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "elements/celem_box.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/color_table.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/import_switches.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "qxf_support.h"
#include "support/read_file.h"
#include "qxf_writer_fixture.h"

namespace QX_TEST_FILE {
using namespace qxftest;

namespace {

using testfiles::ReadFile;

// The name is appended unchanged, so callers pass it with its extension.
std::string DataFile(const char* name) { return std::string(QX_TEST_DATA_DIR) + "/qxf/" + name; }

// On a mismatch the text written is left beside the sandbox for review.
void ExpectGolden(const std::string& actual, const char* name) {
    const std::string expected = ReadFile(DataFile(name));
    if (actual != expected) {
        // The dump carries the golden file's own name behind "actual-", so mismatches of different
        // golden files in one run don't overwrite each other.
        const std::string dump = (std::filesystem::temp_directory_path() / (std::string("actual-") + name)).string();
        // Binary mode keeps the bare carriage returns that end the lines, so the dump can be
        // compared with the golden file byte by byte.
        std::ofstream(dump, std::ios::binary) << actual;
        // ADD_FAILURE records the mismatch without leaving the test, so the checks after the
        // golden comparison still run.
        ADD_FAILURE() << name << " differs; the text written is in " << dump;
    }
}

using QxfGolden = WriterTest;

// Each call uses a fresh writer and string, so two results differ only through the equations and
// the profile switches in force at the time of the call. That is what lets ExpectSameSettings
// stand in for comparing table by table.
std::string SettingsOnly(ceqn& eq) {
    ceqn_export_mgr writer;
    mystring out;
    EXPECT_TRUE(writer.WriteSettingsOnly(&eq, out));
    return Str(out);
}

// Two equations have the same tables when their settings texts are equal.
void ExpectSameSettings(ceqn& a, ceqn& b) { EXPECT_EQ(SettingsOnly(a), SettingsOnly(b)); }

TEST_F(QxfGolden, SettingsOfANewEquation) {
    ceqn eq;
    const std::string text = SettingsOnly(eq);
    ExpectGolden(text, "default-settings.qxd");
    // Lines end in a carriage return alone. The line count below relies on this, as does the
    // search for whole lines.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    size_t lines = 0;
    for (const char c : text) {
        lines += c == '\r' ? 1 : 0;
    }
    EXPECT_EQ(lines, 239u);
    // Each sample is framed by the carriage returns around it, so it has to match a complete line
    // and not a piece of a longer one.
    for (const char* line :
         {"\r\\DATE(1, 2, 2024, 03:04:05)\r", "\r\\st(12,QXCenturyNew, 2)\r", "\r\\st(20,QXCenturyNew, 1)\r",
          "\r\\sp(3,1,5.8)\r", "\r\\GAP(11,2,0,0,0,0,0,0,0,0,0,0)\r",
          "\r\\al(5,33,120,80,80,47,120,80,0,40,120,0,80,33)\r", "\r\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)\r",
          "\r\\COLOR(0,Normal Text,0.000000,0.000000,0.000000,1.0)\r"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // The shipped default settings file is this text.
    EXPECT_EQ(ReadFile(std::string(QX_TEST_DATA_DIR) + "/../../resources/settings/DefaultSetting7.5.qxd"), text);

    // Read back and written again: the same bytes.
    ceqn_import_mgr reader;
    // The stream is given a pointer into text, so text has to stay unchanged while the reader is
    // working.
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    ceqn other;
    // The defaults carry sum style 2. Starting from 5 means the texts can only agree if the import
    // really overwrote the value.
    other.sumStyle = 5;
    ASSERT_TRUE(reader.ImportSettings(&stream, &other));
    EXPECT_EQ(SettingsOnly(other), text);
    // A text cut short changes nothing in the equation.
    ceqn_import_mgr cutReader;
    mybufferinputstream cut(text.data(), static_cast<uint32_t>(text.size() - 3));
    // The successful import above has put the default back, so the marker 5 is set again. Finding
    // it still there after the refused import shows that settings reach the equation only once the
    // whole text has been read.
    other.sumStyle = 5;
    EXPECT_FALSE(cutReader.ImportSettings(&cut, &other));
    EXPECT_EQ(other.sumStyle, 5u);

    // A decimal-comma locale, where the system has one, changes nothing.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null for a locale that isn't installed, in which case this check is
    // skipped. With such a locale active, a number formatted through the C library would come out
    // as 5,8 and clash with the comma between items.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr || std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr) {
        EXPECT_EQ(SettingsOnly(eq), text);
    }
    // The locale belongs to the whole process, so it is put back for later tests. Its name was
    // copied into a string because a further setlocale call may overwrite the text returned
    // earlier.
    std::setlocale(LC_ALL, saved.c_str());

    // Long words when the compact format is off; the arrowhead lines keep their short words.
    AppProfile().WriteInt("ImpExpOptions", "CompactFormat", 0);
    const std::string longForm = SettingsOnly(eq);
    EXPECT_NE(longForm.find("\r\\STYLE(12,QXCenturyNew, 2)\r"), std::string::npos);
    EXPECT_NE(longForm.find("\r\\SPACING(3,1,5.8)\r"), std::string::npos);
    EXPECT_NE(longForm.find("\r\\SIZE(0,"), std::string::npos);
    EXPECT_NE(longForm.find("\r\\QXFONTS(0,"), std::string::npos);
    EXPECT_NE(longForm.find("\r\\al(5,"), std::string::npos);
    EXPECT_EQ(longForm.find("\\st("), std::string::npos);
}

// The stages share one path and depend on their order: the shipped file, a changed file, a
// truncated file, then no file. Each stage builds a new equation, because construction is when the
// defaults are read.
TEST_F(QxfGolden, DefaultSettingsFile) {
    std::string folder;
    ASSERT_TRUE(GetStyleSetsFolder(folder, false, ""));
    const std::string path = folder + kDefaultSettingsFileName;
    EXPECT_EQ(QxfDefaultSettingsPath(), path);
    // Built before anything is written to path, so it serves as the yardstick for the built-in
    // values in all later stages.
    ceqn builtIn;
    const std::string shipped = ReadFile(std::string(QX_TEST_DATA_DIR) + "/../../resources/settings/DefaultSetting7.5.qxd");
    ASSERT_FALSE(shipped.empty());

    // The shipped file gives exactly the built-in defaults.
    ASSERT_TRUE(QxfWriteFileAtomically(path, shipped.data(), shipped.size()));
    {
        ceqn eq;  // a new equation reads the file itself
        ExpectSameSettings(eq, builtIn);
        EXPECT_TRUE(QxfLoadDefaultSettings(eq));
        ExpectSameSettings(eq, builtIn);
    }

    // A file with other values is adopted, colours excepted; variable font names are renamed.
    std::string changed = shipped;
    // The counts are the exact lengths of the texts searched for, 12 characters here. Should a
    // line vanish from the shipped file, find gives npos and replace throws, so the test can't go
    // on with an unchanged text.
    changed.replace(changed.find("\\sp(3,1,5.8)"), 12, "\\sp(3,1,7.5)");
    changed.replace(changed.find("\\SUM(2)"), 7, "\\SUM(4)");
    changed.replace(changed.find("\\qf(9,QXVariable2)"), 18, "\\qf(9,QXVariableA)");
    changed.replace(changed.find("\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)"), 37,
                    "\\CLR(0,Other Text,1,1,65535,0,0,0,1.0,1)");
    ASSERT_TRUE(QxfWriteFileAtomically(path, changed.data(), changed.size()));
    {
        ceqn eq;
        EXPECT_FLOAT_EQ(eq.spacing[3].value, 7.5f);
        EXPECT_EQ(eq.sumStyle, 4u);
        // The file says QXVariableA but the equation ends up with QXVariableF. The spacing and the
        // sum style above are taken over as written.
        EXPECT_EQ(Str(eq.fonts[9]), "QXVariableF");
        color_unit_t color;
        ASSERT_TRUE(eq.colors.GetAt(0, &color));
        EXPECT_STREQ(color.name, "Normal Text");
    }

    // A file cut anywhere inside its settings changes nothing and leaves a warning.
    const size_t cut = changed.find("\\sp(50,");
    ASSERT_NE(cut, std::string::npos);
    // Five characters past the start of the match leave the file ending in "\sp(5", in the middle
    // of an index.
    ASSERT_TRUE(QxfWriteFileAtomically(path, changed.data(), cut + 5));
    {
        // Cleared right before construction, so the single entry expected below must come from the
        // constructor's attempt to read the file.
        sink_.Clear();
        ceqn eq;
        ExpectSameSettings(eq, builtIn);
        ASSERT_EQ(sink_.log.size(), 1u);
        EXPECT_NE(sink_.log[0].find("DefaultSetting7.5.qxd"), std::string::npos);
        EXPECT_FALSE(QxfLoadDefaultSettings(eq));
        ExpectSameSettings(eq, builtIn);
    }
    // Removing the file sets up the last stage and also keeps it from shaping equations that later
    // tests create.
    std::remove(path.c_str());
    {
        ceqn eq;
        sink_.Clear();
        EXPECT_FALSE(QxfLoadDefaultSettings(eq));
        EXPECT_TRUE(sink_.log.empty());  // no file is no fault
    }
}

// Saves a colour table with a background and loads it into an empty table. Entries are compared by
// position, so their order has to survive as well as their values.
TEST_F(QxfGolden, UserColourFile) {
    ceqn_color_table colors;
    colors.AddDefaults();
    color_unit_t named = ceqn_color_table::BuiltIn(2);
    named.id = 0;
    // The comma and the parentheses are the characters that separate items in the file, so this
    // name only survives if the writer escapes them and the reader undoes it.
    named.SetName("Red, (dark)");
    // The default entry with id 0 goes first, so that the renamed colour is the only one under
    // that id.
    colors.RemoveById(0);
    colors.Add(&named);
    ASSERT_TRUE(QxfSaveUserColors(colors, 5));
    ceqn_color_table back;
    uint32_t background = 0;
    ASSERT_TRUE(QxfLoadUserColors(back, &background));
    EXPECT_EQ(background, 5u);
    // A fatal check, because the loop uses one index for both tables.
    ASSERT_EQ(back.GetCount(), colors.GetCount());
    for (uint32_t i = 0; i < colors.GetCount(); ++i) {
        color_unit_t a;
        color_unit_t b;
        colors.GetAt(i, &a);
        back.GetAt(i, &b);
        EXPECT_EQ(a.id, b.id);
        EXPECT_STREQ(a.name, b.name);
        EXPECT_EQ(a.rgb, b.rgb) << a.name;
        EXPECT_EQ(a.model, b.model);
        EXPECT_EQ(0, std::memcmp(a.channels, b.channels, sizeof a.channels)) << a.name;
    }
    EXPECT_STREQ(DefaultUserColor().name, "Red, (dark)");
    // A new equation now starts with the user's default colour.
    {
        ceqn eq;
        color_unit_t first;
        ASSERT_TRUE(eq.colors.GetAt(0, &first));
        EXPECT_STREQ(first.name, "Red, (dark)");
    }
    // DefaultUserColor() hands out a reference to state that outlives this test. Resetting it
    // keeps later equations from starting with the dark red.
    DefaultUserColor() = color_unit_t{};
}

// Builds the document's tree by hand, without the reader, so that the writer is tested on its own.
// The caller receives the root and everything below it.
ceq* DocumentTree() {
    // \B{\B{}\B[,-3,...]{}\B[...,128,,128]{}\B[...,6,]{}\B{\B{\B{}}}}
    ceq* root = celem_box::Create(0, 0);
    ceq* kids[5];
    for (ceq*& k : kids) {
        k = celem_box::Create(0, 0);
    }
    kids[1]->nudge.y = -3;
    kids[2]->flags |= ceq::kFlagOwnColor | ceq::kFlagBackground;
    // 128 is the id of the extra colour that the Document test adds to its equation, so the colour
    // and the background both refer to an entry that exists.
    kids[2]->color = 128;
    kids[2]->background = 128;
    // Together these two flags are written as the single number 6 at position 9 of the attribute
    // block.
    kids[3]->flags |= ceq::kFlagBoxAlignHigh | ceq::kFlagRuleUnderLine;
    ceq* inner = celem_box::Create(0, 0);
    ceq::SetChildren(inner, celem_box::Create(0, 0));
    ceq::SetChildren(kids[4], inner);
    ceq::SetChildren(root, kids[0]);
    for (int i = 1; i < 5; ++i) {
        // The head kids[0] is passed each time, yet the new box lands at the end of the chain: the
        // expected text lists the five in index order.
        ceq::AppendSiblings(kids[0], kids[i]);
    }
    return root;
}

TEST_F(QxfGolden, Document) {
    ceqn eq;
    color_unit_t extra = ceqn_color_table::BuiltIn(3);
    extra.id = 128;
    extra.SetName("Leaf");
    ASSERT_TRUE(eq.colors.Add(&extra));
    eq.SetRoot(DocumentTree());
    ceqn_export_mgr writer;
    mystring out;
    ASSERT_TRUE(writer.WriteDocument(&eq, out));
    const std::string text = Str(out);
    ExpectGolden(text, "document.qxf");
    EXPECT_NE(text.find("\r\\CONTENT\r{\r\\B{\\B{}\\B[,-3,,,,,,,,,]{}\\B[,,,,,,,,128,,128]{}\\B[,,,,,,,,,6,]{}"
                        "\\B{\\B{\\B{}}}}\r}\r"),
              std::string::npos);

    const std::string golden = ReadFile(DataFile("document.qxf"));
    // Reads a text and writes it again through a new reader, equation and writer. A refused text
    // yields "refused", which then shows up in the failed comparison.
    auto roundTrip = [](const std::string& input) {
        ceqn_import_mgr reader;
        mybufferinputstream stream(input.data(), static_cast<uint32_t>(input.size()));
        ceqn target;
        ceq* root = reader.Import(&stream, 0, &target);
        if (root == nullptr) {
            return std::string("refused");
        }
        // The reader keeps the settings it has read in its own record. Without this step the
        // target would be written with its defaults, and the extra colour would be missing.
        QxfAdoptSettings(reader.settings, target);
        ceq::Delete(target.root);
        target.SetRoot(root);
        ceqn_export_mgr w;
        mystring again;
        w.WriteDocument(&target, again);
        return Str(again);
    };
    EXPECT_EQ(roundTrip(golden), golden);

    // LF endings, junk before the header, extra blanks, long words and unknown words read to the same text.
    std::string variant = "leading junk\n" + golden;
    // The search can resume at the same place, because the character there is now a line feed and
    // no longer matches.
    for (size_t at = variant.find('\r'); at != std::string::npos; at = variant.find('\r', at)) {
        variant.replace(at, 1, "\n");
    }
    for (const auto& [shortWord, longWord] :
         std::initializer_list<std::pair<const char*, const char*>>{{"\\st(", "\\STYLE( "},
                                                                     {"\\sz(", "\\SIZE(  "},
                                                                     {"\\sp(", "\\SPACING\t("},
                                                                     {"\\qf(", "\\QXFONTS ("}}) {
        for (size_t at = variant.find(shortWord); at != std::string::npos;
             at = variant.find(shortWord, at + std::strlen(longWord))) {
            variant.replace(at, std::strlen(shortWord), longWord);
        }
    }
    // This has to follow the loop that changes the line endings, since it looks for line feeds.
    // The unknown word brings one group of each bracket kind, all of which must be skipped.
    variant.replace(variant.find("\\SETTING\n{\n"), 11, "\\SETTING \n {\n\\Unknown[1](2){3}\n\\SSNAME(x)\n  ");
    // Neither the explanation nor the unknown word is kept, so the text written again has the
    // empty \EXPLAIN() of the golden file.
    variant.replace(variant.find("\\EXPLAIN()"), 10, "\\EXPLAIN(why {not})\\Extra(1)");
    variant.replace(variant.find("\\B[,-3"), 6, "\\B [ , -3 ");
    EXPECT_EQ(roundTrip(variant), golden);

    // Every text cut before the content's closing brace is refused.
    const size_t closing = golden.rfind('}');
    for (size_t n = 0; n < closing; ++n) {
        if (n < golden.find("\\CONTENT") && n % 41 != 0) {
            continue;  // the settings are covered by every 41st cut; the content by every cut
        }
        ceqn_import_mgr reader;
        mybufferinputstream stream(golden.data(), static_cast<uint32_t>(n));
        ceq* root = reader.Import(&stream, 0);
        EXPECT_EQ(root, nullptr) << n;
        // Runs only if a cut text was wrongly accepted, and frees the result. The next pointer is
        // read first because DeleteTree destroys the node that holds it.
        while (root != nullptr) {
            ceq* next = root->next;
            ceq::DeleteTree(root);
            root = next;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
