/*
 * Edits a matrix description in a modal dialog: two count fields, two groups of picture radio
 * buttons and a small grid in which partition lines are clicked and dragged. The dialog owns one
 * spec and one grid layout, and the grid view works on both by reference, so a click in the view
 * changes the dialog's values at once. The other controls write into the spec from their signals,
 * except the check box, which is read on OK, and ShowValues carries the spec back into them.
 * InitFromMatrix loads an existing matrix and CreateMatrix builds a new one from the values, while
 * the palette service starts from plain counts and returns the spec alone.
 */
#include "ui/dialogs/matrix_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "app/framework/resources.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/messages.h"
#include "ui/dialogs/dialog_buttons.h"

namespace {

constexpr int kColumnsEdit = 1001;
constexpr int kRowsEdit = 1004;
constexpr int kSameWidth = 1257;
constexpr int kGridView = 1000;
// The seven column buttons take ids 1263 to 1269 in the order of their alignment values, so id and
// value convert by adding or subtracting this base. The vertical ids below do not follow their
// values and need an explicit mapping.
constexpr int kFirstColumnAlign = 1263;  // 1263 + alignment 0 to 6
constexpr int kVerticalTop = 1260;       // alignment 1
constexpr int kVerticalBaseline = 1261;  // alignment 0
constexpr int kVerticalBottom = 1262;    // alignment 2

const QColor kCellGrey(198, 198, 198);
const QColor kGuideGrey(200, 200, 200);

// The radio pictures, drawn from small matrices: three rows of bars of different lengths in a column aligned
// left, centred, right, at "=" (twice), at "." and at ","; and a 2 x 2 matrix above, on and below a baseline.
QPixmap ColumnAlignPicture(int align) {
    QPixmap picture(28, 22);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(Qt::black);
    const int lengths[] = {14, 8, 11};
    for (int row = 0; row < 3; ++row) {
        const int y = 4 + row * 6;
        const int len = lengths[row];
        // x starts as the left-aligned position; the branches replace it. For the first bar of
        // length 14, centred gives 14 - 7 = 7 and right gives 26 - 14 = 12, so right-aligned bars
        // end at x 26.
        int x = 2;
        if (align == 1) {
            x = 14 - len / 2;
        } else if (align == 2) {
            x = 26 - len;
        } else if (align >= 3) {
            x = 14 - (row == 1 ? 3 : len / 2);  // the marks line up at the middle
        }
        p.fillRect(x, y, len, 2, Qt::black);
        if (align >= 3) {
            const int mx = 14;
            // Alignments 3 and 4 share one picture, with a red stroke above and below each bar. 5
            // and 6 get a mark below the bar instead, 2 pixels high for 5 and 3 for 6, which is
            // all that tells those two apart.
            if (align <= 4) {
                p.fillRect(mx - 1, y - 2, 3, 1, Qt::red);
                p.fillRect(mx - 1, y + 3, 3, 1, Qt::red);
            } else {
                p.fillRect(mx, y + 3, 2, align == 6 ? 3 : 2, Qt::red);
            }
        }
    }
    return picture;
}

QPixmap VerticalAlignPicture(int align) {
    QPixmap picture(28, 22);
    picture.fill(Qt::white);
    QPainter p(&picture);
    const int baseline = 11;
    p.setPen(Qt::red);
    p.drawLine(0, baseline, 27, baseline);
    // 1 top: the first row on the baseline; 2 bottom: the last row on it; 0: centred on it.
    const int top = align == 1 ? baseline - 4 : align == 2 ? baseline - 14 : baseline - 9;
    // Two rows of 5-pixel squares, 9 pixels apart. With alignment 2 the second row covers y 6 to
    // 10 and so stands right above the red line at 11; with alignment 1 the first row covers y 7
    // to 11 and ends on it.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            p.fillRect(8 + c * 7, top + r * 9, 5, 5, Qt::black);
        }
    }
    return picture;
}

// Pictures 460 to 462 (vertical alignment top, baseline, bottom) and 463 to 469 (column alignment 0 to 6).
constexpr int32_t kFirstPicture = 460;
constexpr int32_t kFirstColumnPicture = 463;
constexpr int32_t kLastPicture = 469;

void RegisterMatrixPictures() {
    // The static initializer runs the registration once per process, however many dialogs are
    // opened; later calls only find the variable already set.
    static const bool registered = [] {
        RegisterBitmapGenerator(kFirstPicture, kLastPicture, [](int32_t id) {
            // One generator serves both ranges. Id 465, for example, becomes column alignment 465
            // - 463 = 2.
            if (id >= kFirstColumnPicture) {
                return ColumnAlignPicture(id - kFirstColumnPicture).toImage();
            }
            // Picture order is top, baseline, bottom, which is alignment 1, 0, 2: id 460 looks up
            // 1 and id 461 looks up 0.
            const int vertical[] = {1, 0, 2};
            return VerticalAlignPicture(vertical[id - kFirstPicture]).toImage();
        });
        return true;
    }();
    (void)registered;
}

// A cleared line: absent, over the whole gap.
void ClearLines(ctempl_matrix::spec& spec) {
    // The fields are present, first and last. The end 31 may lie beyond the actual count, because
    // MatrixLineSegment cuts it to the cells there are when drawing.
    for (auto& line : spec.hlines) {
        line = {0, 0, 31};
    }
    for (auto& line : spec.vlines) {
        line = {0, 0, 31};
    }
}

// Builds a radio button that shows a picture instead of text. The picture ids have to be
// registered before this runs, which is why the dialog's constructor calls RegisterMatrixPictures
// ahead of creating any button.
QRadioButton* PictureRadio(QWidget* parent, int id, int32_t pictureId) {
    const QPixmap picture = QPixmap::fromImage(LoadBitmapResource(pictureId));
    auto* radio = new QRadioButton(parent);
    radio->setIcon(QIcon(picture));
    radio->setIconSize(picture.size());
    radio->setAutoExclusive(false);  // the dialog keeps each group exclusive itself
    SetDlgItemId(radio, id);
    return radio;
}

}  // namespace

// ---- Grid view ----

CMatrixView::CMatrixView(ctempl_matrix::spec& spec, MatrixGridLayout& layout, QWidget* parent)
    : QWidget(parent), spec_(spec), layout_(layout) {
    // The size is fixed because the layout works with absolute pixels for a 179 x 179 view and has
    // no scaling. The spec and layout are held as references, so they must live as long as the
    // view is painted or clicked.
    setFixedSize(MatrixGridLayout::kViewSize, MatrixGridLayout::kViewSize);
    SetDlgItemId(this, kGridView);
}

// Maps a stored dash style to a Qt pen style; 0 and any value outside 1 to 4 give a solid line.
Qt::PenStyle CMatrixView::PenStyleOf(int32_t style) {
    switch (style) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        default:
            return Qt::SolidLine;
    }
}

// Paints in layers: background, cells, white gaps, then lines, so that nothing drawn earlier
// covers a line.
void CMatrixView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int32_t rows = static_cast<int32_t>(spec_.rows);
    const int32_t columns = static_cast<int32_t>(spec_.columns);
    // The counts index the layout's arrays of 32 records below, and a matrix taken from a document
    // brings its own counts. Outside 1 to 31 the view stays blank.
    if (rows < 1 || rows > MatrixGridLayout::kMaxCount || columns < 1 || columns > MatrixGridLayout::kMaxCount) {
        return;
    }
    const MatrixGridLayout& g = layout_;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            const QRect cell(g.gridLeft + c * (g.cellWidth + g.columnGap), g.gridTop + r * (g.cellHeight + g.rowGap),
                             g.cellWidth, g.cellHeight);
            p.fillRect(cell, kCellGrey);
            p.setPen(Qt::black);
            // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
            // height, so the outline is pulled in by one to stay inside the cell.
            p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    }
    // One past the last pixel of the square: 7 + 165 = 172. A QRect made from two points includes
    // both corners, hence the - 1 on each exclusive edge below.
    const int32_t edge = MatrixGridLayout::kOrigin + MatrixGridLayout::kSquare;
    for (int32_t i = 0; i + 1 < rows; ++i) {
        const MatrixRect& s = g.horizontal[i].strip;
        p.fillRect(QRect(QPoint(MatrixGridLayout::kOrigin, s.top), QPoint(edge - 1, s.bottom - 1)), Qt::white);
    }
    for (int32_t i = 0; i + 1 < columns; ++i) {
        const MatrixRect& s = g.vertical[i].strip;
        p.fillRect(QRect(QPoint(s.left, MatrixGridLayout::kOrigin), QPoint(s.right - 1, edge - 1)), Qt::white);
    }
    // Handles both directions: count is the number of rows or columns, giving count - 1 inner
    // gaps, and along is the number of cells a line in such a gap can span.
    auto drawLines = [&](bool horizontal, int32_t count, int32_t along) {
        for (int32_t i = 0; i + 1 < count; ++i) {
            const ctempl_matrix::spec::line& line = horizontal ? spec_.hlines[i] : spec_.vlines[i];
            const MatrixLineRecord& record = horizontal ? g.horizontal[i] : g.vertical[i];
            // A line can be present and still start beyond the current cells after a count was
            // lowered. It is then treated as absent here, but stays in the spec and shows again
            // when the count grows.
            if (line.present != 0 && MatrixLineVisible(line, along)) {
                const MatrixSegment seg = MatrixLineSegment(spec_, g, horizontal, i);
                p.setPen(QPen(Qt::black, 1, PenStyleOf(record.style)));
                p.drawLine(seg.x1, seg.y1, seg.x2, seg.y2);
            } else {
                // A gap without a visible line gets a thin grey guide, always solid whatever style
                // its record holds, which marks where a click adds a line.
                p.setPen(QPen(kGuideGrey, 1, Qt::SolidLine));
                const MatrixRect& s = record.strip;
                if (horizontal) {
                    const int32_t y = (s.top + s.bottom) / 2;
                    p.drawLine(s.left, y, s.right, y);
                } else {
                    const int32_t x = (s.left + s.right) / 2;
                    p.drawLine(x, s.top, x, s.bottom);
                }
            }
        }
    };
    drawLines(true, rows, columns);
    drawLines(false, columns, rows);
}

// Hit-tests the gaps first, then acts by button: right changes the dash style, left adds or
// removes a line. Presses on cells or outside the grid do nothing.
void CMatrixView::mousePressEvent(QMouseEvent* event) {
    const int32_t x = event->position().toPoint().x();
    const int32_t y = event->position().toPoint().y();
    const int32_t rows = static_cast<int32_t>(spec_.rows);
    const int32_t columns = static_cast<int32_t>(spec_.columns);
    bool horizontal = false;
    int32_t index = -1;
    if (!MatrixGapAt(layout_, rows, columns, x, y, &horizontal, &index)) {
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (CycleMatrixLineStyle(spec_, layout_, horizontal, index)) {
            update();
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Position along the gap is x for a horizontal gap and y for a vertical one; it decides which
    // cell a new line starts on.
    const int32_t cell = MatrixCellUnder(layout_, rows, columns, horizontal, horizontal ? x : y);
    // True means a new line was started, so the drag state is set and moves will stretch it. After
    // a removal no drag begins, otherwise the next move would write to a line that is gone.
    if (ToggleMatrixLine(spec_, layout_, horizontal, index, cell)) {
        dragging_ = true;
        dragLine_ = index;
        dragIsHorizontal_ = horizontal ? 1 : 0;
        lastCell_ = cell;
    }
    update();
}

// Moves only the line's last end; the first stays on the cell that was pressed. Dragging backwards
// therefore leaves last below first, which the drawing and visibility code allow for by taking the
// smaller and the larger of the two.
void CMatrixView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || dragLine_ < 0 || dragLine_ >= 32) {
        return;
    }
    const bool horizontal = dragIsHorizontal_ == 1;
    const QPoint at = event->position().toPoint();
    // Only the coordinate along the gap counts, so the pointer may leave the strip sideways during
    // a drag. Beyond either end of the grid the result is the first or the last cell.
    const int32_t cell = MatrixCellUnder(layout_, static_cast<int32_t>(spec_.rows),
                                         static_cast<int32_t>(spec_.columns), horizontal, horizontal ? at.x() : at.y());
    (horizontal ? spec_.hlines : spec_.vlines)[dragLine_].last = cell;
    // Many moves stay within one cell; repainting only on a change of cell avoids needless work.
    if (cell != lastCell_) {
        lastCell_ = cell;
        update();
    }
}

void CMatrixView::mouseReleaseEvent(QMouseEvent*) { EndDrag(); }

// Returns all drag fields to their idle values, so that a later move without a new press is
// ignored.
void CMatrixView::EndDrag() {
    dragging_ = false;
    dragLine_ = dragIsHorizontal_ = lastCell_ = -1;
}

// ---- Dialog ----

CMatrixDialog::CMatrixDialog(QWidget* parent, int32_t columns, int32_t rows) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Matrix"));
    RegisterMatrixPictures();
    spec_.rows = static_cast<uint32_t>(rows);
    spec_.columns = static_cast<uint32_t>(columns);
    spec_.rowAlign = 0;
    spec_.columnAlign = 1;
    ClearLines(spec_);
    // The layout must be computed before the view first paints, since the view only reads cell
    // sizes and strips.
    LayoutMatrixGrid(layout_, rows, columns);

    auto* top = new QVBoxLayout(this);
    auto* counts = new QHBoxLayout;
    // Up to nine digits may be typed, and an empty field is allowed so the user can clear it and
    // retype. The range 1 to 31 is checked in OnCountEdited, not here.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this);
    columnsEdit_ = new QLineEdit(this);
    rowsEdit_ = new QLineEdit(this);
    for (auto [edit, id, label] : {std::tuple{columnsEdit_, kColumnsEdit, "Column:"},
                                   std::tuple{rowsEdit_, kRowsEdit, "Row :"}}) {
        edit->setValidator(digits);
        BeepOnRefusedInput(edit);  // a fraction or a sign is no count
        edit->setMaximumWidth(50);
        SetDlgItemId(edit, id);
        counts->addWidget(new QLabel(QString::fromLatin1(label), this));
        counts->addWidget(edit);
    }
    counts->addStretch();
    top->addLayout(counts);

    auto* aligns = new QHBoxLayout;
    auto* columnGroup = new QGroupBox(QStringLiteral("Align:"), this);
    auto* columnGrid = new QGridLayout(columnGroup);
    for (int a = 0; a <= 6; ++a) {
        QRadioButton* radio = PictureRadio(columnGroup, kFirstColumnAlign + a, kFirstColumnPicture + a);
        // Alignments 0 to 2 fill the first row and 3 to 6 the second.
        columnGrid->addWidget(radio, a < 3 ? 0 : 1, a < 3 ? a : a - 3);
        // clicked comes from the user's action and not from setChecked, so ShowValues can set the
        // buttons without running this handler or marking an alignment as chosen.
        connect(radio, &QRadioButton::clicked, this, [this, a] {
            spec_.columnAlign = static_cast<uint32_t>(a);
            columnAlignChosen_ = true;
            ShowValues();
        });
    }
    aligns->addWidget(columnGroup);
    auto* verticalGroup = new QGroupBox(QStringLiteral("Align:"), this);
    auto* verticalBox = new QVBoxLayout(verticalGroup);
    for (auto [id, value] : {std::pair{kVerticalTop, 1}, std::pair{kVerticalBaseline, 0},
                             std::pair{kVerticalBottom, 2}}) {
        // The ids 1260 to 1262 run in picture order, so the offset gives pictures 460 to 462
        // directly, while the spec value comes from the pair.
        QRadioButton* radio = PictureRadio(verticalGroup, id, kFirstPicture + (id - kVerticalTop));
        verticalBox->addWidget(radio);
        // A plain copy for the lambda to capture; capturing a structured binding is not allowed
        // before C++20.
        const uint32_t chosen = static_cast<uint32_t>(value);
        connect(radio, &QRadioButton::clicked, this, [this, chosen] {
            spec_.rowAlign = chosen;
            ShowValues();
        });
    }
    aligns->addWidget(verticalGroup);
    top->addLayout(aligns);

    auto* lower = new QHBoxLayout;
    view_ = new CMatrixView(spec_, layout_, this);
    lower->addWidget(view_);
    auto* side = new QVBoxLayout;
    sameWidth_ = new QCheckBox(QStringLiteral("Same width for Columns"), this);
    // The box cannot be changed by the user, but it still carries the flag: ShowValues sets it
    // from the spec and accept reads it back, so a matrix's value passes through.
    sameWidth_->setEnabled(false);
    SetDlgItemId(sameWidth_, kSameWidth);
    side->addWidget(sameWidth_);
    side->addStretch();
    side->addWidget(MakeOkCancel(this, Qt::Vertical));
    lower->addLayout(side);
    top->addLayout(lower);

    // Looks the radio buttons up by id, so it can run only after all controls exist.
    ShowValues();
    connect(columnsEdit_, &QLineEdit::textChanged, this, [this] { OnCountEdited(columnsEdit_, true); });
    connect(rowsEdit_, &QLineEdit::textChanged, this, [this] { OnCountEdited(rowsEdit_, false); });
}

void CMatrixDialog::ShowValues() {
    // Without the blockers setText would fire textChanged and run OnCountEdited, which could show
    // the count message or lay out the grid again while values are merely being displayed.
    const QSignalBlocker blockColumns(columnsEdit_);
    const QSignalBlocker blockRows(rowsEdit_);
    // Rewrites both fields from the spec, so a field the user had emptied gets its last accepted
    // count back as soon as an alignment is clicked.
    columnsEdit_->setText(QString::number(spec_.columns));
    rowsEdit_->setText(QString::number(spec_.rows));
    const int32_t shownAlign = ShownColumnAlign();
    for (int a = 0; a <= 6; ++a) {
        auto* radio = GetDlgItem<QRadioButton>(this, kFirstColumnAlign + a);
        // Columns of different alignments check no button: an exclusive button cannot be unchecked otherwise.
        radio->setAutoExclusive(false);
        radio->setChecked(shownAlign == a);
        radio->setAutoExclusive(true);
    }
    // These three are not auto-exclusive, so each is set on its own from rowAlign. Setting all of
    // them is what clears the one clicked before; a value outside 0 to 2 leaves all three
    // unchecked.
    GetDlgItem<QRadioButton>(this, kVerticalTop)->setChecked(spec_.rowAlign == 1);
    GetDlgItem<QRadioButton>(this, kVerticalBaseline)->setChecked(spec_.rowAlign == 0);
    GetDlgItem<QRadioButton>(this, kVerticalBottom)->setChecked(spec_.rowAlign == 2);
    sameWidth_->setChecked(spec_.sameWidth != 0);
}

int32_t CMatrixDialog::ShownColumnAlign() const {
    // An explicit choice overrides the columns' own alignments, and a new matrix has none to
    // compare.
    if (columnAlignChosen_ || columnAligns_.empty()) {
        return static_cast<int32_t>(spec_.columnAlign);
    }
    const uint32_t first = columnAligns_.front();
    const bool same = std::all_of(columnAligns_.begin(), columnAligns_.end(), [first](uint32_t a) { return a == first; });
    // Columns {2, 2} show 2, columns {2, 0} show no button. A shared value above 6 has no button
    // either and gives -1 too.
    return same && first <= 6 ? static_cast<int32_t>(first) : -1;
}

// Runs on each change of a count field and keeps spec, layout and view in step. Values out of
// range never reach the spec: the field is replaced first, and that change calls this method again
// with a valid number.
void CMatrixDialog::OnCountEdited(QLineEdit* edit, bool columns) {
    const QString text = edit->text();
    if (text.isEmpty()) {
        return;  // an empty field waits for OK
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value >= 32) {
        // Said, not silently taken back: the field shows the largest count.
        Messages().Show(kCountMessage);
        edit->setText(QStringLiteral("31"));  // runs this again with 31
        return;
    }
    if (value < 1) {
        Messages().Show(kCountMessage);
        edit->setText(QStringLiteral("4"));
        return;
    }
    (columns ? spec_.columns : spec_.rows) = static_cast<uint32_t>(value);
    // Lines are left alone when a count changes, so going from 5 rows to 3 and back restores those
    // hidden in between.
    LayoutMatrixGrid(layout_, static_cast<int32_t>(spec_.rows), static_cast<int32_t>(spec_.columns));
    view_->update();
}

void CMatrixDialog::accept() {
    // A field left empty is answered as a count below 1: the message, 4, and the dialog stays open.
    for (QLineEdit* edit : {columnsEdit_, rowsEdit_}) {
        if (edit->text().isEmpty()) {
            Messages().Show(kCountMessage);
            // The setText also runs OnCountEdited, so the spec already holds 4 when the user
            // presses OK again.
            edit->setText(QStringLiteral("4"));
            return;
        }
    }
    // The counts, alignments and lines were stored as they were edited; this flag is the one value
    // still to be collected.
    spec_.sameWidth = sameWidth_->isChecked() ? 1 : 0;
    QDialog::accept();
}

// Replaces the dialog's values with those of an existing matrix. For anything that is not a matrix
// it returns before changing a value, and the constructor's defaults stay.
void CMatrixDialog::InitFromMatrix(const ceq* matrix) {
    const ceq_info* found = ceq::GetInfo(matrix);
    if (found == nullptr || !found->IsKindOf(cinfo_matrix::kClassName)) {
        return;
    }
    const auto* info = static_cast<const cinfo_matrix*>(found);
    spec_.rows = info->rows;
    spec_.columns = info->columns;
    spec_.rowAlign = info->rowAlign;
    spec_.columnAlign = info->columnAlign;
    spec_.sameWidth = info->sameWidth;
    // No control shows this flag; it is copied only so that the rebuilt matrix receives it again.
    spec_.secondFlag = info->secondFlag;
    columnAligns_.clear();
    columnAlignChosen_ = false;
    // Stops at the matrix's column count even if there are more children.
    for (const ceq* column = matrix->firstChild; column != nullptr && columnAligns_.size() < info->columns;
         column = column->next) {
        const ceq_info* own = ceq::GetInfo(column);
        // A child of another kind still gets an entry, with the matrix's alignment, so that index
        // c in the vector remains column c.
        columnAligns_.push_back(own != nullptr && own->IsKindOf(cinfo_multibox::kClassName)
                                    ? static_cast<const cinfo_multibox*>(own)->first
                                    : info->columnAlign);
    }
    ClearLines(spec_);
    // LayoutMatrixGrid keeps dash styles, so a fresh layout is needed to set every gap back to
    // solid.
    layout_ = MatrixGridLayout();
    LayoutMatrixGrid(layout_, static_cast<int32_t>(spec_.rows), static_cast<int32_t>(spec_.columns));
    // Every line of the matrix is taken, the one below the last row and right of the last column too: it goes
    // back out unchanged.
    for (bool horizontal : {true, false}) {
        const uint32_t count = horizontal ? spec_.rows : spec_.columns;
        for (uint32_t i = 0; i < count && i < 32; ++i) {
            uint32_t first = 0, last = 0;
            ceq* node = nullptr;
            if (horizontal) {
                info->GetHLine(i, &first, &last, &node);
            } else {
                info->GetVLine(i, &first, &last, &node);
            }
            // node stays null where the matrix has no line in this gap, and the cleared entry is
            // then kept.
            if (node != nullptr) {
                (horizontal ? spec_.hlines : spec_.vlines)[i] = {1, static_cast<int32_t>(first),
                                                                 static_cast<int32_t>(last)};
            }
        }
    }
    ShowValues();
    view_->update();
}

// Builds the matrix from the spec, then puts the kept columns' own alignments back over the
// uniform one.
ceq* CMatrixDialog::CreateMatrix() const {
    ceq* built = ctempl_matrix::CreateFromSpec(spec_);
    // After a click on a column alignment, that choice holds for every column and nothing is
    // restored.
    if (built == nullptr || columnAlignChosen_) {
        return built;
    }
    // The alignment was left as it was: each column kept keeps its own (a derivation's right and left columns stay
    // as they are when a row or a rule is added); a new column takes the matrix's.
    size_t c = 0;
    // Stops at the shorter of the two lists. With {2, 0} taken and three columns built, the first
    // two get 2 and 0 and the third is untouched; with one column built, only 2 is used.
    for (ceq* column = built->firstChild; column != nullptr && c < columnAligns_.size(); column = column->next, ++c) {
        ceq_info* own = ceq::GetInfo(column);
        if (own != nullptr && own->IsKindOf(cinfo_multibox::kClassName)) {
            static_cast<cinfo_multibox*>(own)->first = columnAligns_[c];
        }
    }
    return built;
}

// ---- Palette service ----

std::optional<ctempl_matrix::spec> CMatrixPaletteDialogs::RunMatrixDialog(ceqn_editor&, uint32_t rows,
                                                                          uint32_t columns) {
    // The service passes rows first while the dialog takes columns first, so the order is swapped
    // here.
    CMatrixDialog dialog(nullptr, static_cast<int32_t>(columns), static_cast<int32_t>(rows));
    if (RunModal(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    // The spec is copied into the result before the dialog is destroyed. Dash styles live in the
    // layout, not in the spec, so they end with the dialog.
    return dialog.Spec();
}
