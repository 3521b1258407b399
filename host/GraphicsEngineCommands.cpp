// The call-list encoding: a 32-bit header (command in the low byte, a 24-bit argument above it), then the
// command's 32-bit words, then an address (8 bytes) and a byte count (4 bytes) for the commands that have
// them. Sprites carry their vertices packed as u, v, x, y (16 bits each; z is not kept: nothing reads it),
// 16 bytes a sprite, so a fighting-game frame of several hundred sprites fits the framework's 24 KB lists.
// Everything is read and written with memcpy: list buffers need no alignment.
#include "GraphicsEngineInternal.h"

#include "Log.h"

#include <cstring>

namespace host::ge {

namespace {

struct Layout {
    uint8_t words;
    bool address;
    bool byteCount;
};

constexpr Layout layoutOf(Op op) {
    switch (op) {
    case Op::DrawBuffer:
    case Op::DepthBuffer:
    case Op::Colour:
    case Op::ClearColour:
    case Op::ClearDepth:
        return {1, false, false};
    case Op::Offset:
    case Op::Scissor:
        return {2, false, false};
    case Op::TexImage:
    case Op::Call:
        return {0, true, true};
    case Op::ClutLoad:
        return {0, true, false};
    default:
        return {0, false, false};
    }
}

constexpr std::size_t kHeader = 4;
constexpr std::size_t kPackedVertex = 8;

std::size_t fixedSize(const Layout &l) {
    return kHeader + 4u * l.words + (l.address ? 8u : 0u) + (l.byteCount ? 4u : 0u);
}

} // namespace

std::size_t encodedSize(const Command &c) {
    if (c.op == Op::Sprites)
        return kHeader + kPackedVertex * c.arg;
    return fixedSize(layoutOf(c.op));
}

void encode(const Command &c, uint8_t *out) {
    const uint32_t header = static_cast<uint32_t>(c.op) | (c.arg << 8);
    std::memcpy(out, &header, 4);
    out += 4;
    if (c.op == Op::Sprites) {
        for (uint32_t i = 0; i < c.arg; ++i, out += kPackedVertex) {
            const GeVertex &v = c.vertices[i];
            const uint16_t f[4] = {v.u, v.v, static_cast<uint16_t>(v.x), static_cast<uint16_t>(v.y)};
            std::memcpy(out, f, kPackedVertex);
        }
        return;
    }
    const Layout l = layoutOf(c.op);
    std::memcpy(out, c.word, 4u * l.words);
    out += 4u * l.words;
    if (l.address) {
        const uint64_t address = reinterpret_cast<uintptr_t>(c.ptr);
        std::memcpy(out, &address, 8);
        out += 8;
    }
    if (l.byteCount)
        std::memcpy(out, &c.bytes, 4);
}

std::size_t decode(const uint8_t *in, std::size_t available, Command &c) {
    if (available < kHeader)
        return 0;
    uint32_t header;
    std::memcpy(&header, in, 4);
    const uint32_t op = header & 0xFF;
    if (op == 0 || op >= static_cast<uint32_t>(Op::Count))
        return 0;
    c = Command{};
    c.op = static_cast<Op>(op);
    c.arg = header >> 8;
    if (c.op == Op::Sprites) {
        const std::size_t size = kHeader + kPackedVertex * c.arg;
        if ((c.arg & 1) || size > available)
            return 0;
        c.packedVertices = in + kHeader;
        return size;
    }
    const Layout l = layoutOf(c.op);
    const std::size_t size = fixedSize(l);
    if (size > available)
        return 0;
    const uint8_t *p = in + kHeader;
    std::memcpy(c.word, p, 4u * l.words);
    p += 4u * l.words;
    if (l.address) {
        uint64_t address;
        std::memcpy(&address, p, 8);
        c.ptr = reinterpret_cast<const void *>(static_cast<uintptr_t>(address));
        p += 8;
    }
    if (l.byteCount)
        std::memcpy(&c.bytes, p, 4);
    return size;
}

void replay(const uint8_t *list, std::size_t bytes) {
    std::size_t at = 0;
    while (at < bytes) {
        Command c;
        const std::size_t size = decode(list + at, bytes - at, c);
        if (size == 0) {
            if (warnOnce(kWarnCallListBad))
                hostLog("geCallList: no valid command at byte %zu of a %zu-byte list; the rest is skipped\n",
                        at, bytes);
            return;
        }
        execute(c);
        at += size;
    }
}

} // namespace host::ge
