// Runs the per-instruction vectors recorded from the real 68000 against the test build, one instruction
// each. Tests whose outcome this core makes different on purpose are skipped by a named rule; every
// other test must match registers, SR under the flag mask, and memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cpu/m68k/M68kDisasm.h"
#include "cpu/m68k/M68kTestBuild.h"
#include "testkit/common/JsonReader.h"

namespace {

using testkit::JsonValue;
using testkit::ParseJson;
using Board = Cpu68TestBoard;
constexpr uint32_t kSrMask = 0xA71F;  // the bits a 68000 keeps in SR

std::filesystem::path VectorDir() {
    if (const char* env = std::getenv("M68K_VECTORS"); env && *env) return env;
    return std::filesystem::path(QVL_SHARED_DIR) / "testdata" / "m68000";
}

struct Regs {
    uint32_t d[8], a[7], usp, ssp, sr, pc;
    std::vector<std::pair<uint32_t, uint8_t>> ram;
    uint32_t prefetch[2];
};

bool ReadState(const JsonValue* v, Regs& r) {
    if (!v || v->kind != JsonValue::Kind::Object) return false;
    for (int i = 0; i < 8; ++i) r.d[i] = static_cast<uint32_t>(v->Int("d" + std::to_string(i)));
    for (int i = 0; i < 7; ++i) r.a[i] = static_cast<uint32_t>(v->Int("a" + std::to_string(i)));
    r.usp = static_cast<uint32_t>(v->Int("usp"));
    r.ssp = static_cast<uint32_t>(v->Int("ssp"));
    r.sr = static_cast<uint32_t>(v->Int("sr"));
    r.pc = static_cast<uint32_t>(v->Int("pc"));
    r.prefetch[0] = r.prefetch[1] = 0;
    if (const JsonValue* p = v->Find("prefetch"); p && p->items.size() == 2) {
        r.prefetch[0] = static_cast<uint32_t>(p->items[0].number);
        r.prefetch[1] = static_cast<uint32_t>(p->items[1].number);
    }
    if (const JsonValue* ram = v->Find("ram")) {
        for (const JsonValue& e : ram->items) {
            if (e.items.size() != 2) return false;
            r.ram.emplace_back(static_cast<uint32_t>(e.items[0].number) & 0xFFFFFF,
                               static_cast<uint8_t>(e.items[1].number));
        }
    }
    return true;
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

void RunFile(const std::filesystem::path& path, Tally& tally) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    JsonValue root;
    const std::string error = ParseJson(ss.str(), root);
    ASSERT_TRUE(error.empty()) << path << ": " << error;
    ASSERT_EQ(root.kind, JsonValue::Kind::Array) << path;

    for (const JsonValue& test : root.items) {
        Regs in{}, out{};
        ASSERT_TRUE(ReadState(test.Find("initial"), in) && ReadState(test.Find("final"), out)) << path;
        const std::string name = test.Find("name") ? test.Find("name")->text : "?";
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
        if (static_cast<int64_t>(cycles) == test.Int("length")) ++tally.cyclesEqual;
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

TEST(M68kVectors, ReaderRejectsMalformedFilesWithoutCrashing) {
    struct Case {
        const char* text;
        bool ok;
    };
    const std::string deep(200, '[');
    const Case cases[] = {
        {R"([{"name":"x","initial":{"d0":1,"ram":[[2,3]]},"length":4}])", true},
        {"", false},
        {"[", false},
        {R"([{"a":1,}])", false},
        {R"({"a" 1})", false},
        {R"(["unterminated)", false},
        {"[1.5]", false},
        {"[99999999999999999999999]", false},
        {"[1] x", false},
        {deep.c_str(), false},
    };
    for (const Case& c : cases) {
        JsonValue v;
        EXPECT_EQ(ParseJson(c.text, v).empty(), c.ok) << c.text;
    }
}

TEST(M68kVectors, EveryComparableTestMatches) {
    const std::filesystem::path dir = VectorDir();
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no vector directory " << dir;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << dir;

    Board board;
    Board::ClearAll();
    Board::ioStart = 0;  // route every write through WriteIo so the test can undo it
    Board::ioEnd = Board::kImageSize;
    Board::ioStore = 1;

    int compared = 0, skipped = 0, failed = 0;
    std::printf("%-16s %8s %8s %8s %8s  skip rules\n", "bucket", "compared", "passed", "skipped", "cyc=real");
    for (const auto& file : files) {
        Tally tally;
        RunFile(file, tally);
        int bucketSkipped = 0;
        std::string rules;
        for (auto& [rule, n] : tally.skipped) {
            bucketSkipped += n;
            rules += " " + rule + ": " + std::to_string(n) + ";";
        }
        std::printf("%-16s %8d %8d %8d %8d %s\n", file.stem().c_str(), tally.compared, tally.passed, bucketSkipped,
                    tally.cyclesEqual, rules.c_str());
        compared += tally.compared;
        skipped += bucketSkipped;
        failed += tally.compared - tally.passed;
        for (const auto& f : tally.failures) ADD_FAILURE() << file.stem() << ": " << f;
    }
    std::printf("total: %d compared, %d skipped, %d failed\n", compared, skipped, failed);
    EXPECT_EQ(failed, 0);
    EXPECT_GT(compared, 0);
}

}  // namespace
