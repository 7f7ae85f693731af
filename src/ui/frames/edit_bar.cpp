/*
 * Builds the main toolbar from code. Create places the format boxes first and then walks the id
 * list, taking each button's action from the command router, or adding one there, and giving it a
 * painted picture and a tooltip. Items are appended in call order, so the order of these steps is
 * the order on the bar. The boxes are only filled and sized here; FormatBoxes connects them to the
 * document afterwards.
 */
#include "ui/frames/edit_bar.h"

#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QToolButton>

#include <algorithm>
#include <string_view>

#include "app/document_command_table.h"
#include "app/framework/command_router.h"
#include "app/framework/ui_fonts.h"
#include "ui/frames/combos/flat_combo_box.h"
#include "ui/frames/combos/font_name_combo.h"
#include "ui/frames/combos/format_combo_rules.h"

namespace {

// The text is used only when Create has to add the action itself; the tip only when the command's
// own prompt yields no tooltip.
struct ButtonText {
    uint32_t id;
    const char* text;
    const char* tip;
};

// The menu texts of the commands the menus do not hold yet, and every button's tip.
constexpr ButtonText kButtons[] = {
    {57601, "&Open...", "Open"},
    {57603, "&Save", "Save"},
    {32789, "Align &Left", "Align Left"},
    {32790, "Align &Center", "Align Center"},
    {32791, "Align &Right", "Align Right"},
    {32799, "&Bold", "Bold"},
    {32798, "&Italic", "Italic"},
    {57643, "&Undo", "Undo"},
    {57644, "&Redo", "Redo"},
    {32775, "&Refresh", "Refresh"},
    {32938, "Define &Spacing...", "Define Spacing"},
    {32822, "C&lips Window", "Clips Window"},
    {32823, "&User Item Toolbar", "User Item Toolbar"},
    {32904, "C&olor Window", "Color Window"},
    {32968, "Nudge Window", "Show/Hide Nudge window"},
    {32981, "Hide all Detached &Palettes", "Hide all Detached Palettes"},
    {32939, "Update equation", "Update equation"},
};

// A linear scan that returns the first match. An id without an entry gives null, which Create
// accepts: a new action then gets an empty text, and the tooltip is left as it was.
const ButtonText* FindButton(uint32_t id) {
    for (const ButtonText& b : kButtons) {
        if (b.id == id) {
            return &b;
        }
    }
    return nullptr;
}

}  // namespace

// Create turns each 0 into a separator. The embedded run's extra id comes last with no separator
// before it, so it joins the group of window buttons.
std::vector<uint32_t> CEditBar::ButtonIds(bool embedded) {
    std::vector<uint32_t> ids = {57601, 57603, 0,     32789, 32790, 32791, 0,     32799, 32798, 0,     57643,
                                 57644, 32775, 0,     32938, 32822, 32823, 32904, 32968, 32981};
    if (embedded) {
        ids.push_back(kUpdateEquationId);
    }
    return ids;
}

// Paints a fresh picture on each call, at the same 19 x 17 size that Create sets as the bar's icon
// size, so the coordinates below are plain icon pixels.
QImage CEditBar::ButtonPicture(uint32_t id) {
    QImage image(19, 17, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    // Draws text rows three pixels apart, starting at y = 3; align is 0 for left, 1 for centre, 2
    // for right. A row 8 wide runs from x = 3 to 10, from 5 to 12 or from 8 to 15. The end is x +
    // w - 1 because drawLine includes both end points.
    auto lines = [&p](std::initializer_list<int> widths, int align) {
        int y = 3;
        for (int w : widths) {
            const int x = align == 0 ? 3 : (align == 1 ? (19 - w) / 2 : 16 - w);
            p.drawLine(x, y, x + w - 1, y);
            y += 3;
        }
    };
    QFont font;
    font.setPixelSize(13);
    switch (id) {
    case 57601:  // an opening folder
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(QPolygon({QPoint(2, 4), QPoint(7, 4), QPoint(8, 6), QPoint(15, 6), QPoint(15, 14), QPoint(2, 14)}));
        break;
    case 57603:  // a disk
        p.setBrush(QColor(60, 90, 160));
        p.drawRect(3, 2, 12, 12);
        p.fillRect(6, 3, 7, 4, Qt::white);
        break;
    case 32789:
        lines({12, 8, 12, 8}, 0);
        break;
    case 32790:
        lines({12, 8, 12, 8}, 1);
        break;
    case 32791:
        lines({12, 8, 12, 8}, 2);
        break;
    case 32799:
    case 32798:
        font.setBold(id == 32799);
        font.setItalic(id == 32798);
        p.setFont(font);
        p.drawText(QRect(0, 0, 19, 17), Qt::AlignCenter, id == 32799 ? QStringLiteral("B") : QStringLiteral("I"));
        break;
    case 57643:
    case 57644: {  // a bent arrow, left for undo and right for redo
        const bool undo = id == 57643;
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Both
        // spans cover the upper half, so only the arrow head's side, x = 4 or x = 14, tells undo
        // from redo.
        p.drawArc(QRect(4, 4, 11, 9), undo ? 0 : 180 * 16, undo ? 180 * 16 : -180 * 16);
        const int x = undo ? 4 : 14;
        p.drawLine(x, 8, x - 2, 5);
        p.drawLine(x, 8, x + 2, 5);
        break;
    }
    case 32775:  // a circular arrow
        // Runs from 30 to 330 degrees, leaving a 60 degree gap at the right; the short line marks
        // the gap's upper end.
        p.drawArc(QRect(4, 3, 11, 11), 30 * 16, 300 * 16);
        p.drawLine(14, 4, 14, 7);
        break;
    case 32938:  // spacing arrows
        p.drawLine(3, 8, 15, 8);
        p.drawLine(3, 8, 6, 5);
        p.drawLine(3, 8, 6, 11);
        p.drawLine(15, 8, 12, 5);
        p.drawLine(15, 8, 12, 11);
        break;
    // Any id without a case above lands here too, and one without its own letter shows "E", as the
    // "Update equation" button does.
    default: {  // the window buttons: a small window with a letter
        p.drawRect(2, 2, 14, 12);
        p.fillRect(3, 3, 13, 2, QColor(60, 90, 160));
        font.setPixelSize(9);
        p.setFont(font);
        const char* letter = id == 32822 ? "C" : id == 32823 ? "U" : id == 32904 ? "K" : id == 32968 ? "N"
                             : id == 32981 ? "P" : "E";
        p.drawText(QRect(3, 5, 13, 9), Qt::AlignCenter, QString::fromLatin1(letter));
        break;
    }
    }
    return image;
}

CEditBar::CEditBar(CommandRouter& router, QWidget* parent) : QToolBar(parent), router_(router) {}

// Finds a button only once Create has added its action: widgetForAction gives null for an action
// that is not on this bar, even if the router knows it.
QToolButton* CEditBar::Button(uint32_t id) const {
    QAction* action = router_.Action(id);
    return action != nullptr ? qobject_cast<QToolButton*>(widgetForAction(action)) : nullptr;
}

// Meant to run once per bar, since each run adds another set of boxes and moves the member
// pointers to it. The parent is changed only when it differs, because setParent hides the widget.
bool CEditBar::Create(QWidget* parent, bool embedded) {
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    setObjectName(QStringLiteral("MainToolbar"));
    setWindowTitle(QStringLiteral("Main Toolbar"));
    setIconSize(QSize(19, 17));
    if (!CreateBoxes()) {
        return false;
    }
    for (uint32_t id : ButtonIds(embedded)) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        const ButtonText* text = FindButton(id);
        QAction* action = router_.Action(id);
        if (action == nullptr) {
            action = router_.AddAction(id, QString::fromLatin1(text != nullptr ? text->text : ""), this, false);
        }
        // The menu's action is shared; the bar shows its picture, the menu its text and check mark.
        action->setIcon(QIcon(QPixmap::fromImage(ButtonPicture(id))));
        action->setIconVisibleInMenu(false);
        // A command's own prompt gives its tooltip; the bar's tip stands for the others.
        std::string_view status;
        std::string_view tooltip;
        if (command_table::SplitPrompt(id, status, tooltip) && !tooltip.empty()) {
            // The length is passed along because a string_view need not end in a null character.
            action->setToolTip(QString::fromLatin1(tooltip.data(), static_cast<qsizetype>(tooltip.size())));
        } else if (text != nullptr) {
            action->setToolTip(QString::fromLatin1(text->tip));
        }
        addAction(action);
    }
    // The Open button's arrow: the recent files below the button.
    openButton_ = Button(kOpenId);
    // Looked up after the loop, since the button exists only once its action is on the bar.
    if (openButton_ != nullptr) {
        recentMenu_ = new QMenu(QStringLiteral("OnToolbarDropArrow"), this);
        for (uint32_t id = 57616; id <= 57619; ++id) {
            if (QAction* recent = router_.Action(id)) {
                recentMenu_->addAction(recent);
            } else {
                recentMenu_->addAction(router_.AddAction(id, QStringLiteral("Recent File"), this, false));
            }
        }
        // Refreshes the entries through the router each time the menu is about to open.
        QObject::connect(recentMenu_, &QMenu::aboutToShow, recentMenu_, [this] { router_.UpdateMenu(recentMenu_); });
        openButton_->setMenu(recentMenu_);
        // With this mode a click on the button itself still runs Open; only the arrow opens the
        // menu.
        openButton_->setPopupMode(QToolButton::MenuButtonPopup);
    }
    return true;
}

namespace {

// A box's width and the height (and width) of its list.
constexpr int kFittedBoxEntries = 20;

// `shown`: texts the box shows besides its entries, which it must show whole too.
void PlaceBox(QComboBox* box, uint32_t id, int width, int dropHeight, int dropWidth, const QFont& font,
              const std::vector<std::string>& shown = {}) {
    box->setObjectName(QString::number(id));
    box->setFont(font);
    // A box of a few fixed entries is at least as wide as its longest entry needs in this system's font.
    int needed = 0;
    // The entries are measured here, so a box must be filled before it is placed. A longer list,
    // such as many fonts, keeps the given width.
    if (box->count() <= kFittedBoxEntries) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (int i = 0; i < box->count(); ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
        }
        for (const std::string& text : shown) {
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(text)));
        }
        QStyleOptionComboBox option;
        option.initFrom(box);
        // The style adds its frame and arrow to the text size, giving the outer width the box
        // needs.
        needed = box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), box)
                     .width();
    }
    box->setFixedWidth(std::max(width, needed));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    const int rowHeight = std::max(QFontMetrics(font).height(), 1);
    // One row fewer than fits the height, but at least one: a height of 250 with rows of 15 gives
    // 16 - 1 = 15 rows.
    box->setMaxVisibleItems(std::max(dropHeight / rowHeight - 1, 1));
    // A width of 0 leaves the list's own width alone.
    if (dropWidth > 0) {
        box->view()->setMinimumWidth(dropWidth);
    }
}

}  // namespace

bool CEditBar::CreateBoxes() {
    QFont font(UiFontFamily("MS Shell Dlg"));
    font.setPointSize(9);
    fontBox_ = new HFontComboBox(this);
    fontBox_->FillFontList();
    fontBox_->AppendBlank();
    if (fontBox_->currentIndex() < 0) {
        fontBox_->setCurrentIndex(0);
    }
    PlaceBox(fontBox_, kFontBoxId, 150, 350, 200, font);

    styleBox_ = new CStyleComboBox(this);
    // The order counts: FormatBoxes turns the picked index into a command and selects the caret's
    // style by index.
    for (const char* text : format_combos::kStyleItemTexts) {
        styleBox_->addItem(QString::fromLatin1(text));
    }
    styleBox_->setCurrentIndex(0);
    PlaceBox(styleBox_, kStyleBoxId, 80, 200, 0, font);

    sizeBox_ = new HFlatComboBox(this);
    // Must come before lineEdit() is used, as a combo box that is not editable has no line edit.
    sizeBox_->MakeEditable();
    sizeBox_->lineEdit()->setMaxLength(format_combos::kMaxTypedSize);
    // A starting list only: FormatBoxes refills it in the document's unit whenever the list drops
    // down.
    for (const char* text : {"6", "7", "8", "9", "10", "11", "12", "14", "18", "24"}) {
        sizeBox_->addItem(QString::fromLatin1(text));
    }
    // Counted from 0, index 6 is "12".
    sizeBox_->setCurrentIndex(6);
    // Wide enough for every size it lists or shows in any unit, so that a shown size is never scrolled.
    PlaceBox(sizeBox_, kSizeBoxId, 60, 250, 0, font, format_combos::SizeBoxWidestTexts());

    styleSetBox_ = new CStyleSetComboBox(this);
    // FormatBoxes appends file names behind these while the list is open and later removes entries
    // from the end, so the fixed ones must stay in front.
    for (const char* text : format_combos::kStyleSetTexts) {
        styleSetBox_->addItem(QString::fromLatin1(text));
    }
    styleSetBox_->setCurrentIndex(0);
    PlaceBox(styleSetBox_, kStyleSetBoxId, 125, 300, 200, font);

    // In their places, before the first button.
    for (QComboBox* box : {static_cast<QComboBox*>(fontBox_), static_cast<QComboBox*>(styleBox_),
                           static_cast<QComboBox*>(sizeBox_), static_cast<QComboBox*>(styleSetBox_)}) {
        addWidget(box);
    }
    return true;
}
