/*
 * Maps the EEPROM window of the address-space image to records of 10 data bytes and keeps the
 * game's decoded RAM copy in step with it. Each decoded byte read decodes the records first, and
 * each write re-encodes them. Load fills the window from the snapshot, the file or the defaults.
 * Snapshot folds the game's blocks back into records. Until Bind supplies an image, the accessors
 * leave memory alone.
 */
#include "EepromWindow.h"

#include <cstring>

#include "machines/m68k/WholeFile.h"

namespace {

// Slots 0, 1, 2, 4 and 8 hold the check bytes; the other ten of slots 0-14 carry data, so a record
// uses 15 odd bytes of its 30.
constexpr int kDataSlot[10] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14};

uint8_t &slot(uint8_t *record, int k) {
    return record[2 * k + 1];
}

} // namespace

void EncodeEepromRecord(uint8_t *record, const uint8_t data[10]) {
    uint8_t all = 0, check[4] = {};
    for (int i = 0; i < 10; ++i) {
        const int k = kDataSlot[i];
        slot(record, k) = data[i];
        all ^= data[i];
        // Check byte b covers the data slots whose number has bit b set.
        for (int b = 0; b < 4; ++b)
            if (k & (1 << b))
                check[b] ^= data[i];
    }
    slot(record, 1) = check[0];
    slot(record, 2) = check[1];
    slot(record, 4) = check[2];
    slot(record, 8) = check[3];
    // Slot 0 is the inverse of the XOR of all data and check bytes: all-zero data gives zero
    // checks and slot 0 = 0xFF.
    slot(record, 0) = uint8_t(~(all ^ check[0] ^ check[1] ^ check[2] ^ check[3]));
}

void DecodeEepromRecord(const uint8_t *record, uint8_t data[10]) {
    for (int i = 0; i < 10; ++i)
        data[i] = record[2 * kDataSlot[i] + 1];
}

void EepromWindow::Bind(uint8_t *i, uint32_t m, int32_t *b) {
    image = i;
    mask = m;
    budget = b;
}

void EepromWindow::Load() {
    uint8_t *window = Window();
    if (!window)
        return;
    if (hasSnapshot) {
        std::memcpy(window, snapshot, kEepromBytes);
        return;
    }
    ++fileReads;
    // The file is read only while no snapshot exists; an unreadable file leaves the window all
    // 0xFF and lets the module's defaults fill it.
    if (!ReadWholeFile(layout.fileName, window, kEepromBytes)) {
        std::memset(window, 0xFF, kEepromBytes);
        if (defaults)
            defaults(*this);
    }
    // Later Loads copy from this snapshot instead of the file.
    std::memcpy(snapshot, window, kEepromBytes);
    hasSnapshot = true;
}

bool EepromWindow::Save() const {
    return Window() && WriteWholeFile(layout.fileName, Window(), kEepromBytes);
}

void EepromWindow::ReadRecord(int n, uint8_t data[10]) const {
    // Refuses records that would run past the 4096-byte window: with 30 bytes a record, n goes up
    // to 135 (136 * 30 = 4080).
    if (!image || n < 0 || (n + 1) * kEepromRecordBytes > kEepromBytes)
        return;
    DecodeEepromRecord(At(layout.window + uint32_t(n * kEepromRecordBytes)), data);
}

uint16_t EepromWindow::RecordWord(int n) const {
    uint8_t first[10] = {}, second[10] = {};
    // A word that straddles records takes its low byte from the next one: n = 9 reads byte 9 of
    // record 0 and byte 0 of record 1.
    ReadRecord(n / 10, first);
    ReadRecord((n + 1) / 10, second);
    return uint16_t(first[n % 10] << 8 | second[(n + 1) % 10]);
}

void EepromWindow::WriteRecord(int n, const uint8_t data[10]) {
    if (!image || n < 0 || (n + 1) * kEepromRecordBytes > kEepromBytes)
        return;
    EncodeEepromRecord(At(layout.window + uint32_t(n * kEepromRecordBytes)), data);
}

void EepromWindow::ToRam() {
    for (int n = 0; image && n < layout.decodedRecords; ++n)
        ReadRecord(n, At(layout.decoded + uint32_t(10 * n)));
}

void EepromWindow::FromRam() {
    for (int n = 0; image && n < layout.decodedRecords; ++n)
        WriteRecord(n, At(layout.decoded + uint32_t(10 * n)));
}

void EepromWindow::Snapshot() {
    for (int n = 0; image && n < layout.blockRecords; ++n)
        WriteRecord(layout.firstBlockRecord + n, At(layout.blocks + uint32_t(10 * n)));
    if (hasSnapshot && Window())
        std::memcpy(snapshot, Window(), kEepromBytes);
}

uint8_t EepromWindow::ReadByte(int n) {
    if (!image)
        return 0xFF;
    // Decoding the records on every read keeps the RAM copy current with writes made to the window
    // directly; each read charges 4 cycles when a budget is bound.
    ToRam();
    if (budget)
        *budget -= 4;
    return *At(layout.decoded + uint32_t(n));
}

void EepromWindow::WriteByte(int n, uint8_t value) {
    if (!image)
        return;
    *At(layout.decoded + uint32_t(n)) = value;
    FromRam();
}

void EepromWindow::WriteWord(int n, uint16_t value) {
    if (!image)
        return;
    *At(layout.decoded + uint32_t(n)) = uint8_t(value >> 8);
    *At(layout.decoded + uint32_t(n) + 1) = uint8_t(value);
    FromRam();
}

uint16_t EepromWindow::ReadNibbleWord(int n) {
    // Nibble offset n starts in byte n / 2. An even n reads two whole bytes, low byte first. An
    // odd n takes the high nibble of byte j, all of byte j + 1 and the low nibble of byte j + 2.
    const int j = n >> 1;
    if ((n & 1) == 0)
        return uint16_t(ReadByte(j) | ReadByte(j + 1) << 8);
    return uint16_t((ReadByte(j) >> 4) | ReadByte(j + 1) << 4 | (ReadByte(j + 2) & 0x0F) << 12);
}

uint16_t EepromWindow::WriteNibbleWord(int n, uint16_t value) {
    const int j = n >> 1;
    if ((n & 1) == 0) {
        WriteByte(j + 1, uint8_t(value >> 8));
        WriteByte(j, uint8_t(value));
    } else {
        // Only the nibbles the word covers change; the high nibble of byte j + 2 and the low
        // nibble of byte j are read back and kept.
        WriteByte(j + 2, uint8_t((ReadByte(j + 2) & 0xF0) | (value >> 12)));
        WriteByte(j + 1, uint8_t(value >> 4));
        WriteByte(j, uint8_t(((value << 4) & 0xFF) | (ReadByte(j) & 0x0F)));
    }
    return ReadNibbleWord(n);
}
