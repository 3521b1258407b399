// Runs a T-11 game's demo-disc cartridge in process: the archive entries as the cartridge's members, one
// scripted input word a frame through the game's input object, frames on the board.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "machines/t11/CGameT11.h"
#include "machines/t11/T11Planes.h"
#include "testkit/common/ArchiveWriter.h"
#include "tools/DiscT11Cart.h"

inline void t11UseArchiveEntries(CGameCart &cart, const std::vector<testkit::SrEntrySpec> &entries) {
    auto members = std::make_shared<std::map<std::string, std::vector<uint8_t>>>();
    for (const auto &e : entries)
        (*members)[e.name] = e.data;
    cart.readMember = [members](const char *name, std::vector<uint8_t> &bytes) {
        auto it = members->find(name);
        if (it == members->end())
            return false;
        bytes = it->second;
        return true;
    };
}

// The input word of frame f.
using T11Script = std::function<uint32_t(int frame)>;

inline void t11RunScript(CGameCart &cart, GamePropsT11 &inputs, int frames, const T11Script &script) {
    const int16_t centre = 128;
    for (int f = 0; f < frames; ++f) {
        inputs.ClearInputs();
        inputs.SetPlayerInput(0, script(f), &centre, &centre);
        inputs.WriteInputs();
        cart.board.RunFrame();
    }
}

inline uint16_t t11Mailbox(const CGameCart &cart, uint16_t address) {
    return cart.board.RamWord(address);
}

// The text on alphanumeric row `row` from column 4 on, as character codes.
inline std::string t11AlphaText(const CGameCart &cart, int row, int length) {
    std::string text;
    for (int c = 0; c < length; ++c)
        text += static_cast<char>(t11LoadWord(cart.board.videoRam.data() + 2 * (row * 64 + 4 + c)) & 0xFF);
    return text;
}

// The three layers of a rendered frame, and their composite in RGB (T11_DUMP=file.ppm writes it).
struct T11DemoLayers {
    std::vector<uint8_t> l[3];
    explicit T11DemoLayers(CGameCart &cart) {
        for (auto &v : l)
            v.assign(kT11ScreenWidth * kT11ScreenHeight, 0);
        cart.SetLayers(l[0].data(), l[1].data(), l[2].data(), kT11ScreenWidth, kT11ScreenHeight);
        cart.Render(-1);
        if (const char *dump = std::getenv("T11_DUMP")) {
            FILE *out = std::fopen(dump, "wb");
            if (!out)
                return;
            std::fprintf(out, "P6 %d %d 255\n", kT11ScreenWidth, kT11ScreenHeight);
            for (size_t i = 0; i < l[0].size(); ++i) {
                const uint8_t index = l[2][i] ? l[2][i] : l[1][i] ? l[1][i] : l[0][i];
                std::fwrite(cart.colours[index], 1, 3, out);
            }
            std::fclose(out);
        }
    }
    uint8_t At(int layer, int x, int y) const {
        return l[layer][static_cast<size_t>(y * kT11ScreenWidth + x)];
    }
};
