// The EEPROM of the 68000 boards: a window of the address space the game reads and writes, records of 10
// data bytes with 5 check bytes spread over the odd bytes of 30, the decoded copy the game keeps in RAM,
// and the settings words addressed by nibble. Each board gives its layout; the code is the same.
#pragma once

#include <cstdint>

constexpr int kEepromBytes = 4096;
constexpr int kEepromRecordBytes = 30;

// Record codec: data byte i goes to slot kEepromDataSlot[i] (slot k is the byte at offset 2k + 1); the
// even bytes are left as they are. Decoding copies the data slots and checks nothing.
void EncodeEepromRecord(uint8_t *record, const uint8_t data[10]);
void DecodeEepromRecord(const uint8_t *record, uint8_t data[10]);

struct EepromLayout {
    uint32_t window;    // first byte of the window
    uint32_t decoded;   // the game's decoded copy of the first records
    int decodedRecords; // records decoded into it
    uint32_t blocks;    // the 10-byte blocks written into the following records by a snapshot
    int firstBlockRecord;
    int blockRecords;
    const char *fileName; // the image file in the game's archive
};

class EepromWindow {
public:
    using DefaultsFn = void (*)(EepromWindow &);

    EepromWindow(const EepromLayout &layout, DefaultsFn defaults) : layout(layout), defaults(defaults) {}
    // The address-space image, its address mask, and the CPU budget that byte reads are charged to.
    void Bind(uint8_t *image, uint32_t mask, int32_t *budget);

    // From the snapshot when there is one, else from the file (once per run), else blank with defaults.
    void Load();
    bool Save() const;
    void ToRam();
    void FromRam();
    void Snapshot();
    void ReadRecord(int n, uint8_t data[10]) const;
    // A word of the decoded area (n a byte offset) as the records hold it, leaving RAM alone.
    uint16_t RecordWord(int n) const;
    void WriteRecord(int n, const uint8_t data[10]);
    // Bytes of the decoded copy (n from its first byte), each read decoding the window first.
    uint8_t ReadByte(int n);
    void WriteByte(int n, uint8_t value);
    void WriteWord(int n, uint16_t value);
    uint16_t ReadNibbleWord(int n);
    uint16_t WriteNibbleWord(int n, uint16_t value);
    uint8_t *Window() const { return image ? image + layout.window : nullptr; }
    bool HasSnapshot() const { return hasSnapshot; }
    void ForgetSnapshot() { hasSnapshot = false; }
    int fileReads = 0; // how often the image file was read (once per run)

    const EepromLayout layout;

private:
    uint8_t *At(uint32_t address) const { return image + (address & mask); }
    DefaultsFn defaults;
    uint8_t *image = nullptr;
    uint32_t mask = 0;
    int32_t *budget = nullptr;
    bool hasSnapshot = false;
    uint8_t snapshot[kEepromBytes] = {};
};
