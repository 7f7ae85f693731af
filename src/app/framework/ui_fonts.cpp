/*
 * Turns a face name and a pixel height into a QFont, and dialog units into pixels. A face first
 * goes through the local table or, failing that, SubstituteFontFamily, and either result is then
 * matched by fontconfig, so even a substitute can be replaced by what is installed. DialogUnitsOf
 * measures a finished font, and its result is the scale both DialogUnitsToPixels overloads need.
 */
#include "app/framework/ui_fonts.h"

#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

#include <string>

#include "foundation/helpers.h"
#include "platform/fonts/font_service.h"

namespace {

struct UiSubstitute {
    const char* asked;
    const char* family;
};

constexpr UiSubstitute kUiSubstitutes[] = {
    {"MS Shell Dlg", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"Sans Serif", "DejaVu Sans"},
};

// fontconfig's best installed family for a family name; the name itself when fontconfig gives nothing.
QString MatchFamily(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return QString::fromStdString(family);
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitution calls must come before FcFontMatch, which expects a pattern already
    // completed by the configuration rules and defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString answer = QString::fromStdString(family);
    if (match != nullptr) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr) {
            // The name points into the match pattern, so it is copied into the answer before that
            // pattern is destroyed.
            answer = QString::fromUtf8(reinterpret_cast<const char*>(name));
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return answer;
}

}  // namespace

QString UiFontFamily(std::string_view face) {
    for (const UiSubstitute& s : kUiSubstitutes) {
        if (AsciiEqualNoCase(face, s.asked)) {
            return MatchFamily(s.family);
        }
    }
    return MatchFamily(std::string(SubstituteFontFamily(face)));
}

QFont UiFont(std::string_view face, bool bold, int pixelHeight) {
    QFont font(UiFontFamily(face));
    font.setPixelSize(pixelHeight < 1 ? 1 : pixelHeight);
    font.setBold(bold);
    return font;
}

DialogBaseUnits DialogUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Adding half of 52 rounds the average: 390 pixels give 416 / 52 = 8, while 389 give 7.
    return DialogBaseUnits{(letters + 26) / 52, metrics.height()};
}

QPoint DialogUnitsToPixels(const DialogBaseUnits& units, QPoint dialogPoint) {
    return QPoint(MulDiv(dialogPoint.x(), units.x, 4), MulDiv(dialogPoint.y(), units.y, 8));
}

QRect DialogUnitsToPixels(const DialogBaseUnits& units, const QRect& dialogRect) {
    const QPoint topLeft = DialogUnitsToPixels(units, dialogRect.topLeft());
    // The size is scaled on its own, not as the difference of two scaled corners, so controls of
    // equal size stay equal wherever they stand.
    const QPoint size = DialogUnitsToPixels(units, QPoint(dialogRect.width(), dialogRect.height()));
    return QRect(topLeft, QSize(size.x(), size.y()));
}
