// The glue's per-frame input step and its control remapping: the pad word and the analog sticks of each
// player reshaped (d-pad and stick interchangeable, directions as button patterns) and handed to the
// module's GameProps.
#pragma once

#include <cstdint>

// Pad-word bits as the glue uses them.
constexpr uint32_t kPadStart = 1u << 4;
constexpr int kPadDpadShift = 6;   // up, down, left, right
constexpr int kPadStickShift = 10; // the same four from the left stick
constexpr int kPadGroup2Shift = 14;
constexpr uint32_t kPadDropped = 1u << 30;
constexpr int16_t kAnalogNone = int16_t(-32768); // 0x8000: no value

struct TrobRemapState {
    uint8_t directionMode[32] = {}; // by glue id: 0 copies the d-pad into the stick bits, 1 leaves the word
    uint8_t analogMode[32] = {};
    int analogSource[2] = {};
    int analogCentre[4] = {128, 128, 128, 128};
    int controlType[3] = {};
    int analogStep = 4;
};
extern TrobRemapState gTrobRemap;

void TrobGlueInputStep(int id, const uint32_t buttons[4], const int16_t x[16], const int16_t y[16]);
uint32_t TrobGlueRemapButtons(int id, uint32_t word);
void TrobGlueRemapAnalog(int id, int16_t *xPair, int16_t *yPair);
int TrobGlueLargerDeflection(int a, int b);
uint32_t TrobGlueMaskIfInactive(uint32_t word, int player, uint32_t activeMask, uint32_t bits);
uint32_t TrobGlueMaskStartIfActive(uint32_t word, int player, uint32_t activeMask);
void TrobGlueSetAnalogModes(const uint8_t options[10]);
void TrobGlueSetControlTypes(const uint8_t options[10], bool keep);
uint32_t TrobGlueMapDirections(uint32_t word);
int TrobGlueClampByte(int a, int b);
int TrobGlueAccumulateAnalog(int position, int type, uint32_t word, const int16_t values[16]);
