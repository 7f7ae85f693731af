// Keys of the window system translated to the virtual-key numbers the key tables are written in.
#pragma once

#include <cstdint>

// Virtual-key numbers used by the key tables.
namespace vk {
constexpr uint32_t kBack = 8;
constexpr uint32_t kTab = 9;
constexpr uint32_t kReturn = 13;
constexpr uint32_t kShift = 16;
constexpr uint32_t kControl = 17;
constexpr uint32_t kMenu = 18;  // Alt
constexpr uint32_t kEscape = 27;
constexpr uint32_t kPrior = 33;
constexpr uint32_t kNext = 34;
constexpr uint32_t kEnd = 35;
constexpr uint32_t kHome = 36;
constexpr uint32_t kLeft = 37;
constexpr uint32_t kUp = 38;
constexpr uint32_t kRight = 39;
constexpr uint32_t kDown = 40;
constexpr uint32_t kInsert = 45;
constexpr uint32_t kDelete = 46;
constexpr uint32_t kLWin = 91;
constexpr uint32_t kRWin = 92;
constexpr uint32_t kApps = 93;
}  // namespace vk

// The virtual key of a Qt key code (Qt::Key values); 0 for a key the tables do not know.
uint32_t QtKeyToVirtualKey(int qtKey);
