// Measuring tool (not a test): how formulas pasted into the window come back from one text kind the window copies.
// For each LaTeX formula of a file (one a line) it pastes the text as the window's Paste command takes plain text,
// copies the equation as the text kind as the window's clipboard builds it (with the window's factory options), and
// pastes that copy back. It writes, into the output folder:
//   results.tsv   one line a formula: number, paste state ("refused" or "ok"), copy state ("failed", "warned" or
//                 "clean"), and whether the paste-back gave the same document ("exact"), the same MathML export
//                 without attributes ("structure") and the same MathML token sequence ("tokens"), each 1 or 0,
//                 and which reader the paste gives a copy of plain TeX ("dialect" or "latex"; "-" for other kinds)
//   copy/N.txt    the copy of formula N (UTF-8, as the clipboard's text carries it)
//   mathml/N.xml  the window's MathML export of the first paste (for the AsciiMath check with MathJax)
//   warn/N.txt    the warnings the copy showed
//   first/N.qxf, back/N.qxf  the documents of the first paste and of the paste-back, where they differ (for every
//                 formula where the environment variable QX_KEEP_FIRST is set)
// Usage: corpus_roundtrip <formula-file> <kind> <output-folder> [--with-annotation]
//   kind: latex, amslatex, mediawiki, plaintex, asciimath, mathml, web (Copy As LaTeX's bare text) or webmath (its
//   "[math]" text)
// The QXF annotation the LaTeX and MathML copies carry by default would make their paste-back exact whatever the
// conversion does, so it is left out unless --with-annotation is given.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "app/clipboard_flavours.h"
#include "convert/tree/ml_context.h"
#include "platform/clipboard.h"
#include "platform/profile.h"
#include "support/sign_columns.h"
#include "support/window_paste.h"
#include "texdialect/tex_reader.h"

namespace {

namespace fs = std::filesystem;

struct Kind {
    const char* Name;
    uint32_t Mask;
};

const Kind kKinds[] = {
    {"latex", kClipLatex},         {"amslatex", kClipAmsLatex},   {"mediawiki", kClipWikiTex},
    {"plaintex", kClipTexDialect}, {"asciimath", kClipAsciiMath}, {"mathml", kClipMathML},
    // Copy As LaTeX's bare web text and its "[math]" wrapping.
    {"web", kClipLatexKind4},      {"webmath", kClipLatexKind4 | kClipLatexWrap},
};

// The window after pasting `text` into an empty equation: the saved document ("" when the paste was refused or
// left the equation empty) and the messages shown.
struct Paste {
    std::string Saved;
    std::vector<std::string> Messages;
};

// The window's clock stands still, as in the tests, so that no date in a document or a copy differs.
FixedClock& StillClock() {
    static FixedClock clock{LocalTime{2026, 1, 2, 3, 4, 5, 0}};
    return clock;
}

Paste PasteText(const std::string& text) {
    const auto fonts = qxtest::UseFixtureFonts();
    ScriptedMessageSink sink;
    const ScopedMessageSink sinkScope(sink);
    ScriptedKeyboardState keys;
    const ScopedKeyboardState keysScope(keys);
    const ScopedClock clockScope(StillClock());
    Paste out;
    auto engine = std::make_unique<ceqn_editor>();
    const std::string empty = testtools::window_detail::Written(*engine);
    MemoryClipboardData clip;
    const ScopedClipboardReader clipScope(clip);
    clip.Set(kMimeText, text);
    bool pasted = false;
    {
        const PasteChannelScope channel;
        pasted = engine->Paste();
    }
    for (const ScriptedMessageSink::Message& message : sink.messages) {
        out.Messages.push_back(message.text);
    }
    const std::string saved = testtools::window_detail::Written(*engine);
    if (pasted && saved != empty) {
        out.Saved = saved;
    }
    MlResetConversionContext();
    return out;
}

// The copy of the document as the window's clipboard builds the kind's text; false when the copy failed.
bool Copy(const std::string& qxf, uint32_t mask, std::string& text, std::string& warnings) {
    const auto fonts = qxtest::UseFixtureFonts();
    ScriptedMessageSink sink;
    const ScopedMessageSink sinkScope(sink);
    const ScopedClock clockScope(StillClock());
    mystring m;
    m.Assign(qxf.data(), qxf.size());
    std::vector<ClipboardFlavour> flavours;
    const bool ok = BuildEquationFlavours(m, mask, flavours);
    text.clear();
    for (const ClipboardFlavour& f : flavours) {
        if (f.mime == kMimeClipboardText) {
            text = f.bytes;
        }
    }
    warnings.clear();
    for (const ScriptedMessageSink::Message& message : sink.messages) {
        warnings += message.text + "\n";
    }
    MlResetConversionContext();
    return ok && !text.empty();
}

// The MathML export with its attributes and the blanks between elements left out: elements and token texts.
std::string Structure(const std::string& mathml) {
    static const std::regex attributes("<([a-zA-Z:]+)(\\s[^>]*?)?(/?)>");
    static const std::regex blanks(">\\s+<");
    std::string out = std::regex_replace(mathml, attributes, "<$1$3>");
    out = std::regex_replace(out, blanks, "><");
    const size_t begin = out.find("<math>");
    return begin == std::string::npos ? out : out.substr(begin);
}

// The token elements in order as "kind:text".
std::string Tokens(const std::string& mathml) {
    static const std::regex token("<(mi|mo|mn|mtext|ms)(?:\\s[^>]*)?>([^<]*)</\\1>");
    std::string out;
    for (auto it = std::sregex_iterator(mathml.begin(), mathml.end(), token); it != std::sregex_iterator(); ++it) {
        out += std::string((*it)[1]) + ":" + std::string((*it)[2]) + " ";
    }
    return out;
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: corpus_roundtrip <formula-file> <kind> <output-folder> [--with-annotation]\n"
                     "kind: latex, amslatex, mediawiki, plaintex, asciimath, mathml, web or webmath\n";
        return 2;
    }
    const std::string kindName = argv[2];
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds) {
        if (kindName == k.Name) {
            kind = &k;
        }
    }
    if (kind == nullptr) {
        std::cerr << "unknown kind " << kindName << "\n";
        return 2;
    }
    const bool withAnnotation = argc > 4 && std::string(argv[4]) == "--with-annotation";
    const fs::path outDir = argv[3];
    for (const char* sub : {"copy", "mathml", "warn", "first", "back"}) {
        fs::create_directories(outDir / sub);
    }
    // The window's factory options: a profile of its own in the output folder.
    const fs::path config = fs::absolute(outDir / "config");
    fs::remove_all(config);
    fs::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ReloadAppProfile();
    if (!withAnnotation) {
        AppProfile().WriteInt("ImpExpOptions", "LaTeXExpQXFAnno", 0);
        AppProfile().WriteInt("ImpExpOptions", "MathMLExpQXFAnno", 0);
    }

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    std::ofstream results(outDir / "results.tsv", std::ios::binary);
    results << "n\tpaste\tcopy\texact\tstructure\ttokens\treader\n";
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        ++n;
        const std::string id = std::to_string(n);
        const Paste first = PasteText(line);
        if (first.Saved.empty()) {
            results << n << "\trefused\t-\t0\t0\t0\t-\n";
            continue;
        }
        const std::string mathml = testtools::WindowMathML(first.Saved);
        WriteFile(outDir / "mathml" / (id + ".xml"), mathml);
        std::string copy;
        std::string warnings;
        const bool copied = Copy(first.Saved, kind->Mask, copy, warnings);
        WriteFile(outDir / "copy" / (id + ".txt"), copy);
        WriteFile(outDir / "warn" / (id + ".txt"), warnings);
        if (!copied) {
            results << n << "\tok\tfailed\t0\t0\t0\t-\n";
            continue;
        }
        const Paste back = PasteText(copy);
        const std::string backMathml = back.Saved.empty() ? std::string() : testtools::WindowMathML(back.Saved);
        if (back.Saved != first.Saved || getenv("QX_KEEP_FIRST") != nullptr) {
            WriteFile(outDir / "first" / (id + ".qxf"), first.Saved);
            WriteFile(outDir / "back" / (id + ".qxf"), back.Saved);
        }
        results << n << "\tok\t" << (warnings.empty() ? "clean" : "warned") << "\t"
                << (back.Saved == first.Saved ? 1 : 0) << "\t"
                << (!back.Saved.empty() && Structure(backMathml) == Structure(mathml) ? 1 : 0) << "\t"
                << (!back.Saved.empty() && Tokens(backMathml) == Tokens(mathml) ? 1 : 0) << "\t"
                << (kind->Mask != kClipTexDialect ? "-" : tex_is_dialect_text(copy) ? "dialect" : "latex") << "\n";
        if (n % 200 == 0) {
            std::cerr << kind->Name << ": " << n << " formulas\n";
        }
    }
    return 0;
}
