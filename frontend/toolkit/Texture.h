// A named holder of one raw picture from the front end's archive: an ".ia" image or one RL16 frame record.
// It knows its kind and size, and makes and fills a framework layer of the matching pixel type.
#pragma once

#include <cstdint>

class Layer;

class cTexture {
public:
    enum : int { kKindPng = 1, kKindIa = 2, kKindRl16 = 4, kKindEmpty = 5 };

    cTexture() = default;
    // Copies at most 31 characters of the name; owns `data` (std::malloc'ed, `size` bytes) from now on.
    cTexture(const char *textureName, uint8_t *data, int32_t size, int kind);
    virtual ~cTexture();
    cTexture(const cTexture &) = delete;
    cTexture &operator=(const cTexture &) = delete;

    // Attaches raw data and derives kind and size. Kinds 2 and 4 keep the data (the texture frees it);
    // anything the texture does not keep stays the caller's. Returns true when the data were kept.
    bool SetData(uint8_t *data, int32_t size);
    // Draws the picture into the layer; 1, or 0 when nothing was drawn.
    int Upload(Layer *layer) const;
    // Layer type code for the kind (-1: no layer).
    int LayerType() const;
    // Gives up the data without freeing them (the caller takes ownership); the texture keeps its size.
    uint8_t *ReleaseData();

    char name[32] = {};
    uint8_t *data = nullptr;
    int32_t dataSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t kind = kKindEmpty;
};

// The front end's name for SetData.
inline bool feAttachImage(uint8_t *data, int32_t size, cTexture *texture) {
    return texture && texture->SetData(data, size);
}
