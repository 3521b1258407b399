// Reading the front end's archive ("fe.sr", the open resource archive) and turning its pictures into
// framework layers. Loaded buffers are std::malloc'ed; the caller owns them.
#pragma once

#include <cstdint>

class Layer;
class cTexture;

// Whole entry by name; null (and "FE SR does not have '%s'" in the debug print) when absent or unreadable.
uint8_t *feLoadArchiveEntry(const char *name, int32_t *size = nullptr);
// "<name>.ia".
uint8_t *feLoadImage(const char *name, int32_t *size = nullptr);
// As feLoadArchiveEntry, and the name in the debug print.
uint8_t *feLoadArchiveEntryLogged(const char *name, int32_t *size = nullptr);
// The first entry the front end could not use since the start (missing, unreadable or not a picture);
// null while every entry has loaded. A damaged archive is told by name rather than left to a black screen.
const char *feFirstDamagedEntry();
void feNoteDamagedEntry(const char *name); // an entry that was read but cannot be used
void feForgetDamagedEntries();             // a new start of the front end
// A hidden 480 x 272 indexed layer (type 5) holding the ".ia" entry `name`; null when the entry is missing
// or is no well-formed image (no layer is made then).
Layer *feCreateImageLayer(const char *name, int depth, unsigned flags);
// A hidden layer of the texture's type and size with the picture uploaded; null for a texture without a
// layer type or size.
Layer *feCreateTextureLayer(const cTexture *texture, int depth, unsigned flags);
// As feCreateTextureLayer for raw picture data; takes ownership of the data (freed before returning).
Layer *feCreateDataLayer(uint8_t *data, int32_t size, int depth, unsigned flags);
