/*
 * Runs two small dialogs that keep their memory in one profile section: a notice that can be
 * silenced per key, and a tip window that walks through tips.txt. The tip window loads in its
 * constructor: it restores the check box and position, puts the tips file in place if it is
 * missing, reads it into file_ and shows a first tip through ReadNextTip, which the Next Tip
 * button uses too. The position goes back to the profile in the destructor, the start-up choice in
 * accept. Heading and bulb are painted on the dialog itself, behind its child widgets.
 */
#include "ui/dialogs/notice_tips.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <string>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "app/framework/resources.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "ui/dialogs/dialog_buttons.h"

namespace {

// The picture beside "Did you know...": a light bulb, drawn by the program.
void DrawBulb(QPainter& p, const QRect& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // For the 40 pixel box d is 24, so the glass starts 8 from the left and 3 from the top; the
    // base is 12 wide and 10 high.
    const int d = box.height() * 3 / 5;
    const QRect glass(box.left() + (box.width() - d) / 2, box.top() + 3, d, d);
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.setBrush(QColor(255, 230, 90));
    p.drawEllipse(glass);
    const int baseWidth = d / 2;
    // Starts one pixel above the last row of the glass and is drawn after it, so the two shapes
    // join without a gap.
    const QRect base(glass.center().x() - baseWidth / 2, glass.bottom() - 1, baseWidth, box.height() / 4);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(base);
    p.restore();
}

constexpr int kBulbSize = 40;
constexpr int32_t kBulbPicture = 1482;

QImage BulbPicture() {
    // The static makes the registration run on the first call alone, and before the load below;
    // later repaints go straight to the load.
    static const bool registered = [] {
        RegisterBitmapGenerator(kBulbPicture, kBulbPicture, [](int32_t) {
            QImage image(kBulbSize, kBulbSize, QImage::Format_ARGB32);
            // A new QImage holds undefined pixels, so it must be filled first; white matches the
            // panel it is drawn on.
            image.fill(Qt::white);
            QPainter p(&image);
            DrawBulb(p, image.rect());
            return image;
        });
        return true;
    }();
    (void)registered;
    return LoadBitmapResource(kBulbPicture);
}

}  // namespace

// ---- Notice ----

NoticeBox::NoticeBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Quintalex Notice"));
    auto* top = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    text_->setMinimumWidth(500);
    SetDlgItemId(text_, kText);
    top->addWidget(text_, 1);
    doNotShow_ = new QCheckBox(QStringLiteral("Do not show again."), this);
    SetDlgItemId(doNotShow_, kDoNotShow);
    top->addWidget(doNotShow_);
    // A notice has nothing to cancel: one OK button, and the box's choice is kept however it is closed.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    SetDlgItemId(buttons->button(QDialogButtonBox::Ok), 1);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    top->addWidget(buttons);
}

// The stored value means "show": a key that was never written reads as 1 and the notice appears.
void NoticeBox::ShowOnce(const QString& text, const char* key) {
    Profile& profile = AppProfile();
    if (profile.GetInt(kSettingSection, key, 1) == 0) {
        return;
    }
    text_->setText(text);
    doNotShow_->setChecked(false);
    RunModal(*this);
    // Runs after the box has closed and reads the check box then, so a ticked box stores 0 and the
    // next call with this key returns early.
    profile.WriteInt(kSettingSection, key, doNotShow_->isChecked() ? 0 : 1);
}

// ---- Tip of the day ----

std::string TipsFilePath() {
    const bool useOverride = GetImpExpOption("UseDefaultPathStyleSet", 0) == 1;
    const std::string overridePath = GetImpExpOption("DefaultPathStyleSet", GetDocumentsFolder());
    std::string folder;
    if (!GetStyleSetsFolder(folder, useOverride, overridePath)) {
        return std::string();
    }
    // No separator is added here, so the folder has to end with one already.
    return folder + "tips.txt";
}

CTipsDlgQX::CTipsDlgQX(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setFixedSize(375, 265);
    picture_ = new QWidget(this);
    picture_->setGeometry(27, 27, 315, 165);
    SetDlgItemId(picture_, kPicture);
    tip_ = new QLabel(this);
    // The label starts 8 pixels below the bulb, at 27 + 40 + 8 = 75, and is 165 - 40 - 16 = 109
    // high, which ends it at 184, inside the panel that ends at 192.
    tip_->setGeometry(35, 27 + kBulbSize + 8, 300, 165 - kBulbSize - 16);
    tip_->setWordWrap(true);
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tip_->setAutoFillBackground(true);
    QPalette white = tip_->palette();
    white.setColor(QPalette::Window, Qt::white);
    tip_->setPalette(white);
    SetDlgItemId(tip_, kTipText);
    showAtStartUp_ = new QCheckBox(QStringLiteral("&Show Tips on StartUp"), this);
    showAtStartUp_->setGeometry(27, 205, 200, 22);
    SetDlgItemId(showAtStartUp_, kShowAtStartUp);
    next_ = new QPushButton(QStringLiteral("&Next Tip"), this);
    next_->setGeometry(260, 200, 82, 26);
    SetDlgItemId(next_, kNextTip);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setGeometry(260, 230, 82, 26);
    close->setDefault(true);
    SetDlgItemId(close, 1);
    connect(next_, &QPushButton::clicked, this, [this] { OnNextTip(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    Profile& profile = AppProfile();
    // The stored sense is inverted: 0, a negative number or no entry ticks the box, and accept
    // stores 1 for an unticked one.
    showAtStartUp_->setChecked(profile.GetInt(kSettingSection, "StartUp", 0) <= 0);
    int64_t position = profile.GetInt(kSettingSection, "FilePos", 0);
    const std::string path = TipsFilePath();
    std::error_code ec;
    // The error_code overload returns false on trouble where the other would throw out of the
    // constructor.
    if (!path.empty() && !std::filesystem::exists(path, ec)) {
        // The program's own tips go into the folder the first time.
        std::string tips;
        if (LoadResourceText(kTipsResource, tips)) {
            WriteFileReplacing(path, tips);
        }
    }
    std::string bytes, error;
    if (!path.empty() && ReadFileLimited(path, bytes, error, kTipsFileLimit)) {
        file_ = std::make_unique<TipsReader>(std::move(bytes));
        int64_t created = 0;
        std::string stamp = TipsFileTime(path, &created) ? CtimeText(created) : std::string();
        // Trailing blanks and the line end are cut before comparing, so the stored stamp and the
        // fresh one have the same form.
        while (!stamp.empty() && (stamp.back() == ' ' || stamp.back() == '\n' || stamp.back() == '\t')) {
            stamp.pop_back();
        }
        // A different stamp means the stored position belongs to another file, so reading restarts
        // at 0 and the new stamp is kept for the next run.
        if (stamp != profile.GetString(kSettingSection, "TimeStamp", "")) {
            position = 0;
            profile.WriteString(kSettingSection, "TimeStamp", stamp);
        }
        if (!file_->Seek(position)) {
            Messages().Show(LoadStringResource(57647));
            file_->Seek(0);  // the next tip comes from the start
        } else {
            // Needs next_ to exist already, since a file without tips disables that button.
            ReadNextTip();
        }
    } else {
        tip_->setText(QString::fromStdString(LoadStringResource(57646)));
        // file_ stays null on this path, so the destructor leaves the stored position as it was.
        next_->setEnabled(false);
    }
}

CTipsDlgQX::~CTipsDlgQX() {
    if (file_) {
        AppProfile().WriteInt(kSettingSection, "FilePos", static_cast<int32_t>(file_->Position()));
    }
}

QString CTipsDlgQX::TipText() const { return tip_->text(); }

void CTipsDlgQX::ShowTip(const std::string& tip) {
    // Takes the bytes as Latin-1, one character for one byte; the explicit size means no
    // terminating zero is looked for.
    tip_->setText(QString::fromLatin1(tip.data(), static_cast<int>(tip.size())));
}

void CTipsDlgQX::ReadNextTip() {
    // Once noTip_ is set, further calls return here and do not touch the reader again.
    if (!file_ || noTip_) {
        return;
    }
    std::string tip;
    if (!file_->ReadNextTip(tip)) {
        // A file without any tip line: an empty tip, and no next one.
        noTip_ = true;
        next_->setEnabled(false);
    }
    ShowTip(tip);
}

void CTipsDlgQX::OnNextTip() { ReadNextTip(); }

void CTipsDlgQX::accept() {
    AppProfile().WriteInt(kSettingSection, "StartUp", showAtStartUp_->isChecked() ? 0 : 1);
    QDialog::accept();
}

void CTipsDlgQX::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    const QRect area = picture_->geometry();
    p.fillRect(area, Qt::white);
    p.setPen(Qt::black);
    // A one pixel pen draws a rectangle one pixel wider and higher than its size, so this frame
    // lies just outside the white area on all four sides.
    p.drawRect(area.adjusted(-1, -1, 0, 0));
    const QImage bulb = BulbPicture();
    // The rectangle serves for its corner alone; the bulb is drawn in its own size, not stretched
    // over the panel.
    p.drawImage(QRect(area.left(), area.top(), area.width(), bulb.height()).topLeft(), bulb);
    QFont heading = font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 3);
    p.setFont(heading);
    p.drawText(QRect(area.left() + bulb.width(), area.top(), area.width() - bulb.width(), bulb.height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               QString::fromStdString(LoadStringResource(57645)));
}
