// Whole files in memory for the picture steps: read at once, replaced through a temporary beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The whole file. False (and `bytes` empty) when it cannot be read or is longer than maxBytes.
bool ReadFileToBuffer(const std::string& path, std::vector<uint8_t>& bytes, size_t maxBytes = size_t{1} << 30);

// Replaces the file's contents through a temporary beside it and a rename; on failure the old file stays as it
// was.
bool WriteBufferToFile(std::span<const uint8_t> bytes, const std::string& path);
