/*
 * Shows the clips of one folder as a scrolling grid of cards and lets the user insert, copy,
 * rename, delete, sort and drag them. Opening a folder fills items_, with each equation drawn once
 * into a card image that painting then copies. Code that scrolls may set firstRow_ out of range
 * and call Redraw, which clamps it and derives firstItem_, the base for painting and hit testing.
 * New, renamed and deleted files reach the disk at once, but the order is written when the folder
 * is left or the palette destroyed. Create has to run before a folder is opened or a clip renamed.
 */
#include "ui/frames/clips/clips_palette.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "app/framework/system_colors.h"
#include "app/app_modes.h"
#include "app/equation_clipboard.h"
#include "app/framework/resources.h"
#include "app/framework/ui_fonts.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/caction_copy.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "exchange/equation_metafile.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/import_switches.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "ui/frames/colour/colour_bar.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/size_info_bar.h"

namespace {

constexpr int32_t kCardPictureId = 1448;
// Opaque, so that it compares equal to a pixel whose alpha was filled in by the conversion from
// RGB32.
constexpr QRgb kKeyColour = 0xFFFF00FFu;
constexpr int kLabelFontPixels = 11;  // Arial 8 points on a 96 dpi screen
constexpr int kClipNameLimit = 64;
// Pictures larger than this many pixels at 300 % are drawn at a smaller zoom first.
constexpr int64_t kMaxPicturePixels = 16 * 1024 * 1024;
constexpr uint32_t kPaletteRefreshAll = 7;

QString MimeQxf() { return QString::fromLatin1(kMimeQuintalex.data(), static_cast<qsizetype>(kMimeQuintalex.size())); }

// A plain light card with a grey edge on the key colour.
QImage MakeCardPicture() {
    QImage image(clips::kCardWidth, clips::kCardHeight, QImage::Format_RGB32);
    image.fill(kKeyColour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(160, 160, 160));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRect(2, 2, clips::kCardWidth - 6, clips::kCardHeight - 6));
    p.setPen(QColor(210, 210, 210));
    p.drawLine(4, clips::kCardHeight - 3, clips::kCardWidth - 3, clips::kCardHeight - 3);
    p.drawLine(clips::kCardWidth - 3, 4, clips::kCardWidth - 3, clips::kCardHeight - 3);
    return image;
}

const QImage& CardPicture() {
    // The generator must be registered before the image is loaded under the same id below. As
    // local statics both run once, in this order, on the first call.
    static const bool registered = [] {
        RegisterBitmapGenerator(kCardPictureId, kCardPictureId, [](int32_t) { return MakeCardPicture(); });
        return true;
    }();
    (void)registered;
    static const QImage card = LoadBitmapResource(kCardPictureId).convertToFormat(QImage::Format_RGB32);
    return card;
}

// The grey frame around a rectangle: four outlines 1 pixel apart from just inside to 2 pixels outside.
void DrawGrayFrame(QPainter& p, const QRect& r, const QColor& colour) {
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    for (int d = -1; d <= 2; ++d) {
        // A 1 pixel pen makes drawRect paint one pixel beyond the given width and height, and the
        // -1 takes that back: with d = 0 the outline lies exactly on the rectangle's own edge
        // pixels.
        p.drawRect(r.adjusted(-d, -d, d - 1 + 0, d - 1 + 0));
    }
}

void DrawMarkLines(QPainter& p, int x0, int top, int bottom) {
    p.setPen(QPen(Qt::black, 1));
    // Four lines side by side make one solid bar that grows to the left from x0.
    for (int i = 0; i < 4; ++i) {
        p.drawLine(x0 - i, top - 1, x0 - i, bottom + 2);
    }
}

}  // namespace

// ---- ClipNameEdit ----

ClipNameEdit::ClipNameEdit(CMacroPalette* palette) : QPlainTextEdit(palette), palette_(palette) {
    setObjectName(QStringLiteral("clipNameEdit"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameShape(QFrame::Box);
    setContentsMargins(0, 0, 0, 0);
    document()->setDocumentMargin(0);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = toPlainText();
        if (text.size() > kClipNameLimit) {
            // setPlainText would raise textChanged again from inside its own handler. It also puts
            // the cursor at the start, so the cursor is moved to the end for further typing.
            const QSignalBlocker block(this);
            setPlainText(text.left(kClipNameLimit));
            moveCursor(QTextCursor::End);
        }
    });
    hide();
}

void ClipNameEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        palette_->EndRename(false);
        return;
    }
    // Enter arrives here as well and puts a line break into the text; CommitRename later cuts the
    // name at the first one.
    QPlainTextEdit::keyPressEvent(event);
}

void ClipNameEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // EndRename clears the flag before it hides the edit, so the loss of focus caused by hiding
    // does not commit a second time, nor commit a rename given up with Escape.
    if (palette_->Renaming()) {
        palette_->EndRename(true);
    }
}

// ---- CMacroPalette ----

CMacroPalette::CMacroPalette(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clipsPalette"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(false);
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setRange(0, 0);
    connect(scrollBar_, &QScrollBar::actionTriggered, this, [this](int action) {
        const int32_t rows = Rows();
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            firstRow_ -= 1;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            firstRow_ += 1;
            break;
        case QAbstractSlider::SliderPageStepSub:
            // A page is one row less than the rows counted, since the last may be cut off, but at
            // least one: 4 rows move by 3, 2 rows by 1.
            firstRow_ -= rows - 1 >= 2 ? rows - 1 : 1;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            firstRow_ += rows - 1 >= 2 ? rows - 1 : 1;
            break;
        case QAbstractSlider::SliderMove:
            // Qt sends this signal after the slider position has changed but before the value
            // follows, so the position has to be read.
            firstRow_ = scrollBar_->sliderPosition();
            break;
        default:
            return;
        }
        if (renaming_) {
            // Taking the focus from the name edit commits the rename before the cards move away
            // beneath it.
            setFocus();
        }
        // The bar shows the clamped row once the layout is done.
        QTimer::singleShot(0, this, [this] { Redraw(); });
    });
    scrollTimer_ = new QTimer(this);
    scrollTimer_->setInterval(static_cast<int>(kDragScrollMs));
    // Drag events may stop while the pointer rests near an edge; the timer goes on scrolling with
    // the last point that dragMoveEvent stored.
    connect(scrollTimer_, &QTimer::timeout, this, [this] { DragScroll(scrollPoint_); });
}

CMacroPalette::~CMacroPalette() {
    if (loaded_) {
        SaveClipList();
    }
}

bool CMacroPalette::Create(QWidget* parent, int id) {
    if (parent != nullptr) {
        setParent(parent);
    }
    setProperty("controlId", id);
    labelFont_ = UiFont("Arial", false, kLabelFontPixels);
    renameEdit_ = new ClipNameEdit(this);
    renameEdit_->setProperty("controlId", kRenameEditId);
    renameEdit_->setFont(labelFont_);
    created_ = true;
    OpenFolder({});
    return true;
}

// ---- Folders ----

bool CMacroPalette::FolderPath(std::string& path) const { return GetClipsFolder(path, folder_); }

bool CMacroPalette::MakeClipPath(const std::string& name, std::string& path) const {
    if (!FolderPath(path)) {
        return false;
    }
    path += name;
    path += clips::kClipExtension;
    return true;
}

void CMacroPalette::SaveClipList() const {
    std::string path;
    if (FolderPath(path)) {
        clips::SaveClipList(path, Names());
    }
}

void CMacroPalette::ReleaseItems() {
    // Only a folder that finished loading gets its order written. Otherwise an empty or
    // half-filled list could replace the order file.
    if (loaded_) {
        SaveClipList();
    }
    loaded_ = false;
    items_.clear();
}

void CMacroPalette::OpenFolder(const std::string& folder) {
    // Has to come before folder_ changes, because the order file's path is built from folder_ and
    // the old list belongs to the old folder.
    ReleaseItems();
    // A name that is not valid opens the same folder as the empty name, the one Create starts
    // with.
    folder_ = clips::IsValidClipFolderName(folder) ? folder : std::string();
    firstRow_ = firstItem_ = 0;
    if (renaming_) {
        // The rename is dropped, not committed: the items are already gone, and clearing the flag
        // before hiding keeps focusOutEvent from committing.
        renaming_ = false;
        renameEdit_->hide();
    }
    selection_ = -1;
    buttonDown_ = dragging_ = false;
    insertionMark_ = dragSource_ = -1;
    lastDragScroll_ = 0;
    LoadFolder();
}

void CMacroPalette::LoadFolder() {
    std::string path;
    if (FolderPath(path)) {
        for (clips::StoredClip& clip : clips::ReadClipFolder(path)) {
            // Passing the file name tells AddClip that the clip is already stored, so loading
            // writes no files. A clip whose text cannot be drawn gets no card.
            AddClip(clip.text, clip.name, std::nullopt, clip.fileName);
        }
    }
    // AddClip leaves the last clip selected and the grid scrolled to its end, so a freshly opened
    // folder is put back to its first clip.
    if (!items_.empty()) {
        firstRow_ = 0;
        selection_ = 0;
    }
    Redraw();
    descending_ = false;
    loaded_ = true;
}

std::vector<std::string> CMacroPalette::Names() const {
    std::vector<std::string> names;
    names.reserve(items_.size());
    for (const auto& item : items_) {
        names.push_back(item->name);
    }
    return names;
}

// ---- Clips ----

QImage CMacroPalette::DrawThumbnail(const std::string& text) const {
    const uint8_t quiet = QuietImportFlag;
    QuietImportFlag = 1;  // a card never asks about the text's version
    std::unique_ptr<EquationSnapshot> snapshot = EquationSnapshot::Read(text, 300);
    QuietImportFlag = quiet;
    if (snapshot == nullptr || snapshot->Root() == nullptr) {
        return {};
    }
    ceqn_editor& engine = snapshot->Engine();
    ceq* root = snapshot->Root();
    myrect box = root->box;
    const int64_t pixels = static_cast<int64_t>(std::max(box.Width(), 0)) * std::max(box.Height(), 0);
    if (pixels > kMaxPicturePixels) {
        // The area grows with the square of the zoom, hence the root. A picture of 8192 x 8192 has
        // four times the allowed pixels, so f is 0.5 and the zoom becomes 150.
        const double f = std::sqrt(static_cast<double>(kMaxPicturePixels) / static_cast<double>(pixels));
        engine.zoom = std::max<uint32_t>(1, static_cast<uint32_t>(300.0 * f));
        // The box still has the size of the old zoom until the layout is done again, so it is read
        // anew afterwards.
        engine.ForceLayoutBox(root);
        box = root->box;
    }
    QImage card = CardPicture();
    if (card.isNull()) {
        return {};
    }
    const int32_t w = box.Width();
    const int32_t h = box.Height();
    // An equation without extent keeps the bare card. A null image is reserved for failure, which
    // AddClip answers by refusing the clip.
    if (w > 0 && h > 0) {
        CairoCanvas canvas;
        if (!canvas.Create(w, h)) {
            return {};
        }
        // The equation's box need not begin at 0, 0; this brings its corner to the corner of the
        // canvas.
        canvas.SetWindowOrigin(box.left, box.top);
        canvas.SetBkMode(BackgroundMode::Transparent);
        ceqn_draw draw(&engine);
        draw.DrawBox(&canvas, root);
        // This QImage uses the canvas's memory without copying it, so the canvas must live as long
        // as the picture is drawn from.
        const QImage picture(canvas.Data(), w, h, canvas.Stride(), QImage::Format_RGB32);
        const clips::CardFit fit = clips::FitCardPicture(w, h);
        QPainter p(&card);
        if (fit.width == w && fit.height == h) {
            p.drawImage(fit.x, fit.y, picture);
        } else if (fit.width > 0 && fit.height > 0) {
            p.drawImage(fit.x, fit.y,
                        picture.scaled(fit.width, fit.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
    // The key colour becomes transparent once, so that painting only copies.
    QImage out = card.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (line[x] == kKeyColour) {
                line[x] = 0;
            }
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Serves three kinds of call. With a file name, as in loading, nothing is written; with only a
// name, the file is created if there is none; with neither, a free numbered name is found first.
// The file is written before the item joins items_, so a failed write leaves the list as it was.
bool CMacroPalette::AddClip(const std::string& text, const std::optional<std::string>& name,
                            const std::optional<QPoint>& point, const std::string& fileName) {
    QImage card = DrawThumbnail(text);
    if (card.isNull()) {
        return false;  // no equation: nothing is stored
    }
    auto item = std::make_unique<ClipItem>();
    item->card = std::move(card);
    item->text = text;
    if (name.has_value()) {
        item->name = *name;
        item->fileName = fileName.empty() ? *name + clips::kClipExtension : fileName;
    } else {
        std::string folder;
        // Gives names such as "clip-1" in the first case and "-1" in the second.
        const std::string base = IsServerStartup() ? "clip" : "";
        if (!FolderPath(folder) || !clips::MakeUniqueClipName(folder, base, item->name) ||
            !clips::CreateClipFile(folder, item->name, text)) {
            Messages().Show(clips::kCouldNotSaveClip);
            return false;
        }
        item->fileName = item->name + clips::kClipExtension;
    }
    if (name.has_value() && fileName.empty()) {
        // A named clip without a file of its own yet.
        std::string folder;
        if (FolderPath(folder) && !PathExists(folder + item->fileName) &&
            !clips::CreateClipFile(folder, item->name, text)) {
            Messages().Show(clips::kCouldNotSaveClip);
            return false;
        }
    }
    int32_t at = Count();
    // A hit puts the new clip in front of the card at the point. A miss, or a call without a
    // point, adds it at the end.
    if (point.has_value() && HitTestItem(*point, at)) {
        items_.insert(items_.begin() + at, std::move(item));
        SelectItem(at);
    } else {
        items_.push_back(std::move(item));
        // Past the last row on purpose: there are never more rows than clips, and the clamping in
        // LayoutCells brings this back to the end position.
        firstRow_ = Count();
        selection_ = Count() - 1;
    }
    if (isEnabled()) {
        Redraw();
    }
    emit countChanged();
    return true;
}

// ---- Grid ----

QSize CMacroPalette::ClientSize() const {
    // The bar's width is taken off even when there is nothing to scroll, so the number of columns
    // does not depend on how many clips there are.
    const int bar = scrollBar_ != nullptr ? scrollBar_->sizeHint().width() : 0;
    return QSize(std::max(0, width() - bar), height());
}

void CMacroPalette::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int bar = scrollBar_->sizeHint().width();
    scrollBar_->setGeometry(std::max(0, width() - bar), 0, bar, height());
    LayoutCells();
}

void CMacroPalette::LayoutCells() {
    const QSize client = ClientSize();
    // Without a usable area the scroll position is left alone and not clamped against meaningless
    // row counts.
    if (client.width() <= 0 || client.height() <= 0) {
        return;
    }
    const int32_t rows = Rows();
    const int32_t columns = Columns();
    const int32_t total = clips::TotalRows(Count(), columns);
    firstRow_ = clips::ClampFirstRow(firstRow_, total, rows);
    const QSignalBlocker block(scrollBar_);
    // The same end position as in ClampFirstRow, so the bar and firstRow_ agree: 5 rows in all
    // with 3 shown give a maximum of 3.
    scrollBar_->setRange(0, std::max(0, total - rows + 1));
    scrollBar_->setPageStep(std::max(1, rows));
    scrollBar_->setValue(firstRow_);
    scrollBar_->setEnabled(total - rows + 1 > 0);
    // Must follow each change of firstRow_ or of the column count, since a cell's clip is found by
    // counting from here.
    firstItem_ = firstRow_ * columns;
}

myrect CMacroPalette::ItemCell(int32_t index) const {
    const int32_t columns = Columns();
    const int32_t shown = Rows() * columns;
    // The place within the shown cells, counted row by row: with 3 columns and firstItem_ 6, index
    // 10 is place 4, which is row 1, column 1.
    const int32_t k = index - firstItem_;
    if (index < 0 || index >= Count() || k < 0 || k >= shown) {
        return myrect();
    }
    return clips::CellRect(k / columns, k % columns);
}

bool CMacroPalette::HitTestItem(QPoint point, int32_t& index) const {
    const int32_t columns = Columns();
    const int32_t shown = Rows() * columns;
    for (int32_t k = 0; k < shown && firstItem_ + k < Count(); ++k) {
        const myrect cell = clips::CellRect(k / columns, k % columns);
        if (point.x() >= cell.left && point.x() < cell.right && point.y() >= cell.top && point.y() < cell.bottom) {
            index = firstItem_ + k;
            return true;
        }
    }
    // A miss, also one in the gap between two cells, answers the position after the last clip. The
    // drop code uses this value directly as "insert at the end".
    index = Count();
    return false;
}

void CMacroPalette::SelectItem(int32_t index) {
    // Scrolls only when the clip is outside the rows shown in full, so selecting a visible card
    // does not make the grid jump.
    firstRow_ = clips::FirstRowForSelection(index, firstRow_, Columns(), Rows());
    selection_ = index;
    Redraw();
}

void CMacroPalette::ScrollBy(int32_t steps) {
    // Positive steps go toward the first clip, matching the sign of the wheel. The result may be
    // out of range until Redraw clamps it.
    firstRow_ -= steps;
    Redraw();
}

void CMacroPalette::Redraw() {
    LayoutCells();
    update();
}

QString CMacroPalette::LabelText(const std::string& name) const {
    const QFontMetrics metrics(labelFont_);
    // Names are file system bytes, so each prefix is decoded before it is measured. ShortenLabel
    // cuts between whole characters, which keeps the prefixes decodable.
    const std::string label = clips::ShortenLabel(name, [&metrics](std::string_view text) {
        return static_cast<int32_t>(
            metrics.horizontalAdvance(QFile::decodeName(QByteArray(text.data(), static_cast<qsizetype>(text.size())))));
    });
    return QFile::decodeName(QByteArray(label.data(), static_cast<qsizetype>(label.size())));
}

void CMacroPalette::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QSize client = ClientSize();
    p.fillRect(QRect(QPoint(0, 0), client), Qt::white);
    p.setFont(labelFont_);
    const int32_t columns = Columns();
    const int32_t shown = Rows() * columns;
    myrect last;
    int32_t lastIndex = -1;
    for (int32_t k = 0; k < shown && firstItem_ + k < Count(); ++k) {
        const int32_t index = firstItem_ + k;
        const ClipItem& item = *items_[static_cast<size_t>(index)];
        const myrect cell = clips::CellRect(k / columns, k % columns);
        p.drawImage(cell.left + 2, cell.top + 2, item.card);
        p.setPen(Qt::black);
        // The width of 98 is the limit ShortenLabel works with, and BeginRename lays the edit over
        // this same rectangle, so the three have to change together.
        p.drawText(QRect(cell.left + 8, cell.top + 85, 98, 17), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   LabelText(item.name));
        if (index == selection_) {
            DrawGrayFrame(p, ToQRect(cell).adjusted(1, 1, -1, -1), QColor(190, 190, 190));
        }
        if (index == insertionMark_) {
            DrawMarkLines(p, cell.left + 2, cell.top, cell.bottom);
        }
        last = cell;
        lastIndex = index;
    }
    // A mark behind the last clip has no cell of its own. It is drawn to the right of the last
    // card, and only if that card was painted in this pass.
    if (insertionMark_ == Count() && Count() > 0 && lastIndex == Count() - 1) {
        DrawMarkLines(p, last.right + 1, last.top, last.bottom);
    }
    p.setPen(QPen(QColor(77, 77, 77), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(1, 1, client.width() - 2, client.height() - 2));
}

// ---- Mouse ----

void CMacroPalette::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        setFocus();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    RefreshPalettes(kPaletteRefreshAll);
    buttonDown_ = true;
    buttonDownPoint_ = event->position().toPoint();
    if (renaming_) {
        // Commits a running rename before selection_ changes, because CommitRename gives the new
        // name to the clip at selection_.
        setFocus();
    }
    int32_t index = 0;
    if (HitTestItem(buttonDownPoint_, index) && index != selection_) {
        selection_ = index;
    }
    update();
}

void CMacroPalette::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        buttonDown_ = false;
    }
}

void CMacroPalette::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    int32_t index = 0;
    // The double click counts only on the selected card; one on empty ground inserts nothing.
    if (selection_ >= 0 && HitTestItem(event->position().toPoint(), index) && index == selection_) {
        InsertSelected();
    }
}

void CMacroPalette::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // A drag starts with the first real movement while the left button is held. It needs an active
    // document, and a selected clip scrolled off above the view cannot be dragged.
    if (renaming_ || !buttonDown_ || point == buttonDownPoint_ || (event->buttons() & Qt::LeftButton) == 0 ||
        selection_ < 0 || selection_ < firstItem_ || GetActiveQuintalexDoc() == nullptr) {
        return;
    }
    const myrect cell = ItemCell(selection_);
    if (point.x() < cell.left || point.x() >= cell.right || point.y() < cell.top || point.y() >= cell.bottom) {
        return;
    }
    StartDrag();
}

void CMacroPalette::StartDrag() {
    // The source and the flags are set before the drag begins, because a drop on this palette
    // during the call below reads them to tell a move from a new clip.
    dragSource_ = selection_;
    dragging_ = true;
    EquationDragFlag = true;
    const ClipItem& item = Item(selection_);
    mystring text;
    text.Assign(item.text.data(), item.text.size());
    BeginEquationDrag(text, 255, this);
    dragging_ = false;
    // The drag takes over the mouse, so mouseReleaseEvent cannot be relied on to clear this. Left
    // set, the next movement could start another drag.
    buttonDown_ = false;
    dragSource_ = -1;
    insertionMark_ = -1;
    scrollTimer_->stop();
    Redraw();
    EquationDragFlag = false;
}

void CMacroPalette::wheelEvent(QWheelEvent* event) {
    setFocus();
    // Fine wheels send small deltas, which are collected until a whole row is due.
    const int32_t rows = wheel_.Add(event->angleDelta().y());
    if (rows != 0) {
        ScrollBy(rows);
    }
    event->accept();
}

void CMacroPalette::contextMenuEvent(QContextMenuEvent* event) {
    int32_t index = 0;
    if (event->reason() == QContextMenuEvent::Keyboard || !HitTestItem(event->pos(), index)) {
        return;
    }
    if (renaming_) {
        // The rename has to be committed while selection_ still points at the clip being renamed;
        // the next step moves it.
        setFocus();
    }
    selection_ = index;
    update();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("clipPopupMenu"));
    const auto add = [&](const char* text, int id) {
        QAction* action = menu.addAction(QString::fromLatin1(text));
        action->setData(id);
    };
    add("Insert Equation", kCmdInsert);
    add("Copy to Clipboard", kCmdCopy);
    menu.addSeparator();
    add("Rename", kCmdRename);
    add("Delete", kCmdDelete);
    menu.addSeparator();
    add("Ascend", kCmdAscend);
    add("Descend", kCmdDescend);
    // exec returns once the menu is closed, with null when nothing was chosen. The command id
    // travels as the action's data.
    if (QAction* chosen = menu.exec(event->globalPos())) {
        RunCommand(chosen->data().toInt());
    }
}

// ---- Commands ----

void CMacroPalette::RunCommand(int id) {
    switch (id) {
    case kCmdInsert:
        InsertSelected();
        break;
    case kCmdCopy:
        CopySelected();
        break;
    case kCmdRename:
        BeginRename();
        break;
    case kCmdDelete:
        DeleteSelected();
        break;
    case kCmdAscend:
        SortItems(false);
        Redraw();
        break;
    case kCmdDescend:
        SortItems(true);
        Redraw();
        break;
    default:
        break;
    }
}

bool CMacroPalette::InsertSelected() {
    // Besides the range check, a selected clip that is scrolled off above the first shown one is
    // not inserted.
    if (selection_ < firstItem_ || selection_ < 0 || selection_ >= Count()) {
        return false;
    }
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    CQuintalexView* view = GetActiveQuintalexView();
    if (doc == nullptr || view == nullptr || doc->Engine() == nullptr) {
        return false;
    }
    ceqn_editor* engine = doc->Engine();
    const std::string& text = Item(selection_).text;
    mystring qxf;
    qxf.Assign(text.data(), text.size());
    const bool inserted = engine->RunMacro(qxf);
    view->UpdateScrollSizes();
    // The inserted equation may bring other colours and sizes, so the open bars are brought up to
    // date; a bar that does not exist is passed over.
    if (FrameBars* bars = FrameBarsInUse()) {
        if (CColorListDialogBar* colours = bars->ColourWindow()) {
            colours->RefreshLists();
        }
        if (CSizeInfoDialogBar* size = bars->SizeInfo()) {
            size->UpdateValues();
        }
    }
    // The engine has a changed mark of its own, and the document's flag is taken from it whether
    // or not the macro reported success.
    doc->SetModifiedFlag(engine->modified != 0);
    view->setFocus();
    view->PresentSequence();
    return inserted;
}

void CMacroPalette::CopySelected() {
    if (selection_ < firstItem_ || selection_ < 0 || selection_ >= Count() || GetActiveQuintalexDoc() == nullptr) {
        return;
    }
    const std::string& text = Item(selection_).text;
    mystring qxf;
    qxf.Assign(text.data(), text.size());
    if (!CopyEquationToClipboard(qxf, 255)) {
        Messages().Show("Could not register Quintalex equation to the Clipboard.");
    }
}

void CMacroPalette::BeginRename() {
    if (selection_ < firstItem_ || selection_ < 0 || selection_ >= Count()) {
        return;
    }
    const myrect cell = ItemCell(selection_);
    const std::string& name = Item(selection_).name;
    renameEdit_->setPlainText(QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size()))));
    renameEdit_->selectAll();
    renameEdit_->ensureCursorVisible();
    renameEdit_->setGeometry(cell.left + 8, cell.top + 85, 98, 17);
    // Shown before it gets the focus, since a hidden widget cannot take the keyboard at once. The
    // flag is set in between, so that any later loss of focus ends the rename.
    renameEdit_->show();
    renaming_ = true;
    renameEdit_->setFocus();
}

void CMacroPalette::EndRename(bool commit) {
    if (!renaming_) {
        return;
    }
    // Cleared first, because a message from CommitRename or hiding the edit can take the focus
    // away and call this method again; the second call then returns at once.
    renaming_ = false;
    if (commit) {
        CommitRename();
    }
    renameEdit_->setGeometry(0, 0, 0, 0);
    renameEdit_->hide();
    // Only a cancelled rename pulls the focus back to the palette. After a commit it stays
    // wherever the user moved it.
    if (!commit) {
        setFocus();
    }
    update();
}

void CMacroPalette::CommitRename() {
    QString typed = renameEdit_->toPlainText();
    // Keeps the first line only, so "abc", a line break and "de" become "abc". The two code points
    // are Unicode's paragraph and line separators.
    const qsizetype lineEnd = typed.indexOf(QRegularExpression(QStringLiteral("[\r\n\u2029\u2028]")));
    if (lineEnd >= 0) {
        typed.truncate(lineEnd);
    }
    QByteArray bytes = QFile::encodeName(typed);
    // Cutting does not make a long name acceptable: 260 bytes are still more than a clip name may
    // have, so RenameClipFile refuses it and the message appears.
    if (bytes.size() > 260) {
        bytes.truncate(260);
    }
    const std::string newName(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (selection_ < 0 || selection_ >= Count()) {
        return;
    }
    ClipItem& item = *items_[static_cast<size_t>(selection_)];
    // RenameClipFile would find the clip's own name taken and report a failure, so an unchanged
    // name leaves quietly here.
    if (newName == item.name && !newName.empty()) {
        return;  // unchanged
    }
    std::string folder;
    if (newName.empty() || !FolderPath(folder) || !clips::RenameClipFile(folder, item.fileName, newName)) {
        Messages().Show(LoadStringResource(clips::kCantRenameClip));
        return;
    }
    // Changed only after the file was renamed, so the item and the disk agree when the rename
    // fails.
    item.name = newName;
    item.fileName = newName + clips::kClipExtension;
}

void CMacroPalette::DeleteSelected() {
    if (selection_ < 0 || selection_ >= Count()) {
        return;
    }
    std::string folder;
    if (!FolderPath(folder)) {
        Messages().Show(LoadStringResource(clips::kCantRemoveClip));
        return;
    }
    const std::string path = folder + Item(selection_).fileName;
    const int32_t check = AppProfile().GetInt("QXSetting", "Check", 1);
    // The question is asked unless the setting is 0; with no setting stored it is asked.
    if (check != 0 && Messages().Ask(LoadStringResource(57658), MessageButtons::OkCancel) != kMessageOk) {
        return;
    }
    // A file that was already missing counts as removed, so its card can still be cleared away.
    if (clips::RemoveClipFile(path) == clips::RemoveResult::Failed) {
        Messages().Show(LoadStringResource(clips::kCantRemoveClip));
        return;
    }
    // selection_ keeps its number and so marks the clip that moved up. After deleting the last of
    // 5, it is 4 with 4 clips left, which the commands' range checks turn away.
    items_.erase(items_.begin() + selection_);
    Redraw();
    emit countChanged();
}

// ---- Sorting ----

void CMacroPalette::SortItems(bool descending) {
    descending_ = descending;
    // The order refers to positions in items_ as Names listed them, so the items must not change
    // before they are moved over below.
    const std::vector<size_t> order = clips::SortOrder(Names(), descending);
    std::vector<std::unique_ptr<ClipItem>> sorted;
    sorted.reserve(items_.size());
    for (const size_t i : order) {
        sorted.push_back(std::move(items_[i]));
    }
    items_ = std::move(sorted);
    emit sortChanged();
}

void CMacroPalette::ToggleSort() {
    // Loading a folder sets descending_ to false, so the first toggle afterwards sorts descending.
    SortItems(!descending_);
    Redraw();
}

// ---- Dragging and dropping ----

void CMacroPalette::MoveItem(QPoint point) {
    int32_t target = Count();
    // A miss sets the target to the end of the list.
    HitTestItem(point, target);
    const int32_t source = dragSource_;
    if (source < 0 || source >= Count() || target == source) {
        return;
    }
    std::unique_ptr<ClipItem> item = std::move(items_[static_cast<size_t>(source)]);
    items_.erase(items_.begin() + source);
    // Taking the item out moves all later ones down by one. Moving B in front of E in A B C D E
    // has source 1 and target 4; inserting at 3 gives A C D B E.
    if (target > source) {
        target -= 1;
    }
    items_.insert(items_.begin() + target, std::move(item));
    SelectItem(target);
    if (isEnabled()) {
        Redraw();
    }
}

void CMacroPalette::DragScroll(QPoint point) {
    const uint32_t now = GetClock().TickMs();
    // Both the timer and the drag events come here, and this holds them together to one row per
    // interval. The unsigned difference stays right when the tick counter wraps: 5 less FFFFFFFB
    // is 10.
    if (now - lastDragScroll_ < kDragScrollMs) {
        return;
    }
    const QSize client = ClientSize();
    // The top and bottom 30 pixels scroll; a point outside the palette does not.
    if (point.y() >= 0 && point.y() < 30) {
        lastDragScroll_ = now;
        ScrollBy(1);
    } else if (point.y() >= client.height() - 30 && point.y() < client.height()) {
        lastDragScroll_ = now;
        ScrollBy(-1);
    }
}

bool CMacroPalette::AcceptsDrag(const QMimeData* data) const {
    // A drag that carries file addresses is turned away even if it offers an equation as well.
    return data != nullptr && !data->hasUrls() && data->hasFormat(MimeQxf());
}

void CMacroPalette::dragEnterEvent(QDragEnterEvent* event) {
    if (!AcceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CMacroPalette::dragMoveEvent(QDragMoveEvent* event) {
    if (!AcceptsDrag(event->mimeData())) {
        insertionMark_ = -1;
        event->ignore();
        return;
    }
    const QPoint point = event->position().toPoint();
    int32_t mark = Count();
    // Over a card the mark goes in front of it; elsewhere it goes behind the last clip.
    HitTestItem(point, mark);
    insertionMark_ = mark;
    DragScroll(point);
    // Kept for the timer, which repeats the scrolling from this point.
    scrollPoint_ = point;
    const int height = ClientSize().height();
    if (point.y() < 30 || point.y() >= height - 30) {
        if (!scrollTimer_->isActive()) {
            scrollTimer_->start();
        }
    } else {
        scrollTimer_->stop();
    }
    Redraw();
    // Answered as a copy even when a card is moved within the palette, since MoveItem does the
    // whole rearranging itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CMacroPalette::dragLeaveEvent(QDragLeaveEvent*) {
    insertionMark_ = -1;
    scrollTimer_->stop();
    update();
}

void CMacroPalette::dropEvent(QDropEvent* event) {
    insertionMark_ = -1;
    scrollTimer_->stop();
    const QMimeData* data = event->mimeData();
    if (!AcceptsDrag(data)) {
        event->ignore();
        update();
        return;
    }
    const QPoint point = event->position().toPoint();
    // Set only while this palette's own drag is running. Then the clip is moved in the list and no
    // file is written; anything else becomes a new clip with a numbered name.
    if (dragging_) {
        MoveItem(point);
    } else {
        const QByteArray bytes = data->data(MimeQxf());
        AddClip(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), std::nullopt, point);
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    update();
}

CMacroPalette* ClipsPaletteInUse() {
    FrameBars* bars = FrameBarsInUse();
    return bars != nullptr ? bars->ClipsPalette() : nullptr;
}

bool MakeClipFromSelection(ceqn_editor* engine) {
    if (engine == nullptr || engine->hasSelection == 0) {
        return false;
    }
    CMacroPalette* palette = ClipsPaletteInUse();
    mystring text;
    if (palette == nullptr || !WriteSelectionText(engine, text)) {
        return false;
    }
    // A clip made from a window is named after it ("Equation-1", "eq" of "eq.qxf"), numbered on when that name
    // is taken; a window whose title makes no file name gives the plain numbered name.
    std::optional<std::string> name;
    std::string base = Cp1252TextToUtf8(std::string_view(engine->title.c_str(), engine->title.GetLength()));
    // Cuts the last extension only, so "a.b.qxf" gives "a.b". A leading dot is no extension, and
    // such a title then fails the name check below.
    if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) {
        base.resize(dot);
    }
    std::string folder;
    if (!IsServerStartup() && clips::IsValidClipName(base) && palette->FolderPath(folder)) {
        std::string numbered;
        // If "eq" is taken, the search goes on with "eq-1". If no name is found at all, `name`
        // stays unset and AddClip picks a plain numbered one.
        if (!PathExists(folder + base + clips::kClipExtension)) {
            name = base;
        } else if (clips::MakeUniqueClipName(folder, base, numbered)) {
            name = numbered;
        }
    }
    // No file name is passed, so AddClip creates the file itself, and without a point the clip
    // goes to the end and is selected.
    return palette->AddClip(std::string(text.c_str(), text.GetLength()), name);
}
