// The document's readers of the files that carry the equation (PDF, EPS, metafiles, BMP, JPEG, GIF, PNG and SVG) and
// of the text files (MathML, LaTeX, AsciiMath, speech text), and its writers of every kind but QXF.
#include <string>

#include "app/app_modes.h"
#include "app/file_kinds.h"
#include "app/quintalex_doc.h"
#include "app/text_exports.h"
#include "editing/ceqn_editor.h"
#include "editing/commands/caction_paste.h"
#include "editing/commands/paste_converters.h"
#include "exchange/equation_metafile.h"
#include "exchange/file_readers.h"
#include "exchange/picture_carriers.h"
#include "exchange/qxf_text.h"
#include "export/eps_pdf/epsf_writer.h"
#include "export/eps_pdf/pdf_converter.h"
#include "export/svg/svg_file.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/qxf_writer.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text_routines.h"
#include "texdialect/tex_actions.h"
#include "texdialect/tex_build.h"
#include "texdialect/tex_lexer.h"
#include "ui/dialogs/notice_tips.h"
#include "ui/frames/mainframe.h"

// Shared last step of the readers that end up with QXF text. Only a result of 1 counts as loaded
// and refreshes the document; other results go back unchanged, which is why the callbacks below
// compare with 1 instead of testing for non-zero. Empty text gives 0 before anything is touched.
int CQuintalexDoc::LoadQxfText(const std::string& qxf, const QString& path) {
    if (qxf.empty()) {
        return 0;
    }
    if (CMainFrame* frame = GetMainFrameWnd()) {
        frame->SetZoomCombo(Engine()->zoom);
    }
    mybufferinputstream stream(qxf.data(), static_cast<uint32_t>(qxf.size()));
    const int loaded = LoadFromQxfStream(&stream);
    if (loaded == 1) {
        RefreshAfterLoad(path, true, true, true);
    }
    return loaded;
}

namespace {

using Reader = bool (*)(const std::string& path, std::string& qxf, std::string& error);

// Common path of the readers that turn a file into QXF text in one call. A failed read gives 0 and
// leaves the document alone, since LoadQxfText runs only after success.
int ReadWith(CQuintalexDoc& doc, const QString& path, Reader read) {
    std::string qxf;
    std::string error;
    return read(path.toStdString(), qxf, error) ? doc.LoadQxfText(qxf, path) : 0;
}

// With the kind as a template argument, each picture kind gets a function of exactly the Reader
// signature. A lambda that captured the kind would not convert to that plain function pointer.
template <PictureKind kind>
bool ReadPicture(const std::string& path, std::string& qxf, std::string& error) {
    return ReadPictureEquation(kind, path, qxf, error);
}

}  // namespace

int CQuintalexDoc::OpenPdfFile(const QString& path) { return ReadWith(*this, path, ReadPdfEquation); }
int CQuintalexDoc::OpenBmpFile(const QString& path) { return ReadWith(*this, path, ReadPicture<PictureKind::Bmp>); }
int CQuintalexDoc::OpenJpegFile(const QString& path) { return ReadWith(*this, path, ReadPicture<PictureKind::Jpeg>); }
int CQuintalexDoc::OpenGifFile(const QString& path) { return ReadWith(*this, path, ReadPicture<PictureKind::Gif>); }
int CQuintalexDoc::OpenPngFile(const QString& path) { return ReadWith(*this, path, ReadPicture<PictureKind::Png>); }
int CQuintalexDoc::OpenSvgFile(const QString& path) { return ReadWith(*this, path, svg_open_file); }

int CQuintalexDoc::OpenEpsFile(const QString& path) {
    std::string error;
    const bool mathML = GetImpExpOption("MathTypeImpMathML", 0) == 1;
    // Here the loading happens inside the reader's call, through the callback, instead of after it
    // as in ReadWith. The callback reports whether the document really took the text, and path
    // becomes its title.
    return ReadEpsFile(path.toStdString(), mathML, [&](const std::string& qxf) { return LoadQxfText(qxf, path) == 1; },
                       error)
               ? 1
               : 0;
}

int CQuintalexDoc::OpenMetafile(const QString& path) {
    std::string error;
    return ReadMetafileFile(path.toStdString(), [&](const std::string& qxf) { return LoadQxfText(qxf, path) == 1; },
                            error)
               ? 1
               : 0;
}

// ---- Text files ----

int CQuintalexDoc::InstallTexDialect(const std::string& text, const QString& title) {
    // A text with words the dialect does not know is read by the LaTeX reader when it can.
    TexDisplayReading reading = ReadTexDisplayMathText(text, PasteConvertOptions());
    const auto warn = [&reading](int result) {
        if (result == 1 && !reading.warning.empty()) {
            Messages().Show(reading.warning);
        }
        return result;
    };
    // No tree means the reading came back as QXF text or not at all. Such text goes through
    // LoadQxfText, which does its own refresh, so the steps below are for a tree alone.
    if (reading.tree == nullptr) {
        return reading.qxf.empty() ? 0 : warn(LoadQxfText(reading.qxf, title));
    }
    ceq* root = reading.tree;
    ceqn::SetFlagsRecursive(root, 0x4000, true);
    ceqn::RecognizeFunctions(root);
    ceqn_editor* engine = Engine();
    if (!tex_adopt_white(*engine, root, nullptr)) {
        // The tree belongs to this method until ReplaceEquation succeeds, so both failure paths
        // free it with its siblings. After that call the engine holds it, and freeing it here
        // would destroy the open equation.
        yy_free_siblings(root);
        return 0;
    }
    // The history goes with the old tree; the caret stands at the start, nothing selected, scrolled home.
    if (!engine->ReplaceEquation(root)) {
        yy_free_siblings(root);
        return 0;
    }
    engine->scrollOrigin = engine->ScrollFloor();  // home: the top-left corner of what is drawn
    engine->swallowNextChar = 0;
    // The engine's field and the document's flag are cleared together. The size, font and colour
    // commands later copy the engine's field into the flag, so a value left here could mark a
    // freshly read file as changed.
    engine->modified = 0;
    engine->changedSinceAutosave = 0;
    SetModifiedFlag(false);
    lastSaveKind_ = 0;
    RefreshAfterLoad(title, true, true, true);
    return warn(1);
}

namespace {

// Loads what a text-file reader found into the document, titled as given.
TextFileTarget TextTarget(CQuintalexDoc& doc, const QString& title) {
    // The callbacks refer to the document but hold their own copy of the title, so a temporary one
    // from NumberedTitle will do. The target must not outlive the document.
    TextFileTarget target;
    target.loadQxf = [&doc, title](const std::string& qxf) { return doc.LoadQxfText(qxf, title) == 1; };
    target.loadTexDialect = [&doc, title](const std::string& tex) { return doc.InstallTexDialect(tex, title) == 1; };
    return target;
}

QString NumberedTitle(const QString& path, int n) {
    return QString::fromStdString(NumberedFileTitle(path.toStdString(), n));
}

}  // namespace

int CQuintalexDoc::ImportMathTypeOrMathMLText(const QString& path, int n) {
    return ImportMathMLFile(path.toStdString(), n, TextTarget(*this, NumberedTitle(path, n))) ? 1 : 0;
}

int CQuintalexDoc::ImportLaTeXText(const QString& path, int n) {
    return ImportLatexFile(path.toStdString(), n, TextTarget(*this, NumberedTitle(path, n))) ? 1 : 0;
}

int CQuintalexDoc::ImportAsciiMathText(const QString& path) {
    // Plain text files take no number and are titled with the path itself. Only loadQxf is taken
    // from the target, so InstallTexDialect is not reached this way.
    return ImportPlainTextFile(PlainTextNotation::AsciiMath, path.toStdString(), TextTarget(*this, path).loadQxf) ? 1
                                                                                                                  : 0;
}

int CQuintalexDoc::ImportSpeechText(const QString& path) {
    return ImportPlainTextFile(PlainTextNotation::Speech, path.toStdString(), TextTarget(*this, path).loadQxf) ? 1 : 0;
}

// Fills the table that maps a file kind to a call on whichever document is passed in; no entry
// holds a document of its own. The eight open methods share a signature and come from the list,
// and their entries ignore the number, while the MathML and LaTeX imports pass it on.
void CQuintalexDoc::InstallFileKindReaders(FileReaders& readers) {
    using Open = int (CQuintalexDoc::*)(const QString&);
    const std::pair<FileReader, Open> rows[] = {
        {FileReader::OpenMetafile, &CQuintalexDoc::OpenMetafile}, {FileReader::OpenEpsFile, &CQuintalexDoc::OpenEpsFile},
        {FileReader::OpenPdfFile, &CQuintalexDoc::OpenPdfFile},   {FileReader::OpenBmpFile, &CQuintalexDoc::OpenBmpFile},
        {FileReader::OpenJpegFile, &CQuintalexDoc::OpenJpegFile}, {FileReader::OpenGifFile, &CQuintalexDoc::OpenGifFile},
        {FileReader::OpenPngFile, &CQuintalexDoc::OpenPngFile},   {FileReader::OpenSvgFile, &CQuintalexDoc::OpenSvgFile},
    };
    for (const auto& row : rows) {
        // Copies the method pointer out of the row, because rows ends with this function while the
        // stored lambda lives on.
        const Open open = row.second;
        readers[row.first] = [open](CQuintalexDoc& doc, const QString& path, int) { return (doc.*open)(path); };
    }
    readers[FileReader::ImportAsciiMathText] = [](CQuintalexDoc& doc, const QString& path, int) {
        return doc.ImportAsciiMathText(path);
    };
    readers[FileReader::ImportSpeechText] = [](CQuintalexDoc& doc, const QString& path, int) {
        return doc.ImportSpeechText(path);
    };
    readers[FileReader::ImportMathTypeOrMathMLText] = [](CQuintalexDoc& doc, const QString& path, int n) {
        return doc.ImportMathTypeOrMathMLText(path, n);
    };
    readers[FileReader::ImportLaTeXText] = [](CQuintalexDoc& doc, const QString& path, int n) {
        return doc.ImportLaTeXText(path, n);
    };
    readers.isLatexFile = [](CQuintalexDoc&, const QString& path) { return IsLatexTextFile(path.toStdString()); };
    readers.countMathML = [](CQuintalexDoc&, const QString& path, int& count) {
        return CountMathMLEquations(path.toStdString(), count);
    };
    readers.countLatex = [](CQuintalexDoc&, const QString& path, int& count) {
        return CountLatexSegments(path.toStdString(), count);
    };
}

// ---- Writers ----

namespace {

constexpr int32_t kKindWmf = 2, kKindBmp = 3, kKindJpeg = 4, kKindGif = 5, kKindPng = 6, kKindSvg = 7,
                  kKindPdf = kSaveKindPdf, kKindEps = kSaveKindEps;

using PictureWriter = bool (*)(const std::string& path, const CairoCanvas& bitmap, std::string_view payload);

// A null result means the kind is not one of the four bitmap kinds. HasKindWriter and
// WriteFileKind both rely on that, so a new bitmap kind needs a case here and no branch of its own
// there.
PictureWriter PictureWriterOf(int32_t kind) {
    switch (kind) {
        case kKindBmp: return SaveBmpWithEquation;
        case kKindJpeg: return SaveJpegWithEquation;
        case kKindGif: return SaveGifWithEquation;
        case kKindPng: return SavePngWithEquation;
        default: return nullptr;
    }
}

}  // namespace

// Must accept the same kinds as the branches of WriteFileKind. A kind accepted here without a
// branch there would reach the final return false, with no message to the user.
bool CQuintalexDoc::HasKindWriter(int32_t kind) {
    return kind == kKindWmf || kind == kKindSvg || kind == kKindPdf || kind == kKindEps || PictureWriterOf(kind) != nullptr ||
           IsTextFileKind(kind);
}

bool CQuintalexDoc::WriteFileKind(int32_t kind, const QString& path) {
    ceqn_editor* engine = Engine();
    const std::string file = path.toStdString();
    // Each kind first makes its bytes, then writes them through a temporary beside the file: a failed write says
    // so in the box of the QXF save, and the old file, where there was one, stays as it was.
    const bool hadFile = FileStandsAt(path);
    ClearLastWriteError();
    // Turns a writer's result into the return value and shows the box on failure. It needs hadFile
    // from before the write, since afterwards a file at the path would no longer prove that an old
    // one had been there.
    auto written = [&](bool ok) {
        if (!ok) {
            ShowFileNotWritten(path, hadFile);
        }
        return ok;
    };
    if (const PictureWriter write = PictureWriterOf(kind)) {
        // The picture of this document's equation (not the active window's), carrying its QXF text.
        mystring qxf;
        ceqn_export_mgr writer;
        // The length is passed along, so the text does not end early at a zero byte. A document
        // that could not be written and an empty pack both give an empty payload, and the one test
        // below catches both before a bitmap is drawn.
        const std::string payload = writer.WriteDocument(engine, qxf)
                                        ? PackQXFText(std::string_view(qxf.c_str(), qxf.GetLength()))
                                        : std::string();
        if (payload.empty()) {
            ShowSaveFailure(path, kEquationNotWritten);
            return false;
        }
        CairoCanvas bitmap;
        if (!MakeEquationBitmap(engine, engine->GetRoot(), GetExportRate(), bitmap)) {
            ShowSaveFailure(path, kPictureNotDrawn);
            return false;
        }
        return written(write(file, bitmap, payload));
    }
    if (kind == kKindSvg) {
        std::string svg;
        std::string error;
        if (!svg_equation_document(engine, svg, error)) {
            ShowSaveFailure(path, kEquationNotWritten);
            return false;
        }
        return written(WriteFileReplacing(file, svg));
    }
    if (kind == kKindPdf) {
        std::string failure;
        // This call is given the path and writes the file itself, so it can fail in making the PDF
        // or in writing it. pdf_file_not_written() separates the two: a write failure gets the
        // common box, and any other shows the returned text, with the line about the old file
        // added if there was one.
        if (pdf_save_equation(engine, file, failure)) {
            return true;
        }
        if (pdf_file_not_written()) {
            ShowFileNotWritten(path, hadFile);
        } else {
            Messages().Show(hadFile ? failure + "\n" + kOldFileKept : failure);
        }
        return false;
    }
    if (kind == kKindEps) {
        // The EPS text carries the equation's block, so the file opens again as this equation.
        mystring full;
        mystring body;
        if (!epsf_write_equation(engine, full, body)) {
            ShowSaveFailure(path, "the PostScript of this equation could not be made");
            return false;
        }
        return written(WriteFileReplacing(file, std::string_view(full.c_str(), full.GetLength())));
    }
    if (IsTextFileKind(kind)) {
        // The TeX dialect writes nothing for an empty text; the other kinds always write what they made.
        std::string text;
        // For kind 23 an empty text returns true without a write, so a file already at the path
        // keeps its content. For the other text kinds an empty text is written like any other.
        if (!BuildTextFile(*engine, kind, text)) {
            return false;
        }
        // Text files are UTF-8, without a byte-order mark.
        return (kind == 23 && text.empty()) || written(WriteFileReplacing(file, text));
    }
    if (kind == kKindWmf) {
        std::string bytes;
        if (!WriteEmfWithEquation(engine, GetExportRate(), nullptr, bytes)) {
            ShowSaveFailure(path, kPictureNotDrawn);
            return false;
        }
        // The notice below concerns a file that has been written, so a failed write returns first.
        // The notice has no bearing on the result, which is true once the bytes are in place.
        if (!written(WriteFileReplacing(file, bytes))) {
            return false;
        }
        if (AppProfile().GetInt("QXSetting", "NoticeFontWMF", 1) == 1) {
            NoticeBox notice(GetMainFrameWnd());
            notice.ShowOnce(QString::fromUtf8("Target computer that receives this WMF file may not display the "
                                              "equation correctly if Quintalex fonts are not installed.\n\nIn this "
                                              "case, Quintalex fonts can be installed by using any Quintalex "
                                              "installer."),
                            "NoticeFontWMF");
        }
        return true;
    }
    return false;
}
