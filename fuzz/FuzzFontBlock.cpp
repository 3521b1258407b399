// Font blocks: attached in place, then used for layer text (layout, widths, heights).
#include "FuzzSupport.h"
#include "framework/flow/PSPFramework.h"
#include "framework/text/Font.h"
#include "testkit/common/FontBlock.h"

// Three seeds: the project font built with the flag off and on, and a small font with a two-colour
// palette, glyphs only for 'A' and 'M', and an image filled with palette index 1.
std::vector<FuzzBytes> qvlFuzzSeeds() {
    testkit::FontBlockSpec small;
    small.palette = {{0, 0, 0, 0}, {255, 255, 255, 255}};
    small.glyphs['A'] = {0, 0, 4, 6};
    small.glyphs['M'] = {4, 0, 6, 6};
    small.lineHeight = 8;
    small.imageHeight = 8;
    small.image.assign(256 * 8, 1);
    return {testkit::buildFontBlock(testkit::makeProjectFont(), false),
            testkit::buildFontBlock(testkit::makeProjectFont(), true), testkit::buildFontBlock(small, false)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    PSPFramework &fw = fuzz::framework();
    // The layer is made once per process with room for 256 text items. ClearText at each run keeps
    // earlier items from filling it.
    static Layer *layer = [&fw] {
        Layer *l = fw.CreateLayer(7, LayerRect(0, 0, 480, 272), 0, 0);
        l->AllocTextItems(256);
        return l;
    }();
    // The font is attached in place, so it works on this writable copy of the input, which lives
    // until the call ends.
    FuzzBytes block(data, data + size);
    Font font;
    if (Font::Attach(&font, block.data(), uint32_t(block.size()))) {
        Font *saved = fw.font;
        // The framework's font points at the attached block only during the calls below and is
        // restored before the block is freed.
        fw.font = &font;
        layer->ClearText();
        layer->SetTextScale(1.5f);
        layer->PrintText(
            "Press \x80 To Continue.\tWrapped words at the edge of the layer, and more of them.");
        // Bytes from 0x80 up, including 0xFF, go through layout as characters.
        layer->Printf("%s\n%d", "\x81\x82\x83\x84\x85\x86\x87\xFF", 12345);
        layer->TextWidth("\x01\x7F\x80\xFE\xFF Mm");
        layer->TextHeight("two\nlines");
        layer->TextWidthOnScreen("wide");
        fw.font = saved;
    }
    return 0;
}
