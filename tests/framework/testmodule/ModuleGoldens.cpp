/*
 * Reads results out of module runs and compares them with golden files: the last mailbox line of a
 * log, a hash and a change count of WAV sample data, and a step that either rewrites the goldens
 * or expects each text to match.
 */
#include "ModuleGoldens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/framework/testmodule/ModuleProcess.h"

namespace fs = std::filesystem;

// Repeated-line notes are expanded first, so the line found is the last one the module logged even
// when it repeats.
std::vector<long> lastMailbox(const std::string &log, const std::string &tag, int words) {
    const std::string key = tag + " frame ";
    const std::string lines = linesStartingWith(log, key);
    const size_t at = lines.rfind(key);
    std::vector<long> values;
    if (at == std::string::npos)
        return values;
    std::istringstream in(lines.substr(at + key.size()));
    long v = 0;
    std::string word;
    in >> v;
    values.push_back(v);
    in >> word; // "mail"
    for (int i = 0; i < words && in >> v; ++i)
        values.push_back(v);
    return values;
}

std::string soundHash(const std::string &wav) {
    uint32_t h = 0x811C9DC5;
    for (size_t i = 44; i < wav.size(); ++i)
        h = (h ^ uint8_t(wav[i])) * 0x01000193;
    char text[16];
    std::snprintf(text, sizeof text, "%08x\n", unsigned(h));
    return text;
}

// Starts at byte 46, the second sample's low byte, and compares both bytes with the sample before;
// samples 0, 0, 5, 5 give 1 change.
size_t sampleChanges(const std::string &wav) {
    size_t changes = 0;
    for (size_t i = 46; i + 1 < wav.size(); i += 2)
        changes += wav[i] != wav[i - 2] || wav[i + 1] != wav[i - 1];
    return changes;
}

bool rewriteOrMatchGoldens(const std::string &goldenDir, const std::vector<GoldenText> &texts,
                           const std::string &runDir, const GoldenPicture &picture) {
    if (updatingGoldens()) {
        fs::create_directories(goldenDir);
        for (const GoldenText &t : texts)
            std::ofstream(goldenDir + "/" + t.name, std::ios::binary) << t.text;
        if (!picture.name.empty())
            keepCapture(picture.captureDir, goldenDir + "/" + picture.name);
        return true;
    }
    for (const GoldenText &t : texts)
        EXPECT_EQ(t.text, readFile(goldenDir + "/" + t.name))
            << "golden " << t.name << "; the run's files in " << runDir;
    return false;
}
