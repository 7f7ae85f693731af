// Controls of dialogs by their control id: the id is kept as the widget's object name, so a dialog (and a test)
// finds a control of a page by the number the page gives it.
#pragma once

#include <QString>
#include <QWidget>

inline void SetDlgItemId(QWidget* control, int id) { control->setObjectName(QString::number(id)); }

// The control with the id among the descendants of a window; null when there is none of that class.
template <class T = QWidget>
T* GetDlgItem(const QWidget* window, int id) {
    return window != nullptr ? window->findChild<T*>(QString::number(id)) : nullptr;
}
