/*
 * Copies a built-in resource out by scanning the table for its id; an unknown id empties the
 * output.
 */
#include "platform/resources.h"

bool LoadResourceText(uint32_t id, std::string& out) {
    size_t count = 0;
    const ResourceEntry* table = ResourceTable(count);
    for (size_t i = 0; i < count; ++i) {
        if (table[i].id == id) {
            out.assign(reinterpret_cast<const char*>(table[i].data), table[i].size);
            return true;
        }
    }
    out.clear();
    return false;
}
