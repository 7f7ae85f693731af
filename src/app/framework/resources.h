// The program's pictures and texts by resource id. The program ships no picture files: each picture is drawn by
// a generator that the part of the program owning it registers for its id or id range; a drawn picture is kept
// and handed out again. Message and caption texts come from one table of code page 1252 bytes.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>

// Draws the picture of an id (a null image when it has none).
using BitmapGenerator = std::function<QImage(int32_t id)>;

// Registers a generator for the ids first to last (inclusive). A later registration covering an id replaces the
// earlier one for it and forgets what was drawn for it.
void RegisterBitmapGenerator(int32_t first, int32_t last, BitmapGenerator generator);
// The picture of an id, drawn on first use; a null image for an id nobody draws.
QImage LoadBitmapResource(int32_t id);
// Forgets every drawn picture (the generators stay).
void ClearBitmapCache();

// The text of a string id (code page 1252 bytes); empty for an unknown id.
std::string LoadStringResource(int32_t id);
