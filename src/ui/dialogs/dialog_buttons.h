// The OK and Cancel buttons of the program's small dialogs, with the control ids 1 and 2, ending the dialog
// through its own accept() and reject().
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "app/framework/dialog_items.h"

inline QDialogButtonBox* MakeOkCancel(QDialog* dialog, Qt::Orientation orientation = Qt::Horizontal) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, orientation, dialog);
    SetDlgItemId(buttons->button(QDialogButtonBox::Ok), 1);
    SetDlgItemId(buttons->button(QDialogButtonBox::Cancel), 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
