// Runs the per-instruction vectors recorded from the real 68000 against the test build, one instruction
// each. Tests whose outcome this core makes different on purpose are skipped by a named rule; every
// other test must match registers, SR under the flag mask, and memory. The project's bundle always runs;
// a directory set runs as well: $M68K_VECTORS when set, else the shared copy beside the checkout if any.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cpu/m68k/M68kDisasm.h"
#include "cpu/m68k/M68kTestBuild.h"
#include "testkit/common/VectorFiles.h"

namespace {

using Json = nlohmann::json;
using Board = Cpu68TestBoard;
constexpr uint32_t kSrMask = 0xA71F;  // the bits a 68000 keeps in SR

const std::string kBundle = std::string(QVL_SOURCE_DIR) + "/tests/cpu/vectors/m68000.gz";

// The directory set: $M68K_VECTORS (which must then exist), else the shared copy when it is there.
std::string DirectorySet() {
    if (const char* env = std::getenv("M68K_VECTORS"); env && *env) return env;
    const std::filesystem::path shared = std::filesystem::path(QVL_SHARED_DIR) / "testdata" / "m68000";
    return std::filesystem::is_directory(shared) ? shared.string() : std::string();
}

uint32_t Field(const Json& state, const std::string& key) { return state.value(key, uint32_t{0}); }

struct Regs {
    uint32_t d[8], a[7], usp, ssp, sr, pc;
    std::vector<std::pair<uint32_t, uint8_t>> ram;
    uint32_t prefetch[2];
};

bool ReadState(const Json* v, Regs& r) {
    if (!v || !v->is_object()) return false;
    for (int i = 0; i < 8; ++i) r.d[i] = Field(*v, "d" + std::to_string(i));
    for (int i = 0; i < 7; ++i) r.a[i] = Field(*v, "a" + std::to_string(i));
    r.usp = Field(*v, "usp");
    r.ssp = Field(*v, "ssp");
    r.sr = Field(*v, "sr");
    r.pc = Field(*v, "pc");
    r.prefetch[0] = r.prefetch[1] = 0;
    if (auto p = v->find("prefetch"); p != v->end() && p->is_array() && p->size() == 2) {
        r.prefetch[0] = (*p)[0].get<uint32_t>();
        r.prefetch[1] = (*p)[1].get<uint32_t>();
    }
    if (auto ram = v->find("ram"); ram != v->end()) {
        for (const Json& e : *ram) {
            if (!e.is_array() || e.size() != 2) return false;
            r.ram.emplace_back(e[0].get<uint32_t>() & 0xFFFFFF, static_cast<uint8_t>(e[1].get<uint32_t>()));
        }
    }
    return true;
}

const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

struct Tally {
    int compared = 0;
    int passed = 0;
    int cyclesEqual = 0;
    std::map<std::string, int> skipped;
    std::vector<std::string> failures;
};

uint32_t InitialLong(const Regs& r, uint32_t address) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        auto it = std::find_if(r.ram.begin(), r.ram.end(), [&](auto& e) { return e.first == address + i; });
        if (it == r.ram.end()) return 0xFFFFFFFF;
        v = (v << 8) | it->second;
    }
    return v;
}

// The named skip rules: outcomes this core produces differently by design. Returns the reason or "".
std::string SkipReason(uint32_t opcode, const Regs& in, const Regs& out) {
    // The real processor took an exception: its PC ends at the handler named by an exception vector
    // (address/bus error, illegal and line A/F words, zero divide, CHK, TRAPV, privilege, TRAP). This core
    // has no exception machinery besides interrupts and reset.
    for (uint32_t v : {0x08u, 0x0Cu, 0x10u, 0x14u, 0x18u, 0x1Cu, 0x20u, 0x24u, 0x28u, 0x2Cu}) {
        const uint32_t target = InitialLong(in, v);
        if (target != 0xFFFFFFFF && ((out.pc - 4) & 0xFFFFFFFF) == target) return "exception (no such trap here)";
    }
    for (uint32_t v = 0x80; v < 0xC0; v += 4) {
        const uint32_t target = InitialLong(in, v);
        if (target != 0xFFFFFFFF && out.pc - 4 == target) return "exception (no such trap here)";
    }
    if (cpu68.opcodeTable[opcode] == &Board::BadOpcode) return "not registered (holds the machine)";
    if (opcode == 0x4E77) return "RTR only reports";
    if ((opcode & 0xF13F) == 0x013C) return "BTST Dn,#imm tests address 0";
    return {};
}

uint32_t FlagMask(uint32_t opcode, const Regs& in, const Regs& out) {
    uint32_t mask = kSrMask;
    if ((opcode & 0xF1F8) == 0xC100) mask &= ~0x0Au;  // ABCD leaves N and V alone
    if ((opcode & 0xF0C0) == 0x80C0 && (out.sr & 0x02)) mask &= ~0x0Cu;  // DIVx overflow: N, Z unchanged
    if ((opcode & 0xF138) == 0xD100 && (opcode & 0xC0) != 0xC0 && !(in.sr & 0x04))
        mask &= ~0x04u;  // ADDX sets Z from its own result, not sticky across a chain
    return mask;
}

void RunFile(const std::string& path, const std::string& text, Tally& tally) {
    const Json root = Json::parse(text, nullptr, false);
    ASSERT_FALSE(root.is_discarded()) << path << ": not valid JSON";
    ASSERT_TRUE(root.is_array()) << path;

    for (const Json& test : root) {
        Regs in{}, out{};
        ASSERT_TRUE(test.is_object() && ReadState(Member(test, "initial"), in) && ReadState(Member(test, "final"), out))
            << path;
        const std::string name = test.value("name", std::string("?"));
        const uint32_t opcodeAddress = (in.pc - 4) & 0xFFFFFF;
        const uint32_t opcode = in.prefetch[0] & 0xFFFF;

        const std::string skip = SkipReason(opcode, in, out);
        if (!skip.empty()) {
            ++tally.skipped[skip];
            continue;
        }

        // Load.
        for (auto& [address, value] : in.ram) Board::StoreByte(address, value);
        Board::StoreWord(opcodeAddress, in.prefetch[0]);
        Board::StoreWord(opcodeAddress + 2, in.prefetch[1]);
        const bool supervisor = in.sr & 0x2000;
        Cpu68State& s = cpu68;
        for (int i = 0; i < 8; ++i) s.r[i] = in.d[i];
        for (int i = 0; i < 7; ++i) s.r[8 + i] = in.a[i];
        // No supervisor model here: A7 is the stack of the mode the test starts in, usp the other one.
        s.r[15] = supervisor ? in.ssp : in.usp;
        s.usp = supervisor ? in.usp : in.ssp;
        s.sr = static_cast<uint16_t>(in.sr);
        UnpackFlags();
        s.pc = opcodeAddress;
        s.clocks = 1000;
        Board::ioWrites.clear();

        const int cycles = Board::Step();

        // Compare.
        std::ostringstream diff;
        for (int i = 0; i < 8; ++i)
            if (s.r[i] != out.d[i]) diff << " d" << i << "=" << std::hex << s.r[i] << " want " << out.d[i];
        for (int i = 0; i < 7; ++i)
            if (s.r[8 + i] != out.a[i]) diff << " a" << i << "=" << std::hex << s.r[8 + i] << " want " << out.a[i];
        const uint32_t wantA7 = supervisor ? out.ssp : out.usp;
        const uint32_t wantUsp = supervisor ? out.usp : out.ssp;
        if (s.r[15] != wantA7) diff << " a7=" << std::hex << s.r[15] << " want " << wantA7;
        if (s.usp != wantUsp) diff << " usp=" << std::hex << s.usp << " want " << wantUsp;
        // A stopped processor has not prefetched: its recorded pc is the next instruction itself.
        const uint32_t wantPc = (opcode == 0x4E72 ? out.pc : out.pc - 4) & 0xFFFFFF;
        if (s.pc != wantPc) diff << " pc=" << std::hex << s.pc << " want " << wantPc;
        PackFlags();
        const uint32_t mask = FlagMask(opcode, in, out);
        if ((s.sr & mask) != (out.sr & mask)) diff << " sr=" << std::hex << s.sr << " want " << out.sr;
        for (auto& [address, value] : out.ram) {
            const uint32_t got = Board::ReadByte(address);
            if (got != value) diff << " [" << std::hex << address << "]=" << got << " want " << uint32_t{value};
        }
        // Every byte the vector does not list afterwards keeps the value it had before the instruction.
        for (const auto& w : Board::ioWrites) {
            for (int i = 0; i < w.size; ++i) {
                const uint32_t a = (w.address + static_cast<uint32_t>(i)) & 0xFFFFFF;
                const auto listed = [a](auto& e) { return e.first == a; };
                if (std::any_of(out.ram.begin(), out.ram.end(), listed)) continue;
                uint32_t before = 0;
                const uint32_t offset = (a - opcodeAddress) & 0xFFFFFF;
                if (auto it = std::find_if(in.ram.begin(), in.ram.end(), listed); it != in.ram.end())
                    before = it->second;
                else if (offset < 4)
                    before = (in.prefetch[offset / 2] >> (offset & 1 ? 0 : 8)) & 0xFF;
                if (Board::ReadByte(a) != before)
                    diff << " wrote [" << std::hex << a << "]=" << Board::ReadByte(a) << " outside the vector";
            }
        }
        ++tally.compared;
        if (static_cast<int64_t>(cycles) == test.value("length", int64_t{-1})) ++tally.cyclesEqual;
        if (diff.str().empty()) {
            ++tally.passed;
        } else if (tally.failures.size() < 5) {
            const std::string text = Disassemble68k(opcodeAddress, [&](uint32_t a) {
                if (a == opcodeAddress) return in.prefetch[0];
                if (a == opcodeAddress + 2) return in.prefetch[1];
                uint32_t w = 0;
                for (auto& [ad, v] : in.ram) {
                    if (ad == (a & 0xFFFFFF)) w |= uint32_t{v} << 8;
                    if (ad == ((a + 1) & 0xFFFFFF)) w |= v;
                }
                return w;
            });
            tally.failures.push_back(name + " [" + text + "]" + diff.str());
        }

        // Clean what the test touched so the next starts from zeroed memory.
        for (auto& [address, value] : in.ram) Board::StoreByte(address, 0);
        for (auto& [address, value] : out.ram) Board::StoreByte(address, 0);
        for (const auto& w : Board::ioWrites)
            for (int i = 0; i < w.size; ++i) Board::StoreByte(w.address + static_cast<uint32_t>(i), 0);
        Board::StoreLong(opcodeAddress, 0);
    }
}

// Runs every file of one set; returns what is missing when the set cannot be read.
void RunSet(const std::string& label, const std::function<std::string(const testkit::VectorFileVisitor&)>& forEach) {
    Board board;
    Board::ClearAll();
    Board::ioStart = 0;  // route every write through WriteIo so the test can undo it
    Board::ioEnd = Board::kImageSize;
    Board::ioStore = 1;

    int compared = 0, skipped = 0, failed = 0;
    std::printf("%s\n%-16s %8s %8s %8s %8s  skip rules\n", label.c_str(), "bucket", "compared", "passed", "skipped",
                "cyc=real");
    const std::string error = forEach([&](const std::string& name, const std::string& text) {
        Tally tally;
        RunFile(name, text, tally);
        int bucketSkipped = 0;
        std::string rules;
        for (auto& [rule, n] : tally.skipped) {
            bucketSkipped += n;
            rules += " " + rule + ": " + std::to_string(n) + ";";
        }
        const std::string bucket = std::filesystem::path(name).stem().string();
        std::printf("%-16s %8d %8d %8d %8d %s\n", bucket.c_str(), tally.compared, tally.passed, bucketSkipped,
                    tally.cyclesEqual, rules.c_str());
        compared += tally.compared;
        skipped += bucketSkipped;
        failed += tally.compared - tally.passed;
        for (const auto& f : tally.failures) ADD_FAILURE() << bucket << ": " << f;
    });
    ASSERT_TRUE(error.empty()) << error;
    std::printf("total: %d compared, %d skipped, %d failed\n", compared, skipped, failed);
    EXPECT_EQ(failed, 0);
    EXPECT_GT(compared, 0) << label << ": no test compared";
}

TEST(M68kVectors, EveryComparableTestOfTheBundleMatches) {
    RunSet(kBundle, [](const testkit::VectorFileVisitor& visit) {
        return testkit::ForEachBundledVectorFile(kBundle, visit);
    });
}

TEST(M68kVectors, EveryComparableTestOfTheDirectorySetMatches) {
    const std::string dir = DirectorySet();
    if (dir.empty()) {
        std::printf("no directory set (M68K_VECTORS unset, no shared copy): the bundle alone ran\n");
        return;
    }
    RunSet(dir, [&](const testkit::VectorFileVisitor& visit) {
        return testkit::ForEachVectorFileInDirectory(dir, visit);
    });
}

}  // namespace
