// The document's commands as one table: every id the document answers, with its menu text (the "&" of the access
// key and the keys shown after "\t"), its family, which decides the menu it stands in, and the status-bar and
// tooltip prompts of the ids that have them. The keys shown after "\t" are the frame's accelerators except where
// another key row of the view serves the same key (those stay display text).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace command_table {

enum class Family : uint8_t {
    Document = 1,
    Edit,
    Styles,
    SizeIndices,
    Face,
    AutomaticStyles,
    StyleSheet,
    PointSizes,
    Dialogs,
    Alignment,
    Templates,
    Lines,
    Matrices,
    Nudges,
    Display,
    Zoom,
};

struct Row {
    uint32_t id;
    const char* text;  // null: the id has no menu item
    Family family;
};

// The 140 rows, by family in menu order.
std::span<const Row> Rows();
// The row of an id; null when the document has none.
const Row* Find(uint32_t id);

// The prompt of an id: the status-bar text before "\n", the tooltip after it. Null when the id has none.
const char* Prompt(uint32_t id);
// The prompt of an id in its two parts; false when the id has none (a prompt without "\n" has no tooltip).
bool SplitPrompt(uint32_t id, std::string_view& status, std::string_view& tooltip);
struct PromptRow {
    uint32_t id;
    const char* text;
};
std::span<const PromptRow> Prompts();

// The ids whose shown keys belong to another key row of the view (Select All, Copy, Make a Clip, Cut, Show
// Controls, Delete, Convert TeX): the keys are not bound to the id.
bool KeysShownOnly(uint32_t id);

// Keys bound to ids that show no keys of their own (the finer size steps and the zoom step).
struct ExtraKey {
    uint32_t id;
    uint32_t virtualKey;
    uint32_t modifiers;  // vk::kModCtrl, kModShift, kModAlt
};
std::span<const ExtraKey> ExtraKeys();

// The ids of the embedded frame only (the Update of the container, whose Ctrl+S stays Save).
bool EmbeddedOnly(uint32_t id);

}  // namespace command_table
