// Controls of dialogs by their control id: the id is kept as the widget's object name, so a dialog (and a test)
// finds a control of a page by the number the page gives it.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/messages.h"

inline void SetDlgItemId(QWidget* control, int id) { control->setObjectName(QString::number(id)); }

// The control with the id among the descendants of a window; null when there is none of that class.
template <class T = QWidget>
T* GetDlgItem(const QWidget* window, int id) {
    return window != nullptr ? window->findChild<T*>(QString::number(id)) : nullptr;
}

// The dialogs' own font: "MS Sans Serif" 8 on a 96 dpi screen, 11 pixels high.
inline constexpr const char* kDialogFace = "MS Sans Serif";
inline constexpr int kDialogFontPixels = 11;

// Latin-1 bytes as a text, and the first n characters of a field as Latin-1 bytes.
inline QString LatinText(const char* text) { return QString::fromLatin1(text); }
inline QString LatinText(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FieldLatinBytes(const QLineEdit* field, int n) { return field->text().left(n).toLatin1().toStdString(); }
// Code-page-1252 bytes as a text.
inline QString Cp1252QString(std::string_view bytes) { return QString::fromStdString(Cp1252TextToUtf8(bytes)); }

// A key or a paste the edit's validator refuses beeps (the edit keeps its text).
inline void BeepOnRefusedInput(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [] { Messages().Beep(kBeepAsterisk); });
}
