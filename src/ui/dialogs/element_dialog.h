// The frame of the element format dialogs: a modal dialog whose controls are placed in dialog units of its font
// and found by their control ids, whose initialisation runs when it is run, and whose OK and Cancel (buttons,
// Enter, Escape, closing the window) go through its own handlers.
#pragma once

#include <QDialog>
#include <QString>

#include <initializer_list>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class CQuintalexDoc;
class CQuintalexView;
struct DigitFilterOptions;

class CElementDialog : public QDialog {
    Q_OBJECT

public:
    // Control ids of the two closing buttons.
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    CElementDialog(QWidget* parent, const char* caption, int widthUnits, int heightUnits);

    // Runs the initialisation (once), then the dialog modally through the program's runner.
    int DoModal();

    // Enter and the OK button, Escape and the Cancel button.
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    // Fills the controls; the return value only tells whether the dialog found what it needs.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(QDialog::Accepted); }
    virtual void OnCancel() { EndDialog(QDialog::Rejected); }
    void EndDialog(int result) { QDialog::done(result); }

public:
    // A dialog-unit rectangle in pixels.
    QRect Map(int x, int y, int cx, int cy) const;

protected:
    // Controls at dialog-unit rectangles. Texts are latin-1; "&" marks the mnemonic.
    QPushButton* AddButton(int id, const char* text, int x, int y, int cx, int cy = 14);
    // OK (default) and Cancel, wired to accept() and reject().
    void AddOkCancel(int x, int y, int cx = 50, int gap = 6, bool vertical = false);
    QCheckBox* AddCheck(int id, const char* text, int x, int y, int cx, int cy = 10);
    QRadioButton* AddRadio(int id, const char* text, int x, int y, int cx, int cy = 10);
    QLabel* AddLabel(const char* text, int x, int y, int cx, int cy = 8, int id = -1);
    QGroupBox* AddGroup(const char* text, int x, int y, int cx, int cy);
    QComboBox* AddDropList(int id, int x, int y, int cx);
    QLineEdit* AddEdit(int id, int x, int y, int cx, int cy = 12);
    // A picture by resource id, the key colour transparent.
    QLabel* AddPicture(int pictureId, int x, int y);

    // The edit runs the digit filter on every change of its text (FilterDigitsOn).
    static void FilterOnEdit(QLineEdit* edit, DigitFilterOptions options);
    // Checks one button of an exclusive group (none for a null button) without click signals.
    static void CheckOnly(QButtonGroup* group, QAbstractButton* button);
    // The text of an edit as bytes, at most `limit` characters.
    static std::string FieldText(const QLineEdit* edit, int limit = 63);

    static CQuintalexDoc* ActiveDoc();
    static CQuintalexView* ActiveView();
    // Lays the active view's equation out again and redraws it.
    static void Relayout();

private:
    bool initialised_ = false;
};

// An edit that takes a number by the digit filter (FilterDigitsOnly): each change of its text, typed or pasted,
// is filtered; what is dropped beeps, and a number the edit cannot take (a fraction in a field of whole numbers)
// beeps and leaves the edit as it was.
void FilterDigitsOn(QLineEdit* edit, DigitFilterOptions options);

// The unit lists of the dialogs: from "%" (unit code 1) or from "pt" (unit code 2) on.
void FillUnitList(QComboBox* list, bool withPercent);
