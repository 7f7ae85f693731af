/*
 * Supplies pictures and texts by number. A picture request looks in the cache first, then runs the
 * first registered range that covers the id and keeps the result. Registering and clearing work on
 * the same store as loading. Texts come from a constant table by binary search, which needs its
 * rows in ascending order of id.
 */
#include "app/framework/resources.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace {

// Both ends belong to the range, so first equal to last covers a single id.
struct GeneratorRange {
    int32_t first;
    int32_t last;
    BitmapGenerator generator;
};

struct BitmapStore {
    std::vector<GeneratorRange> ranges;  // later registrations first
    std::unordered_map<int32_t, QImage> drawn;
};

// Built on the first call, so that registration also works from static initialisers of other
// files, whatever their order.
BitmapStore& Store() {
    static BitmapStore store;
    return store;
}

struct StringRow {
    int32_t id;
    const char* text;
};

// Sorted by id.
constexpr StringRow kStrings[] = {
    {57645, "Did you know..."},
    {57646, "Tips file not found in the [Quintalex User Data v7] directory."},
    {57647, "Trouble reading the tips file"},
    {57654, "Enter a StyleSet Name"},
    {57655, "Select Item"},
    {57656, "StyleSet name already exists. Use another name."},
    {57658, "Do you really want to delete this item?"},
    {57659,
     "UnChecking this option allows deleting buttons from the palette\nwithout confirmation. please be careful if "
     "this option is off."},
    {57660, "Equation Preferences"},
    {57661, "Can't rename the clip."},
    {57662, "Can't remove clip and qxc-file."},
    {59391,
     "This equation is empty.\n\nTo delete the empty object from your document completely, please select it and "
     "press Delete key.\nTo enter an equation later, please double-click on it."},
    {59396, "Please enter a value between 0~999"},
    {59397, "Please enter a value between 0~127"},
    {59398, "Please enter a value between 0~179"},
    {59399, "Please enter a value between 0~44"},
    {59400, "Please enter a value between 0~1"},
    {59401, "Please enter a size above 0"},
    {59410, "Import/Export Options"},
    {59500, "Ascending View"},
    {59501, "Descending View"},
    {59502, "clip"},
    {59503, "clips"},
    {59504, "Default Clips"},
    {59505, "Manage Clip Folders..."},
    {59506, "Enter a folder name"},
    {59507, "Enter a new folder name"},
    {59508, "Folder Name"},
    {59509, "Folder already exists"},
    {59510, "Failed to create folder.\nPlease enter a valid folder name.\n"},
    {59511, "Failed to change folder name"},
    {59512, "Failed to delete folder"},
    {59513, "Do you want to delete the folder? "},
    {59514, "New Folder Name"},
    {59515, "Please enter a folder name"},
    {59516, "This change will apply after you launch Quintalex again."},
};

}  // namespace

void RegisterBitmapGenerator(int32_t first, int32_t last, BitmapGenerator generator) {
    // An empty std::function would throw when called and a reversed range covers nothing; either
    // leaves the store as it was.
    if (first > last || !generator) {
        return;
    }
    BitmapStore& store = Store();
    // In front, since the lookup stops at the first match. With 100 to 199 registered and then 150
    // to 150, id 150 goes to the second generator and 151 still to the first.
    store.ranges.insert(store.ranges.begin(), GeneratorRange{first, last, std::move(generator)});
    // The cache is asked before the ranges, so a picture left here would hide the new generator.
    std::erase_if(store.drawn, [&](const auto& entry) { return entry.first >= first && entry.first <= last; });
}

QImage LoadBitmapResource(int32_t id) {
    BitmapStore& store = Store();
    if (const auto found = store.drawn.find(id); found != store.drawn.end()) {
        return found->second;
    }
    const auto range = std::find_if(store.ranges.begin(), store.ranges.end(),
                                     [id](const GeneratorRange& r) { return id >= r.first && id <= r.last; });
    if (range == store.ranges.end()) {
        return QImage();
    }
    // A copy of the generator: it may register others while it draws.
    const BitmapGenerator generator = range->generator;
    // A generator must not load its own id: the picture is not stored yet, so it would run again
    // without end.
    QImage image = generator(id);
    // Looked up afresh, since the generator may have loaded other pictures and changed the map. A
    // null image is kept as well, so an id without a picture is not tried again on each request.
    store.drawn[id] = image;
    return image;
}

void ClearBitmapCache() { Store().drawn.clear(); }

std::string LoadStringResource(int32_t id) {
    // Finds the first row whose id is not below the key. For 57650 that is 57654, which the
    // comparison below rejects; above 59516 it is the end, which must be tested before the row is
    // read.
    const auto row = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                      [](const StringRow& r, int32_t key) { return r.id < key; });
    if (row == std::end(kStrings) || row->id != id) {
        return std::string();
    }
    return row->text;
}
