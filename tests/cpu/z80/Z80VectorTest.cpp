// Per-instruction vectors recorded from the real processor, run in the test build. Registers, memory,
// IFF1, IM and T-states are compared, F under bits 7, 6, 4, 2, 1, 0 (bits 5 and 3 do not exist here).
// Where this processor is defined to differ from the real one, a named rule below skips the case or
// narrows what is compared. The project's bundle always runs; a directory set runs as well:
// $Z80_VECTORS when set, else the shared copy beside the checkout if any.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Z80TestMachine.h"
#include "testkit/common/VectorFiles.h"

namespace {

namespace fs = std::filesystem;
using Value = nlohmann::json;

// A member that must be there and be a number (std::exception otherwise: the case is malformed).
int64_t Int(const Value &object, const char *key) {
    return object.at(key).get<int64_t>();
}
int64_t Int(const Value &number) {
    return number.get<int64_t>();
}

// The opcode bytes named by a vector file ("dd cb __ 06" -> DD CB, displacement, 06).
struct Opcode {
    std::vector<int> bytes; // -1 stands for the displacement
    std::string group;      // plain, CB, ED, DD, FD, DD CB, FD CB
    int Last() const { return bytes.back(); }
    bool Is(std::initializer_list<int> b) const { return std::vector<int>(b) == bytes; }
};

Opcode ParseOpcode(const std::string &stem) {
    Opcode op;
    std::istringstream in(stem);
    std::string word;
    while (in >> word)
        op.bytes.push_back(word == "__" ? -1 : std::stoi(word, nullptr, 16));
    const int first = op.bytes.empty() ? 0 : op.bytes[0];
    if (first == 0xCB || first == 0xED)
        op.group = first == 0xCB ? "CB" : "ED";
    else if (first == 0xDD || first == 0xFD) {
        op.group = first == 0xDD ? "DD" : "FD";
        if (op.bytes.size() > 1 && op.bytes[1] == 0xCB)
            op.group += " CB";
    } else
        op.group = "plain";
    return op;
}

// What a rule does to a case.
struct Rule {
    const char *reason = nullptr; // set: the case is skipped for this reason
    uint8_t flagMask = kZ80FlagMask;
    bool compareCycles = true;
    bool maskPushedF = false; // the F byte pushed by PUSH AF has no bits 5 and 3
};

bool IndexPrefix(int b) {
    return b == 0xDD || b == 0xFD;
}

// Rules for this processor's deliberate differences from the real one.
Rule RuleFor(const Opcode &op, const Value &initial) {
    Rule r;
    const auto &b = op.bytes;
    const int last = op.Last();
    if (op.Is({0x76}) || (b.size() == 2 && IndexPrefix(b[0]) && b[1] == 0x76))
        return r.reason = "HALT calls 0x0066 instead of halting", r;
    if (op.group == "ED") {
        switch (last) {
        case 0x5F:
            return r.reason = "LD A,R: R follows the T-state counter", r;
        case 0x4C:
        case 0x54:
        case 0x5C:
        case 0x64:
        case 0x6C:
        case 0x74:
        case 0x7C:
        case 0x55:
        case 0x5D:
        case 0x65:
        case 0x6D:
        case 0x75:
        case 0x7D:
        case 0x4E:
        case 0x66:
        case 0x6E:
        case 0x76:
        case 0x7E:
            return r.reason = "undocumented NEG/RETN/IM mirrors are two-byte no-ops here", r;
        case 0x70:
        case 0x71:
            return r.reason = "ED 70 and ED 71 are undefined here", r;
        case 0x45:
        case 0x4D:
            if (Int(initial, "iff1") != Int(initial, "iff2"))
                return r.reason = "RETN/RETI leave IFF1 alone (differs only when IFF1 != IFF2)", r;
            r.compareCycles = false; // RETN and RETI take 11 T-states here
            break;
        case 0x57:
            if (Int(initial, "iff1") != Int(initial, "iff2"))
                r.flagMask &= ~kZ80FlagPV; // P/V = IFF1
            break;
        case 0xA2:
        case 0xA3:
        case 0xAA:
        case 0xAB:
        case 0xB2:
        case 0xB3:
        case 0xBA:
        case 0xBB:
            r.flagMask = kZ80FlagZ; // block I/O defines only Z (and N = 1)
            break;
        case 0xB0:
        case 0xB8: {
            const int bc = int(Int(initial, "b") << 8 | Int(initial, "c"));
            if (bc != 1)
                r.flagMask = 0; // LDIR/LDDR set their flags only when the transfer ends
            break;
        }
        default:
            break;
        }
    }
    if (op.group == "CB" && last >= 0x40 && last < 0x80)
        r.flagMask = 0x53; // BIT keeps S and P/V
    if (op.group == "DD CB" || op.group == "FD CB") {
        if ((last & 7) != 6)
            return r.reason = "DD/FD CB on a register acts on that register only", r;
        if (last >= 0x40 && last < 0x80)
            r.flagMask = 0x53;
    }
    if ((op.group == "DD" || op.group == "FD") && last == 0xEB)
        return r.reason = "DD/FD EB exchanges DE with the index register", r;
    if (last == 0xF5 && (op.group == "plain" || op.group == "DD" || op.group == "FD"))
        r.maskPushedF = true;
    return r;
}

void LoadState(Z80TestMachine &m, const Value &st) {
    Z80State &s = m.s;
    auto u8 = [&](const char *k) { return uint8_t(Int(st, k)); };
    auto u16 = [&](const char *k) { return uint16_t(Int(st, k)); };
    s.pc = u16("pc"), s.sp = u16("sp"), s.ix = u16("ix"), s.iy = u16("iy");
    s.reg[kZ80A] = u8("a"), s.f = u8("f") & kZ80FlagMask;
    s.reg[kZ80B] = u8("b"), s.reg[kZ80C] = u8("c"), s.reg[kZ80D] = u8("d"), s.reg[kZ80E] = u8("e");
    s.reg[kZ80H] = u8("h"), s.reg[kZ80L] = u8("l");
    s.altReg[kZ80A] = uint8_t(u16("af_") >> 8), s.altF = uint8_t(u16("af_")) & kZ80FlagMask;
    s.altReg[kZ80B] = uint8_t(u16("bc_") >> 8), s.altReg[kZ80C] = uint8_t(u16("bc_"));
    s.altReg[kZ80D] = uint8_t(u16("de_") >> 8), s.altReg[kZ80E] = uint8_t(u16("de_"));
    s.altReg[kZ80H] = uint8_t(u16("hl_") >> 8), s.altReg[kZ80L] = uint8_t(u16("hl_"));
    s.i = u8("i"), s.im = int(Int(st, "im"));
    s.iff = uint8_t((Int(st, "iff1") ? 1 : 0) | (Int(st, "iff2") ? 2 : 0));
    s.r7 = u8("r") & 0x80;
    for (const Value &cell : st.at("ram"))
        m.image[uint16_t(Int(cell.at(0)))] = uint8_t(Int(cell.at(1)));
}

// Returns the differences as text (empty when the case passes).
std::string Compare(Z80TestMachine &m, const Value &ini, const Value &fin, const Rule &rule, int cycles,
                    int wantCycles) {
    std::ostringstream out;
    const Z80State &s = m.s;
    auto check = [&](const char *name, long got, long expected) {
        if (got != expected)
            out << " " << name << "=" << std::hex << got << " want " << expected << std::dec;
    };
    check("a", s.reg[kZ80A], Int(fin, "a"));
    check("b", s.reg[kZ80B], Int(fin, "b"));
    check("c", s.reg[kZ80C], Int(fin, "c"));
    check("d", s.reg[kZ80D], Int(fin, "d"));
    check("e", s.reg[kZ80E], Int(fin, "e"));
    check("h", s.reg[kZ80H], Int(fin, "h"));
    check("l", s.reg[kZ80L], Int(fin, "l"));
    check("f", s.f & rule.flagMask, Int(fin, "f") & rule.flagMask);
    check("pc", s.pc, Int(fin, "pc"));
    check("sp", s.sp, Int(fin, "sp"));
    check("ix", s.ix, Int(fin, "ix"));
    check("iy", s.iy, Int(fin, "iy"));
    check("i", s.i, Int(fin, "i"));
    check("im", s.im, Int(fin, "im"));
    check("iff1", s.iff & 1, Int(fin, "iff1"));
    check("af'", s.altReg[kZ80A] << 8 | s.altF, Int(fin, "af_") & (0xFF00 | kZ80FlagMask));
    check("bc'", s.altReg[kZ80B] << 8 | s.altReg[kZ80C], Int(fin, "bc_"));
    check("de'", s.altReg[kZ80D] << 8 | s.altReg[kZ80E], Int(fin, "de_"));
    check("hl'", s.altReg[kZ80H] << 8 | s.altReg[kZ80L], Int(fin, "hl_"));
    if (rule.compareCycles)
        check("T", cycles, wantCycles);
    // The listed bytes must hold their final values; every other byte must still be 0. The image is left
    // zeroed for the next case.
    for (const Value &cell : fin.at("ram")) {
        const uint16_t a = uint16_t(Int(cell.at(0)));
        uint8_t got = m.image[a], expected = uint8_t(Int(cell.at(1)));
        if (rule.maskPushedF && a == s.sp)
            got &= kZ80FlagMask, expected &= kZ80FlagMask;
        if (got != expected)
            check(("mem[" + std::to_string(a) + "]").c_str(), got, expected);
        m.image[a] = 0;
    }
    for (const Value &cell : ini.at("ram"))
        m.image[uint16_t(Int(cell.at(0)))] = 0;
    static const std::vector<uint8_t> zero(0x10000, 0);
    if (m.image != zero) {
        out << " stray write";
        std::fill(m.image.begin(), m.image.end(), 0);
    }
    return out.str();
}

// "tstates", or in the suite's full form one "cycles" entry per T-state.
int TStates(const Value &c) {
    if (c.contains("tstates"))
        return int(Int(c, "tstates"));
    return int(c.at("cycles").size());
}

const std::string kBundle = std::string(QVL_SOURCE_DIR) + "/tests/cpu/vectors/z80.gz";

// The directory set: $Z80_VECTORS (which must then exist), else the shared copy when it is there.
std::string DirectorySet() {
    if (const char *dir = std::getenv("Z80_VECTORS"); dir && *dir)
        return dir;
    const fs::path shared = fs::path(QVL_SHARED_DIR) / "testdata" / "z80";
    return fs::is_directory(shared) ? shared.string() : std::string();
}

struct Counts {
    int compared = 0;
    int skipped = 0;
    std::map<std::string, int> reasons;
};

// Runs the cases of one vector file; returns the number of failed cases.
int RunFile(const std::string &name, const std::string &text, Z80TestMachine &m, std::map<std::string, Counts> &groups,
            int reported) {
    const Opcode op = ParseOpcode(fs::path(name).stem().string());
    const Value cases = Value::parse(text, nullptr, false);
    if (cases.is_discarded() || !cases.is_array() || op.bytes.empty()) {
        ADD_FAILURE() << name << ": not a JSON array of cases named by opcode";
        return 1;
    }
    Counts &counts = groups[op.group];
    int failures = 0;
    for (const Value &c : cases) {
        try {
            const Rule rule = RuleFor(op, c.at("initial"));
            if (rule.reason) {
                ++counts.skipped;
                ++counts.reasons[rule.reason];
                continue;
            }
            ++counts.compared;
            m.s = Z80State{};
            m.s.mem = m.image.data();
            m.ports.clear();
            m.inputs.clear();
            m.BindPorts();
            LoadState(m, c.at("initial"));
            std::vector<Z80PortEvent> wantPorts;
            if (c.contains("ports")) {
                for (const Value &p : c.at("ports")) {
                    const bool out = p.at(2).get<std::string>() == "w";
                    if (!out)
                        m.inputs.push_back(uint8_t(Int(p.at(1))));
                    wantPorts.push_back({out, uint8_t(Int(p.at(0))), uint8_t(Int(p.at(1))), 0});
                }
            }
            const uint16_t start = m.s.pc;
            const std::string listing = m.Disassemble(start);
            // A dropped DD/FD prefix is a dispatch of its own; the real processor counts it with the
            // instruction it precedes.
            int cycles = m.Step();
            if (IndexPrefix(op.bytes[0]) && m.s.pc == uint16_t(start + 1))
                cycles += m.Step();
            std::string diff = Compare(m, c.at("initial"), c.at("final"), rule, cycles, TStates(c));
            for (auto &e : m.ports)
                e.position = 0;
            if (m.ports != wantPorts)
                diff += " ports differ";
            if (!diff.empty() && ++failures + reported <= 40)
                ADD_FAILURE() << name << " " << c.value("name", std::string("?")) << " (" << listing
                              << "):" << diff;
        } catch (const std::exception &e) {
            ADD_FAILURE() << name << ": malformed case: " << e.what();
            ++failures;
        }
    }
    return failures;
}

void RunSet(const std::string &label,
            const std::function<std::string(const testkit::VectorFileVisitor &)> &forEach) {
    std::map<std::string, Counts> groups;
    int failures = 0;
    Z80TestMachine m;
    const std::string error = forEach([&](const std::string &name, const std::string &text) {
        failures += RunFile(name, text, m, groups, failures);
    });
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(failures, 0);
    int compared = 0;
    std::cout << "[ vectors  ] " << label << "\n";
    for (const auto &[group, counts] : groups) {
        compared += counts.compared;
        std::cout << "[ vectors  ] " << group << ": compared " << counts.compared << ", skipped "
                  << counts.skipped << "\n";
        for (const auto &[reason, n] : counts.reasons)
            std::cout << "             skipped " << n << ": " << reason << "\n";
    }
    EXPECT_GT(compared, 0) << label << ": no case compared";
}

TEST(Z80Vectors, DocumentedInstructionsOfTheBundleMatchTheProcessor) {
    RunSet(kBundle, [](const testkit::VectorFileVisitor &visit) {
        return testkit::ForEachBundledVectorFile(kBundle, visit);
    });
}

TEST(Z80Vectors, DocumentedInstructionsOfTheDirectorySetMatchTheProcessor) {
    const std::string dir = DirectorySet();
    if (dir.empty()) {
        std::cout << "[ vectors  ] no directory set (Z80_VECTORS unset, no shared copy): the bundle alone ran\n";
        return;
    }
    RunSet(dir, [&](const testkit::VectorFileVisitor &visit) {
        return testkit::ForEachVectorFileInDirectory(dir, visit);
    });
}

} // namespace
