// The program's compiled-in resources: files built into the program at build time (cmake/QxResources.cmake),
// found by their numeric id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The MathML character entity DTD that the MathML reader loads (GetMathMLDtdPath writes it out).
inline constexpr uint32_t kMathMLDtdResource = 3500;

struct ResourceEntry {
    uint32_t id;
    const unsigned char* data;
    size_t size;
};

// The generated table, sorted by id, and its number of entries.
const ResourceEntry* ResourceTable(size_t& count);

// The bytes of a resource into `out`; false (and `out` empty) for an unknown id.
bool LoadResourceText(uint32_t id, std::string& out);
