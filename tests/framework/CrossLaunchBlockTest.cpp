/*
 * Tests a checksummed data block that is written into a caller's buffer and read back: its size
 * word and checksum, loss of validity after edits, round trips at unaligned addresses, and refusal
 * of foreign or short input, plus the HashString function.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/state/CrossLaunchBlock.h"
#include "framework/tools/HashString.h"

TEST(CrossLaunchBlock, FreshBlockIsValidWithAllOnesChecksum) {
    cCrossLaunchBlock block(26176);
    EXPECT_TRUE(block.IsValid());
    EXPECT_EQ(block.Checksum(), 0xFFFFFFFFu);
    std::vector<uint8_t> out(block.GetBufferSize());
    // 26176 data bytes are written as 26368, which is 192 more; the first four bytes, read
    // little-endian, hold the data size.
    EXPECT_EQ(block.WriteTo(out.data()), 26368);
    EXPECT_EQ(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24, 26176);
}

TEST(CrossLaunchBlock, ChecksumIsNotOfByteSum) {
    cCrossLaunchBlock block(3);
    block.GetData()[0] = 1;
    block.GetData()[1] = 2;
    block.GetData()[2] = 3;
    // 0xFFFFFFF9 is the bitwise complement of the byte sum 1 + 2 + 3 = 6.
    EXPECT_EQ(block.Checksum(), 0xFFFFFFF9u);
}

TEST(CrossLaunchBlock, AnyChangedByteInvalidatesUntilHeaderUpdate) {
    cCrossLaunchBlock block(26176);
    for (int offset : {0, 1, 13000, 26175}) {
        // XOR with 0x5A always changes the byte, at the first, second, a middle and the last
        // offset; UpdateHeader must restore validity before the next flip.
        block.GetData()[offset] ^= 0x5A;
        EXPECT_FALSE(block.IsValid()) << "offset " << offset;
        block.UpdateHeader();
        EXPECT_TRUE(block.IsValid()) << "offset " << offset;
    }
}

TEST(CrossLaunchBlock, RoundTripAtAnyAlignment) {
    cCrossLaunchBlock sender(26176);
    for (int i = 0; i < 26176; ++i)
        sender.GetData()[i] = uint8_t(i * 31 + 7);
    for (size_t misalign : {0u, 1u, 3u}) {
        // Eight spare bytes let the block start at offset 1 or 3 and still fit.
        std::vector<uint8_t> area(26368 + 8, 0);
        sender.WriteTo(area.data() + misalign);
        cCrossLaunchBlock receiver(26176);
        EXPECT_TRUE(receiver.ReadFrom(area.data() + misalign, 26368));
        EXPECT_TRUE(receiver.IsValid());
        EXPECT_EQ(std::memcmp(receiver.GetData(), sender.GetData(), 26176), 0);
    }
}

TEST(CrossLaunchBlock, RejectsForeignSizeAndTruncatedBlocks) {
    cCrossLaunchBlock sender(26176);
    std::vector<uint8_t> area(26368, 0);
    sender.WriteTo(area.data());
    struct Case {
        const char *what;
        uint32_t sizeWord;
        size_t available;
    } cases[] = {
        {"size word 0", 0, 26368},
        {"size word larger than the area", 0x7FFFFFFF, 26368},
        {"size word of another build", 26172, 26368},
        {"block cut short", 26176, 26367},
        {"only the size word", 26176, 4},
        {"nothing", 26176, 0},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> copy(area);
        // Only the size word is overwritten in an otherwise valid copy, and a refused read must
        // leave the receiver invalid at its own size of 26176.
        std::memcpy(copy.data(), &c.sizeWord, 4);
        cCrossLaunchBlock receiver(26176);
        EXPECT_FALSE(receiver.ReadFrom(copy.data(), c.available)) << c.what;
        EXPECT_FALSE(receiver.IsValid()) << c.what;
        EXPECT_EQ(receiver.GetDataSize(), 26176) << c.what;
    }
}

TEST(HashString, KnownValuesAndEmptyInput) {
    EXPECT_EQ(HashString("abc", 3), 0x6F553FBDu);
    EXPECT_EQ(HashString(nullptr, 3), 0u);
    EXPECT_EQ(HashString("abc", 0), 0u);
    // Every tail length takes its own path; each must differ from its neighbours.
    EXPECT_NE(HashString("abcd", 4), HashString("abcde", 5));
    EXPECT_NE(HashString("abcde", 5), HashString("abcdef", 6));
}
