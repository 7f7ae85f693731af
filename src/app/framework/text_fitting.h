// Texts that fit their controls: the dialogs place their controls in dialog units, and a text measured in the
// window font of this system may need more room than those units give. Fitting widens a control whose one-line text
// is cut (moving the controls to its right along and widening those that span its right edge) and makes a wrapped
// text taller (moving the controls below it down), and grows the dialog to hold what moved. Controls a layout
// places are left to the layout.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Fits the texts of the controls placed directly on `root` (a dialog or a property page), and the window it is
// in to what moved.
void FitTextsToControls(QWidget* root);

// The texts of the controls on `root` and its descendants that do not fit their controls, each as
// "<class> '<text>': needs <n> px, has <m> px"; empty when every text fits. Hidden controls are not looked at.
QStringList TextsThatDoNotFit(QWidget* root);
