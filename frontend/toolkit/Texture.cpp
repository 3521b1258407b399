#include "Texture.h"

#include <cstdio>
#include <cstdlib>

#include "framework/files/IaImage.h"
#include "Rl16.h"

cTexture::cTexture(const char *textureName, uint8_t *bytes, int32_t size, int textureKind)
    : data(bytes), dataSize(bytes ? size : 0), kind(textureKind) {
    std::snprintf(name, sizeof name, "%s", textureName ? textureName : "");
}

cTexture::~cTexture() {
    std::free(data);
}

bool cTexture::SetData(uint8_t *bytes, int32_t size) {
    if (!bytes || size < 2)
        return false;
    int32_t w = 0, h = 0;
    int newKind = kKindEmpty;
    if (bytes[0] == 'i' && bytes[1] == 'a') {
        // The whole picture must be there, not only its header: the layer is made at the header's size.
        IaHeader header;
        if (!iaParseHeader(bytes, size, &header, name[0] ? name : "texture"))
            return false;
        w = int32_t(header.width);
        h = int32_t(header.height);
        newKind = kKindIa;
    } else if (size >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G') {
        return false; // recognised, never attached
    } else {
        // An RL16 record takes the size of its frame, once its spans are known to cover that frame.
        if (!rl16FrameSize(bytes, bytes + size, &w, &h))
            return false;
        newKind = kKindRl16;
    }
    if (data != bytes)
        std::free(data);
    data = bytes;
    dataSize = size;
    width = w;
    height = h;
    kind = newKind;
    return true;
}

int cTexture::LayerType() const {
    switch (kind) {
    case kKindPng:
        return 4;
    case kKindIa:
        return 5;
    case kKindRl16:
        return 2;
    default:
        return -1;
    }
}

int cTexture::Upload(Layer *layer) const {
    if (!layer || !data)
        return 0;
    if (kind == kKindIa) {
        iaDecodeToLayer(data, dataSize, layer, 0);
        return 1;
    }
    if (kind == kKindRl16)
        return rl16DecodeFrame(data, data + dataSize, layer) ? 1 : 0;
    return 0;
}

uint8_t *cTexture::ReleaseData() {
    uint8_t *d = data;
    data = nullptr;
    dataSize = 0;
    return d;
}
