// The pictures of the Spacing page, drawn by the program: a preview card for every spacing row (the row's value
// marked on a small equation of its page), the six Baseline Location cards, the eleven spacing-class cards and
// the function spacing card of the TeX rule page, and the strip of eighteen tab icons.
#pragma once

#include <QImage>

#include <cstdint>

#include "ui/dialogs/spacing_rows.h"

// Registers the drawing of every Spacing page picture with the picture registry (once; repeated calls do
// nothing).
void RegisterSpacingPictures();

// The pictures themselves; a null image for an id that is not one of them.
QImage DrawSpacingPicture(int32_t id);

// The QXF content a page's previews and its tab icon show.
const char* SpacingPageSample(SpacingPageKind page);
