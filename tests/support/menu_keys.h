// The access keys of a window's menus as the user meets them: every menu of the bar and every submenu, each updated
// as it is before it opens, and for each menu the keys that more than one of its shown items carry.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace menukeys {

// Items of one menu that share an access key. `menu` names the menu by its path ("" for the bar, "View > Palette
// Size"), `texts` are the items' texts before any tab (the keys shown), in menu order.
struct SharedKey {
    std::string menu;
    QKeySequence key;
    QStringList texts;
};

// The access key of a menu text as Qt reads it ('&&' is an ampersand); empty without one.
inline QKeySequence AccessKey(const QString& text) { return QKeySequence::mnemonic(text); }

inline QString ShownText(const QString& text) { return text.section(QLatin1Char('\t'), 0, 0); }

inline std::string MenuName(const QString& title) {
    QString name = title;
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return name.toStdString();
}

inline void CollectShared(const std::string& path, const QList<QAction*>& actions, std::vector<SharedKey>& out) {
    std::vector<SharedKey> keys;
    for (QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        if (QMenu* sub = action->menu()) {
            emit sub->aboutToShow();  // the texts the items carry when the submenu opens
            const std::string name = MenuName(action->text());
            CollectShared(path.empty() ? name : path + " > " + name, sub->actions(), out);
        }
        const QKeySequence key = AccessKey(action->text());
        if (key.isEmpty()) {
            continue;
        }
        auto same = std::find_if(keys.begin(), keys.end(), [&key](const SharedKey& k) { return k.key == key; });
        if (same == keys.end()) {
            keys.push_back({path, key, {}});
            same = keys.end() - 1;
        }
        same->texts << ShownText(action->text());
    }
    for (SharedKey& k : keys) {
        if (k.texts.size() > 1) {
            out.push_back(std::move(k));
        }
    }
}

// Every key shared within one menu of the bar (the bar's own titles included), the menus updated before they are
// read.
inline std::vector<SharedKey> SharedKeys(QMenuBar* bar) {
    std::vector<SharedKey> out;
    CollectShared("", bar->actions(), out);
    return out;
}

inline std::string Describe(const SharedKey& k) {
    return (k.menu.empty() ? std::string("the menu bar") : k.menu) + ": " +
           k.key.toString(QKeySequence::PortableText).toStdString() + " on \"" +
           k.texts.join(QStringLiteral("\", \"")).toStdString() + "\"";
}

// Where two items of one menu share an access key, pressing it only moves between them. The texts the program
// chose itself (the frame's File items Save, Save As, Print Preview and Exit, the Menu-key item of Edit, the
// submenu titles) share no key with any other item. The groups below are the exceptions: every text in them is
// one of the program's fixed menu texts, access key included, so none of them may move to another key. `reason`
// names whose texts they are.
struct FixedSharedKey {
    const char* menu;
    std::vector<const char*> texts;
    const char* reason;
};
inline const std::vector<FixedSharedKey>& FixedSharedKeys() {
    static const std::vector<FixedSharedKey> fixed = {
        {"Edit", {"&Paste", "&Paste as Text"}, "both are clipboard commands of the command table"},
        {"Edit", {"Copy As Sp&eech Text", "Sp&eak All"}, "a clipboard command and the Speak command's own label"},
        {"View", {"&Refresh", "&Reset Loc of all floating windows"}, "a document command and a bar command"},
        {"View", {"Tem&plate Bar", "Hide all Detached &Palettes", "Close all Detached &Palettes"},
         "three bar commands"},
        {"View", {"- 1&00%", "+ 1&00%", "+ 1&0%"}, "three zoom steps of the command table"},
        {"View > Palette Size",
         {"Palette list in &100%", "Palette list in &150%", "Palette window in &100%", "Palette window in &150%"},
         "palette size commands: each keeps its leading digit"},
        {"View > Palette Size", {"Palette list in &200%", "Palette window in &200%"}, "palette size commands"},
        {"View > Palette Size", {"Palette list in &300%", "Palette window in &300%"}, "palette size commands"},
        {"Format", {"Align &Left", "Add Column &Left"}, "an alignment and a matrix command"},
        {"Format", {"Align &Center", "&Change Matrix..."}, "an alignment and a matrix command"},
        {"Format", {"Align &Right", "Add Column &Right"}, "an alignment and a matrix command"},
        {"Format", {"Align &Top", "&Template Alignment...", "   &This Box Wide", "   &This Box Wide"},
         "alignment, template and line commands"},
        {"Format", {"Align &Base", "Add Row &Below"}, "an alignment and a matrix command"},
        {"Format", {"Align Botto&m", "   &Max. Box Wide", "   &Max. Box Wide", "Add &Matrix..."},
         "alignment, line and matrix commands"},
        {"Format", {"&Adjust Fence Height...", "Add Row &Above"}, "a fence and a matrix command"},
        {"Style", {"&Math Default", "Sub-sy&mbol"}, "a style and a size-index command"},
        {"Style", {"F&unction", "S&ub-subscript"}, "a style and a size-index command"},
        {"Style", {"&Font...", "&Full"}, "a style and a size-index command"},
        {"Style", {"&Subscript", "Define &Spacing..."}, "a size-index and a style-sheet command"},
        {"Style", {"S&ymbol", "St&yleSet..."}, "a size-index and a dialog command"},
        {"Style", {"&Define Style...", "&Define Size..."}, "two style-sheet commands"},
    };
    return fixed;
}

// What the menus of a bar hold against the list: the shared keys it does not list, and the listed groups the bar
// does not show.
struct Findings {
    std::vector<std::string> unexpected;
    std::vector<std::string> unmet;
};
inline Findings Check(QMenuBar* bar) {
    Findings found;
    std::vector<bool> met(FixedSharedKeys().size(), false);
    for (const SharedKey& shared : SharedKeys(bar)) {
        bool fixed = false;
        for (size_t i = 0; i < FixedSharedKeys().size(); ++i) {
            const FixedSharedKey& f = FixedSharedKeys()[i];
            QStringList texts;
            for (const char* text : f.texts) {
                texts << QString::fromLatin1(text);
            }
            if (shared.menu == f.menu && shared.texts == texts) {
                fixed = true;
                met[i] = true;
            }
        }
        if (!fixed) {
            found.unexpected.push_back(Describe(shared));
        }
    }
    for (size_t i = 0; i < met.size(); ++i) {
        if (!met[i]) {
            found.unmet.push_back(std::string(FixedSharedKeys()[i].menu) + ": " + FixedSharedKeys()[i].texts.front());
        }
    }
    return found;
}

}  // namespace menukeys
