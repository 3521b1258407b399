/*
 * Measures each frame as a list of named sections. Reset empties the list at frame start, and
 * BeginSection records when each section opens. EndFrame adds a closing entry whose time is the
 * frame total, writes the text breakdown and draws one column of a scrolling stacked-bar graph. A
 * section's length is always the next entry's start minus its own. Nothing is recorded until Start
 * has run, and nothing while the monitor is suspended.
 */
#include "TimeMonitor.h"

#include <algorithm>

#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"

namespace {

constexpr int kGraphSize = 256;
constexpr int kFirstColumn = 50;
constexpr float kScaleStep = 0.96f;

const PaletteEntry kSectionColours[14] = {
    {255, 0, 0, 128},     {0, 255, 0, 128},     {0, 0, 255, 128},     {255, 255, 0, 128},
    {255, 0, 255, 128},   {0, 255, 255, 128},   {255, 255, 255, 128}, {255, 128, 128, 128},
    {128, 255, 128, 128}, {128, 128, 255, 128}, {255, 255, 128, 128}, {255, 128, 255, 128},
    {128, 255, 255, 128}, {128, 128, 128, 128},
};

uint8_t *graphPixels(Layer *layer, int &pitch) {
    pitch = layer->format.bytesPerRow > 0 ? layer->format.bytesPerRow : kGraphSize;
    return layer->GetPixelsForWrite();
}

} // namespace

TimeMonitor::TimeMonitor(int refreshRate) {
    // The budget is one frame in GetTime's units, where 10000 units make a second (100 us each in
    // PSPTimeMonitor). So 60 Hz gives 166, and a rate of zero or less counts as 60.
    frameBudget = 10000 / (refreshRate > 0 ? refreshRate : 60);
}

void TimeMonitor::Reset() {
    if (started && !suspended)
        sectionCount = 0;
    reserved = 0;
}

void TimeMonitor::Start() {
    if (started)
        return;
    CreateLayers();
    HideDescriptions();
    graphColumn = kFirstColumn;
    // started is set before Reset is called, because Reset clears the section list only on a
    // started monitor.
    started = 1;
    suspended = 0;
    Reset();
}

void TimeMonitor::BeginSection(const char *name) {
    if (!started || suspended || sectionCount < 0)
        return;
    // The callers open about a dozen sections; more than the table holds are dropped rather than
    // written past it.
    if (sectionCount >= kMaxSections)
        return;
    int index = sectionCount;
    sections[index].name = name;
    sections[index].start = GetTime();
    SectionOpened(index);
    sectionCount = index + 1;
}

void TimeMonitor::Show(bool on) {
    if (on)
        Start();
    if (graphLayer)
        graphLayer->visible = on ? 1 : 0;
    if (descriptionsLayer)
        descriptionsLayer->visible = on ? 1 : 0;
    // Hiding both layers also suspends recording; ShowGraph and ShowDescriptions only change
    // visibility.
    if (!on)
        SetSuspended(true);
}

void TimeMonitor::ShowGraph(bool on) {
    if (on)
        Start();
    if (graphLayer)
        graphLayer->visible = on ? 1 : 0;
}

void TimeMonitor::ShowDescriptions(bool on) {
    if (on)
        Start();
    if (descriptionsLayer)
        descriptionsLayer->visible = on ? 1 : 0;
}

void TimeMonitor::CreateLayers() {
    if (!gFramework)
        return;
    graphLayer = gFramework->CreateLayer(5, LayerRect(0, 0, kGraphSize, kGraphSize), 2000, 0);
    if (graphLayer) {
        graphLayer->name = "Timing Graph";
        graphLayer->display = LayerRect(32, 0, 320, 256);
        int pitch = 0;
        uint8_t *pixels = graphPixels(graphLayer, pitch);
        if (pixels)
            for (int y = 0; y < kGraphSize; ++y)
                std::fill_n(pixels + y * pitch, kGraphSize, uint8_t(0));
        PaletteEntry *p = graphLayer->palette;
        if (p) {
            // Index 0 is transparent. Indexes 1 to 127 cycle through the 14 section colours at
            // half alpha, so section 14 reuses section 0's red. Indexes 128 to 255 repeat those
            // colours opaque for the budget lines.
            p[0] = {0, 0, 0, 0};
            for (int i = 1; i < 128; ++i)
                p[i] = kSectionColours[(i - 1) % 14];
            for (int i = 128; i < 256; ++i) {
                p[i] = p[i - 128];
                p[i].a = 255;
            }
        }
    }
    if (!descriptionsLayer) {
        descriptionsLayer = gFramework->CreateLayer(7, LayerRect(0, 0, 640, 480), 2001, 0);
        if (descriptionsLayer) {
            descriptionsLayer->name = "Timing Descriptions";
            descriptionsLayer->AllocTextItems(1024);
            descriptionsLayer->SetTextScale(0.5f);
            descriptionsLayer->display.MoveTo(0, 50);
        }
    }
}

void TimeMonitor::WriteDescriptions(int32_t total) {
    Layer *text = descriptionsLayer;
    if (!text)
        return;
    text->ClearText();
    text->SetTextColour(7);
    text->Printf("\nTotal Time: %d dms\n", total);
    for (int j = sectionCount - 1; j >= 0; --j) {
        // Colours 1..31 exist in the text palette; later sections reuse them.
        text->SetTextColour(uint16_t(j % 31 + 1));
        text->Printf("  %s: %d\n", sections[j].name ? sections[j].name : "",
                     sections[j + 1].start - sections[j].start);
    }
}

void TimeMonitor::DrawGraphColumn(int32_t total) {
    if (!graphLayer)
        return;
    int pitch = 0;
    uint8_t *pixels = graphPixels(graphLayer, pitch);
    if (!pixels || graphColumn < 0 || graphColumn >= kGraphSize)
        return;
    // put captures graphColumn by reference, so once the column has advanced it writes to the next
    // column.
    auto put = [&](int row, uint8_t colour) {
        if (row >= 0 && row < kGraphSize)
            pixels[row * pitch + graphColumn] = colour;
    };
    // The stack grows upwards from row 235; a section ends at the next one's start.
    int filled = 0;
    for (int j = 0; j < sectionCount && filled < kGraphRows; ++j) {
        // A section's top is its end time times the scale, capped at kGraphRows. At scale 1, with
        // starts of 0 and 40 and a closing entry at 100, section 0 fills heights 0 to 39 in colour
        // 1 and section 1 fills heights 40 to 99 in colour 2.
        int end = std::min(kGraphRows, int(graphScale * float(sections[j + 1].start)));
        for (; filled < end; ++filled)
            put(kGraphRows - filled, uint8_t(j + 1));
    }
    for (int k = 1; k <= 4; ++k) {
        // Lines three pixels thick mark one to four frame budgets. With a budget of 166 and scale
        // 1, the k = 1 line sits at row 70, while k = 2 falls above the top, which ends the loop.
        int h = 236 - int(float(k * frameBudget) * graphScale);
        if (h < 0)
            break;
        if (h > 0)
            for (int r = h; r > h - 3 && r >= 0; --r)
                put(r, uint8_t(128 + k));
    }
    // A frame taller than the graph shrinks the scale by 4 percent per frame until it fits.
    if (float(total) * graphScale > float(kGraphRows))
        graphScale *= kScaleStep;
    if (++graphColumn >= kGraphSize) {
        graphColumn = kFirstColumn;
        // At each wrap back to column 50, the scale grows by the same step if this frame would use
        // no more than three quarters of the height.
        if (float(total) * graphScale / 0.75f <= float(kGraphRows))
            graphScale /= kScaleStep;
    }
    // A gap runs ahead of the graph.
    for (int r = 0; r < kGraphRows; ++r)
        put(r, 0);
}

void TimeMonitor::EndFrame() {
    if (!started || suspended || sectionCount < 0)
        return;
    int n = sectionCount;
    // The closing entry gives the last real section an end.
    sections[n].name = "";
    sections[n].start = GetTime();
    SectionOpened(n);
    int32_t total = sections[n].start;
    bool changed = false;
    // Names are compared as pointers, so a name held in a different string object counts as a
    // change even when the text is the same.
    for (int j = 0; j < n; ++j)
        changed |= sections[j].name != sections[j].previousName;
    if (changed) {
        for (int j = 0; j < n; ++j)
            sections[j].previousName = sections[j].name;
        WriteCaptions();
    }
    WriteDescriptions(total);
    DrawGraphColumn(total);
    // overhead is the time the text and graph work took; it is measured before WriteSample so that
    // the sample includes it.
    overhead = GetTime() - total;
    WriteSample();
}
