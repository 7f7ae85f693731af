// The untrusted-input entry points the robustness tests drive: the editor's QXF reader (and writing back what it
// built), the converters' QXF parser with every output it generates, the compressed container reader and the MathML
// reader with the editor's reader on what it writes. Each
// takes arbitrary bytes; a refusal is a clean outcome, anything the sanitizers see is a fault. The fuzz targets
// (kTargets, at the end) are built on them, and so is the replay of stored crash inputs in regression_test.cpp.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/export/qxf_parser.h"
#include "export/eps_pdf/epsf_fontname.h"
#include "exchange/data_object_translator.h"
#include "exchange/file_readers.h"
#include "exchange/metafile_reader.h"
#include "exchange/qxf_text.h"
#include "export/svg/svg_writer.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_template.h"
#include "convert/tree/ml_xml.h"
#include "foundation/myinputstream.h"
#include "foundation/mystring.h"
#include "foundation/qxzip.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "mtef/mtef_import.h"
#include "mtef/mtef_state.h"
#include "platform/messages.h"
#include "texdialect/tex_build.h"
#include "texdialect/tex_test_support.h"  // tests/
#include "texdialect/tex_writer.h"

namespace qxfuzz {

// A fixture file under the test data folder, whole.
inline std::string ReadFixture(const std::string& relative) {
#ifdef QX_TEST_DATA_DIR
    std::ifstream in(std::string(QX_TEST_DATA_DIR) + "/" + relative, std::ios::binary);
#else
    std::ifstream in(relative, std::ios::binary);
#endif
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Swallows every message and answers every question with No, so nothing piles up over many reads.
class QuietSink final : public MessageSink {
public:
    int Ask(std::string_view, MessageButtons) override { return 7; }
    void Beep(uint32_t) override {}
    void Log(std::string_view) override {}
};

// Reads `text` with the editor's reader; when it builds a tree, writes the whole document back (into `written`
// when given) and frees the tree. True when the reader accepted the text.
inline bool EditorRead(std::string_view text, std::string* written = nullptr) {
    QuietSink sink;
    ScopedMessageSink scope(sink);
    ceqn_import_mgr reader;
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    ceq* root = reader.Import(&stream, 0);
    if (root == nullptr) {
        return false;
    }
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteDocument(reader.settings, mystring("Fuzz"), root, out);
    if (written != nullptr) {
        written->assign(out.c_str(), out.GetLength());
    }
    while (root != nullptr) {
        ceq* next = root->next;
        ceq::DeleteTree(root);
        root = next;
    }
    return true;
}

// Opens `text` the way a document is opened: the settings into an equation, then the content with the
// equation's automatic styles, then the equation written back. True when both reads succeeded.
inline bool EditorOpen(std::string_view text) {
    QuietSink sink;
    ScopedMessageSink scope(sink);
    ceqn equation;
    ceqn_import_mgr settingsReader;
    mybufferinputstream settingsStream(text.data(), static_cast<uint32_t>(text.size()));
    const bool settingsRead = settingsReader.ImportSettings(&settingsStream, &equation);
    ceqn_import_mgr contentReader;
    mybufferinputstream contentStream(text.data(), static_cast<uint32_t>(text.size()));
    ceq* root = contentReader.Import(&contentStream, 0, &equation);
    if (root == nullptr) {
        return false;
    }
    // The content may be a row of siblings; the equation owns the first alone.
    for (ceq* extra = root->next; extra != nullptr;) {
        ceq* next = extra->next;
        ceq::DeleteTree(extra);
        extra = next;
    }
    root->next = nullptr;
    equation.SetRoot(root);
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteDocument(&equation, out);
    return settingsRead;
}

// Parses `text` with the converters' parser of one variant and, when it reads, generates that variant's output
// (MathML into a document, LaTeX, AsciiMath, speech). True when the parser accepted the text.
inline bool ConvertRead(std::string_view text, QxfVariant variant) {
    MlResetConversionContext();
    MlConversionScope scope;
    bool read = false;
    switch (variant) {
    case QxfVariant::MathML: {
        MlMathMLOptions options;
        options.CompactFormat = 1;
        CMlQxf parser(options, "", "", "");
        read = parser.ReadQxf(text);
        if (read) {
            CMlXMLDocument document;
            if (document.CreateByRoot("math", "")) {
                parser.GetTopEquation()->GenerateMathML(document, document.GetRootElement(), 0, 1, options);
                (void)document.GetXML(false);
            }
        }
        break;
    }
    case QxfVariant::Latex: {
        MlLatexOptions options;
        options.CompactFormat = 1;
        CMlQxfLtx parser(options, "", "", "");
        read = parser.ReadQxf(text);
        if (read) {
            (void)parser.GetTopEquation()->GenerateLatex(options);
        }
        break;
    }
    case QxfVariant::AsciiMath: {
        MlAsciiMathOptions options;
        options.CompactFormat = 1;
        CMlQxfAsciiMath parser(options);
        read = parser.ReadQxf(text);
        if (read) {
            (void)parser.GetTopEquation()->GenerateAsciiMath(options);
            (void)parser.GetTopEquation()->GenerateWolframAlpha(options);
        }
        break;
    }
    case QxfVariant::Speech:
    default: {
        MlMathSpeechOptions options;
        options.CompactFormat = 1;
        CMlQxfMathSpeech parser(options);
        read = parser.ReadQxf(text);
        if (read) {
            (void)parser.GetTopEquation()->GenerateMathSpeech(options);
        }
        break;
    }
    }
    MlResetConversionContext();
    return read;
}

inline constexpr QxfVariant kVariants[] = {QxfVariant::MathML, QxfVariant::Latex, QxfVariant::AsciiMath,
                                           QxfVariant::Speech};

// Unpacks `bytes` as a compressed container; when it unpacks, checks the promised zero tail. True when it unpacked.
inline bool ZipRead(std::string_view bytes, std::string* payload = nullptr) {
    size_t length = 0;
    qxzip_holder* holder = qxzip_decompress(bytes.data(), bytes.size(), &length);
    if (holder == nullptr) {
        return false;
    }
    if (payload != nullptr) {
        payload->assign(reinterpret_cast<const char*>(holder->data), length >= 10 ? length - 10 : 0);
    }
    qxzip_free(holder);
    return true;
}

// The MathML reader's options: a Windows target, the test entity DTD, the first math element.
inline MlConvertOptions MathMLOptions(uint16_t replaceDtd) {
    MlConvertOptions options = MlEditorImportOptions();
    options.ReplaceDtd = replaceDtd;
#ifdef QX_TEST_DATA_DIR
    options.DtdPath = std::string(QX_TEST_DATA_DIR) + "/convert_import/dtd";
#else
    options.DtdPath = "tests/data/convert_import/dtd";
#endif
    return options;
}

// What the MathML reader made of one text.
struct MathMLOutcome {
    bool Converted = false;  // MlConvertMathMLToQxf succeeded
    bool Opened = false;     // and the editor's reader accepted its QXF text
    bool Refused = false;    // some call failed and recorded an error
    bool Unrecorded = false; // some call failed without an error recorded: a fault
};

// Counts the math elements and reads the annotations (DTD switch on), then converts the first math element
// (switch off) and opens its QXF text with the editor's reader.
inline MathMLOutcome MathMLRead(std::string_view text) {
    MlResetConversionContext();
    MathMLOutcome outcome;
    auto failed = [&outcome]() {
        outcome.Refused = true;
        outcome.Unrecorded = outcome.Unrecorded || CMlError::Instance().GetCode() == MlErrNone;
    };
    uint16_t count = 0;
    if (!MlCheckMathML(text, MathMLOptions(1), count)) {
        failed();
    }
    std::string comment, qxfAnnotation, texAnnotation;
    if (!MlGetMathMLAnnotations(text, MathMLOptions(1), comment, qxfAnnotation, texAnnotation)) {
        failed();
    }
    std::string qxf;
    outcome.Converted = MlConvertMathMLToQxf(text, qxf, MathMLOptions(0));
    if (!outcome.Converted) {
        failed();
    } else {
        outcome.Opened = EditorRead(qxf);
    }
    MlResetConversionContext();
    return outcome;
}

// The LaTeX reader's options: a Windows target, the first math segment.
inline MlConvertOptions LatexOptions() { return MlEditorImportOptions(); }

// What the LaTeX reader made of one text.
struct LatexOutcome {
    bool Converted = false;   // MlConvertLatexToQxf succeeded with QXF text
    bool HandedBack = false;  // or gave a "$$" segment back
    bool Opened = false;      // the editor's reader accepted the QXF text
    bool Refused = false;     // some call failed and recorded an error
    bool Fault = false;       // a failure without an error, a count that failed, a query that changed the record,
                              // or a handed-back text that is not a "$$" segment
};

// Counts the segments, reads the header, asks whether the text is LaTeX, then converts the first segment and
// opens its QXF text with the editor's reader.
inline LatexOutcome LatexRead(std::string_view text) {
    MlResetConversionContext();
    LatexOutcome outcome;
    auto failed = [&outcome]() {
        outcome.Refused = true;
        outcome.Fault = outcome.Fault || CMlError::Instance().GetCode() == MlErrNone;
    };
    uint16_t count = 0;
    if (!MlCountLatexMath(text, LatexOptions(), count, true)) {
        outcome.Fault = true;
    }
    const int32_t code = CMlError::Instance().GetCode();
    const std::string location = CMlError::Instance().GetDetail();
    MlIsLatexText(std::string(text));
    outcome.Fault = outcome.Fault || code != CMlError::Instance().GetCode() ||
                    location != CMlError::Instance().GetDetail();
    std::string translator, version, tex, back;
    bool handedBack = false;
    if (!MlReadLatexHeader(text, LatexOptions(), translator, version, tex, handedBack, back)) {
        failed();
    }
    std::string qxf;
    back.clear();
    handedBack = false;
    if (!MlConvertLatexToQxf(text, qxf, LatexOptions(), handedBack, back)) {
        failed();
    } else if (handedBack) {
        outcome.HandedBack = true;
        outcome.Fault = outcome.Fault || !qxf.empty() || back.size() < 4 || back.compare(0, 2, "$$") != 0 ||
                        back.compare(back.size() - 2, 2, "$$") != 0;
    } else {
        outcome.Converted = true;
        outcome.Opened = EditorRead(qxf);
    }
    MlResetConversionContext();
    return outcome;
}

inline int TexJoinNodes(int rule, yy_value* result, yy_value* rhs) { return textest::JoinNodes(rule, result, rhs); }

// Reads `text` with the TeX-dialect reader's tree-building actions; an accepted text's tree, sized, is written as
// QXF text, which the editor's reader must read back, and as dialect text. The parse must accept what the pass-through parse accepted,
// unless an action refused (a matrix too large). Traps on a fault.
inline void TexDialectTree(std::string_view text, bool accepted) {
    yy_input.Assign(text.data(), text.size());
    ceq* root = tex_import_tree();
    yy_clear_entries();
    if (std::string_view(std::as_const(yy_input).c_str(), yy_input.GetLength()) != text ||
        (root != nullptr && !accepted)) {
        __builtin_trap();
    }
    if (root == nullptr) {
        return;
    }
    yy_set_size(0, root);
    ceqn_export_mgr writer;
    mystring out;
    const bool written = writer.WriteDocument(QxfBuiltInSettings(), mystring("TeX"), root, out);
    // The tree is also written back as dialect text, which starts and ends with "$$".
    std::string tex;
    {
        // In an equation that gives the phantoms' content its white, which the writer makes phantoms again.
        ceqn equation;
        tex_adopt_white(equation, root, nullptr);
        equation.SetRoot(root);
        tex_export(tex, &equation);
        equation.SetRoot(nullptr);
    }
    yy_free_siblings(root);
    if (tex.size() < 4 || tex.compare(0, 2, "$$") != 0 || tex.compare(tex.size() - 2, 2, "$$") != 0) {
        __builtin_trap();
    }
    if (!written || !EditorRead(std::string_view(out.c_str(), out.GetLength()))) {
        __builtin_trap();
    }
}

// Reads `text` with the TeX-dialect reader, first with its pass-through actions, then with node-making ones and
// last with the tree-building actions. The caller's text must come back unchanged. True when the first read
// accepted the text.
inline bool TexDialectRead(std::string_view text) {
    yy_clear_entries();
    yy_input.Assign(text.data(), text.size());
    const bool accepted = tex_import();
    bool same = std::string_view(std::as_const(yy_input).c_str(), yy_input.GetLength()) == text;
    for (int rule = 1; rule <= kYyRuleCount; ++rule) {
        yy_set_rule_entry(rule, &TexJoinNodes);
    }
    const bool joined = tex_import();
    same = same && std::string_view(std::as_const(yy_input).c_str(), yy_input.GetLength()) == text;
    yy_clear_entries();
    if (!same || joined != accepted) {
        __builtin_trap();
    }
    TexDialectTree(text, accepted);
    return accepted;
}

// What the direct MathType import made of one input.
struct MtefDirectOutcome {
    int Imported = 0;         // forms that gave a text
    bool Unloadable = false;  // a text the editor's reader refuses, or output left after a false: a fault
};

// The bytes through the direct MathType import three ways: as binary MTEF, as its 6-bit text form, and as a text
// whose "%" comment lines carry the text form. Every text it gives must open in the editor's reader.
inline MtefDirectOutcome MtefDirectRead(std::string_view bytes) {
    MtefDirectOutcome outcome;
    auto check = [&outcome](bool read, const mystring& out) {
        if (!read) {
            outcome.Unloadable = outcome.Unloadable || !out.IsEmpty();
            return;
        }
        ++outcome.Imported;
        outcome.Unloadable = outcome.Unloadable || !EditorRead(std::string_view(out.c_str(), out.GetLength()));
    };
    mystring binary;
    check(mtef_import(bytes.data(), bytes.size(), false, binary), binary);
    mystring text;
    check(mtef_import(bytes.data(), bytes.size(), true, text), text);
    mybufferinputstream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    mystring collected;
    if (mtef_find_in_text(stream, collected)) {
        const mystring& form = collected;
        mystring carried;
        check(mtef_import(form.c_str(), form.GetLength(), true, carried), carried);
    }
    return outcome;
}

inline void RunMtefDirectTarget(std::string_view bytes) {
    if (MtefDirectRead(bytes).Unloadable) {
        __builtin_trap();
    }
}

// What a plain-text reader made of one text, read under each of two option settings.
struct TextReaderOutcome {
    bool Converted = false;  // the entry point succeeded with one setting at least
    bool Opened = true;      // every QXF text it wrote opened in the editor's reader
    bool Unrecorded = false; // a failure without an error recorded, or a success with one: a fault
};

// Converts the text through `convert` once with `set`(options, 0) and once with `set`(options, 1); every QXF text
// must open in the editor's reader.
template <class Convert, class Set>
TextReaderOutcome ReadTextTwice(std::string_view text, Convert convert, Set set) {
    TextReaderOutcome outcome;
    for (uint16_t value : {0, 1}) {
        MlResetConversionContext();
        MlConvertOptions options;
        options.CompactFormat = 1;
        options.TargetVersion = 842;
        set(options, value);
        std::string qxf;
        const bool converted = convert(text, qxf, options);
        const bool recorded = CMlError::Instance().GetCode() != MlErrNone;
        outcome.Unrecorded = outcome.Unrecorded || converted == recorded;
        if (converted) {
            outcome.Converted = true;
            outcome.Opened = outcome.Opened && EditorRead(qxf);
        }
    }
    MlResetConversionContext();
    return outcome;
}

inline void TrapOnTextReaderFault(const TextReaderOutcome& outcome) {
    if (!outcome.Opened || outcome.Unrecorded) {
        __builtin_trap();
    }
}

using AsciiMathOutcome = TextReaderOutcome;

// The AsciiMath reader with the asterisks kept and dropped.
inline AsciiMathOutcome AsciiMathRead(std::string_view text) {
    return ReadTextTwice(text, MlConvertAsciiMathToQxf,
                         [](MlConvertOptions& o, uint16_t omit) { o.OmitAsterisk = omit; });
}

inline void RunAsciiMathTarget(std::string_view bytes) { TrapOnTextReaderFault(AsciiMathRead(bytes)); }

// What the MathType reader made of one input.
struct MathTypeOutcome {
    bool Converted = false;   // MlConvertMathTypeToQxf succeeded
    bool Opened = false;      // and the editor's reader accepted its QXF text
    bool Unrecorded = false;  // it failed without an error recorded, or changed its output: a fault
};

// The bytes through MlConvertMathTypeToQxf (carrier search, MTEF records) and its QXF text through the editor's
// reader.
inline MathTypeOutcome MathTypeRead(std::string_view bytes) {
    MlResetConversionContext();
    MathTypeOutcome outcome;
    std::string qxf = "unchanged";
    const MlConvertOptions options = MlEditorImportOptions(0);
    outcome.Converted = MlConvertMathTypeToQxf(bytes.data(), bytes.size(), qxf, options);
    if (outcome.Converted) {
        outcome.Opened = EditorRead(qxf);
    } else {
        outcome.Unrecorded = CMlError::Instance().GetCode() == MlErrNone || qxf != "unchanged";
    }
    MlResetConversionContext();
    return outcome;
}

inline void RunMathTypeTarget(std::string_view bytes) {
    const MathTypeOutcome outcome = MathTypeRead(bytes);
    if ((outcome.Converted && !outcome.Opened) || outcome.Unrecorded) {
        __builtin_trap();
    }
}

using SpeechOutcome = TextReaderOutcome;

// The speech-text reader with the character check on (as pasted) and off (as a file).
inline SpeechOutcome SpeechRead(std::string_view text) {
    return ReadTextTwice(text, MlConvertMathSpeechToQxf,
                         [](MlConvertOptions& o, uint16_t skipCheck) { o.SkipSpeechCheck = skipCheck; });
}

inline void RunSpeechTarget(std::string_view bytes) { TrapOnTextReaderFault(SpeechRead(bytes)); }

// One fuzz target: a name (fuzz/targets.tsv lists them) and what it does with one input.
struct Target {
    std::string_view name;
    void (*run)(std::string_view bytes);
};

inline void RunEditorTarget(std::string_view bytes) {
    EditorRead(bytes);
    EditorOpen(bytes);
}

inline void RunConvertTarget(std::string_view bytes) {
    for (QxfVariant variant : kVariants) {
        ConvertRead(bytes, variant);
    }
}

inline void RunContainerTarget(std::string_view bytes) {
    std::string payload;
    if (ZipRead(bytes, &payload)) {
        EditorRead(payload);
    }
}

// A conversion whose QXF text the editor refuses, or a failure that records no error, is a fault: it stops the run.
inline void RunMathMLTarget(std::string_view bytes) {
    const MathMLOutcome outcome = MathMLRead(bytes);
    if ((outcome.Converted && !outcome.Opened) || outcome.Unrecorded) {
        __builtin_trap();
    }
}

// A LaTeX conversion whose QXF text the editor refuses, or any fault LatexRead finds, stops the run.
inline void RunLatexTarget(std::string_view bytes) {
    const LatexOutcome outcome = LatexRead(bytes);
    if ((outcome.Converted && !outcome.Opened) || outcome.Fault) {
        __builtin_trap();
    }
}

// The PostScript name resolver's font-file readers: the bytes as a TrueType file, a collection and an OpenType
// file, each read into a fresh resolver, whose answers are then asked for.
// Writes the bytes into a scratch file of the process (made once per stem) and gives its path, for the readers
// that take a file.
inline std::string ScratchFileOf(const char* stem, std::string_view bytes) {
    static std::map<std::string, std::string> paths;
    std::string& path = paths[stem];
    if (path.empty()) {
        std::string name = std::string("/tmp/qxfuzz-") + stem + "-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd >= 0) {
            close(fd);
        }
        path = name;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline void RunFontNameTarget(std::string_view bytes) {
    const std::string path = ScratchFileOf("fontname", bytes);
    cepsf_fontname names;
    names.ReadTtf(path);
    names.ReadTtc(path);
    names.ReadOtf(path);
    for (uint32_t i = 0; i < names.GetFaceCount(); ++i) {
        mystring ps;
        names.GetFace(i)->GetPostScriptName(ps);
        (void)names.GetFace(i)->GetStyle();
    }
}

// The SVG reader: the comment carrying the equation, then its data decoded, unpacked and read by the editor's
// reader.
inline void RunSvgTarget(std::string_view bytes) {
    std::string data;
    if (!svg_read_qxfdata(std::string(bytes), data)) {
        return;
    }
    const std::vector<uint8_t> packed = DecodeQXFData(data);
    RunContainerTarget(std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()));
}

// The embedded-object translator's two extractors: a native text found must be a piece of the bytes from
// "\INFORMATION" to a closing brace, and the MathType search must stay inside the bytes.
inline void RunDataObjectTarget(std::string_view bytes) {
    CDataObjectTranslator translator;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::string qxf;
    if (translator.ExtractNativeText(data, bytes.size(), qxf)) {
        if (!qxf.starts_with("\\INFORMATION") || qxf.back() != '}' || bytes.find(qxf) == std::string_view::npos) {
            __builtin_trap();
        }
        EditorRead(qxf);
    }
    qxf.clear();
    if (translator.ExtractMathType(data, bytes.size(), qxf)) {
        EditorRead(qxf);
    }
}

// The metafile readers: the bytes as an enhanced, a plain Windows and a placeable Windows metafile, each scanned
// for the equation comment; a capture must be the tag, its length and that many bytes, and its container is read
// on by the editor's reader.
inline void RunMetafileTarget(std::string_view bytes) {
    for (auto parse : {&ParseEnhMetafile, &ParsePlainWmf, &ParsePlaceableWmf}) {
        const std::optional<EnhMetafile> metafile = parse(bytes);
        if (!metafile) {
            continue;
        }
        const MetafileCapture capture = ScanMetafileComments(*metafile);
        if (!capture.equation.empty()) {
            const std::string& c = capture.equation;
            if (c.size() < 13 || c.compare(0, 9, "Quintalex") != 0) {
                __builtin_trap();
            }
            const uint32_t n = uint32_t{static_cast<uint8_t>(c[9])} | uint32_t{static_cast<uint8_t>(c[10])} << 8 |
                               uint32_t{static_cast<uint8_t>(c[11])} << 16 | uint32_t{static_cast<uint8_t>(c[12])} << 24;
            if (c.size() != uint64_t{n} + 13) {
                __builtin_trap();
            }
            RunContainerTarget(std::string_view(c).substr(13));
        }
    }
}

// The EPS reader: the bytes as an EPS file (the DOS header's PostScript section or the file's start), read in turn
// for the program's own block, MathType's MathML in comment lines (when preferred) and MathType's data in both
// forms; every QXF text found must open in the editor's reader, and each is refused so that every way runs. The
// MathML search alone must give a math element.
inline void RunEpsTarget(std::string_view bytes) {
    QuietSink sink;
    ScopedMessageSink scope(sink);
    const std::string path = ScratchFileOf("eps", bytes);
    for (const bool mathML : {false, true}) {
        std::string error;
        ReadEpsFile(
            path, mathML,
            [](const std::string& qxf) {
                if (!EditorRead(qxf)) {
                    __builtin_trap();
                }
                return false;
            },
            error);
    }
    std::string mathml;
    if (FindMathTypeMathML(bytes, mathml) && (!mathml.starts_with("<math") || !mathml.ends_with("</math>"))) {
        __builtin_trap();
    }
}

inline constexpr Target kTargets[] = {
    {"qxf", &RunEditorTarget},
    {"qxf_convert", &RunConvertTarget},
    {"qxzip", &RunContainerTarget},
    {"mathml", &RunMathMLTarget},
    {"fontname", &RunFontNameTarget},
    {"texdialect", [](std::string_view bytes) { TexDialectRead(bytes); }},
    {"mtef-direct", &RunMtefDirectTarget},
    {"svg", &RunSvgTarget},
    {"latex", &RunLatexTarget},
    {"asciimath", &RunAsciiMathTarget},
    {"mtef", &RunMathTypeTarget},
    {"speech", &RunSpeechTarget},
    {"dataobject", &RunDataObjectTarget},
    {"metafile", &RunMetafileTarget},
    {"eps", &RunEpsTarget},
};

// The target of that name; null when there is none.
constexpr const Target* FindTarget(std::string_view name) {
    for (const Target& target : kTargets) {
        if (target.name == name) {
            return &target;
        }
    }
    return nullptr;
}

}  // namespace qxfuzz
