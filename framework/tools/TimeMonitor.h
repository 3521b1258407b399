// The time monitor: each frame split into named sections, shown as a scrolling stacked bar graph and a
// text list, and written as one line per frame to the debug log. It stays off unless shown; the main
// loops only reset and end its frames.
#pragma once

#include <cstdint>

class Layer;

struct sTimeSection {
    const char *name = nullptr;         // compared by pointer: the string must stay valid
    const char *previousName = nullptr; // last frame's name of this section
    int32_t start = 0;                  // 0.1 ms since the frame's time base
};

class TimeMonitor {
public:
    static constexpr int kMaxSections = 32;
    static constexpr int kGraphRows = 235;

    explicit TimeMonitor(int refreshRate = 60);
    virtual ~TimeMonitor() = default;
    virtual void Reset();
    virtual void Stop() {}
    virtual void HideDescriptions() = 0;
    virtual int32_t GetTime() = 0; // 0.1 ms since the time base
    virtual void WriteCaptions() {}
    virtual void WriteSample() {}

    void Start();
    // Opens a section at the current time. Sections past the 32nd of a frame are ignored.
    void BeginSection(const char *name);
    void Mark(const char *name) { BeginSection(name); }
    void EndFrame();
    void SetSuspended(bool on) { suspended = on ? 1 : 0; }
    void Show(bool on);
    void ShowGraph(bool on);
    void ShowDescriptions(bool on);
    void CreateLayers();

    // Frame total of the last closed frame (the end marker's time).
    int32_t FrameTotal() const { return sectionCount >= 0 ? sections[sectionCount].start : 0; }

    // One more place than sections for the end marker.
    sTimeSection sections[kMaxSections + 1];
    uint8_t started = 0;
    uint8_t suspended = 1;
    int32_t sectionCount = -1;
    int32_t graphColumn = 0;
    int32_t overhead = 0;
    int32_t reserved = 0;
    Layer *graphLayer = nullptr;
    Layer *descriptionsLayer = nullptr;
    float graphScale = 1.0f;
    int32_t frameBudget = 166; // 0.1 ms per frame

protected:
    // Hook of the platform class: a section opened at `index` (its raw clock reading is kept there).
    virtual void SectionOpened(int /*index*/) {}

private:
    void DrawGraphColumn(int32_t total);
    void WriteDescriptions(int32_t total);
};

class PSPTimeMonitor : public TimeMonitor {
public:
    explicit PSPTimeMonitor(int refreshRate = 60) : TimeMonitor(refreshRate) {}
    void Reset() override;
    void HideDescriptions() override;
    int32_t GetTime() override;
    void WriteCaptions() override;
    void WriteSample() override;

    // Tests: the clock the monitor reads (microseconds); the host clock when null.
    uint64_t (*clock)() = nullptr;

    char logText[1024] = {};
    int32_t logPosition = 0;
    const char *logFileName = "host0:/tmp/psptiming.txt";
    int32_t logFile = -1; // the lines go to the debug print; the file is not written
    uint64_t timeBase = 0;
    uint64_t lastDifference = 0;
    uint64_t sectionClock[kMaxSections + 1] = {};
    uint32_t statistics[4] = {};

protected:
    void SectionOpened(int index) override;

private:
    uint64_t Now() const;
};
