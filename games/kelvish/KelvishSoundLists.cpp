// The three games' sound lists, written as the ranges of call numbers they cover: "a-b" every number from
// a to b, "a-b by k" every k-th, "a>t" call a plays call t, "a-b>@-16" each call n plays n - 16.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "games/kelvish/KelvishSound.h"

namespace {

// Type numbers stored in each entry. Alias entries carry their target call in the param field.
constexpr int kTypeSilent = 0, kTypeEffect = 3, kTypeAlias = 17, kTypeMusic = 19, kTypeReset = 27;

// clang-format off
const char *const kMusic1 = "1-31";
// "309-318 by 3" yields 309, 312, 315 and 318.
const char *const kEffects1 =
    "48-63, 75-82, 84, 85, 87, 88, 92, 112-114, 121, 123, 124, 128, 129, 131-141, 143-147, 149-158, 163-165, "
    "167-172, 174, 176-180, 182-184, 191-210, 218-227, 229, 230, 238-241, 244, 245, 248-250, 252, 254, 255, "
    "304, 309-318 by 3, 320-334, 368-398, 400-415, 425-432, 446, 462, 464, 470-472";
// Each group's calls become alias entries pointing at the target. For example, "64-74>@-16" maps
// 64 to 48 through 74 to 58, and all of those targets are in kEffects1.
const char *const kAliases1 =
    "64-74>@-16; 89>81; 83, 90>82; 91>83; 86>85; 93-95>87; 175>112; 130>129; 142>134; 160-162>158; 166>165; "
    "173>172; 181>180; 211-217>210; 231>224; 232>225; 233>226; 228, 234, 235>227; 236>229; 237>230; 242>240; "
    "243>241; 246>244; 247>245; 251>250; 253>252; 305-308, 310, 311>304; 313, 314>312; 316, 317>315; "
    "319>318; 336-350>@-16; 416-424>@-16; 433>432; 433>432; 434-440, 442-444, 448-461>432; 441>433; "
    "447>446; 463>462; 465-469>464; 473>470; 474>471; 475>472";

const char *const kMusic2 = "1-28, 50-66, 99";
const char *const kEffects2 =
    "70, 90, 91, 100, 106, 130, 133, 151, 160, 163, 172, 178-187 by 3, 193, 199, 202, 208-214 by 3, "
    "220-226 by 3, 232-241 by 3, 247, 253, 259-295 by 3, 300-312 by 3, 318, 321, 327-336 by 3, 345-360 by 3, "
    "366, 369, 378, 381, 387-405 by 3, 411, 414, 420, 423, 429-438 by 3, 447, 448, 450, 456-471 by 3, 477, "
    "480, 489-495 by 3, 500-515 by 3, 524, 530, 539, 563, 569, 584-596 by 3, 600, 603, 615, 627, 636, 642, "
    "645, 650, 665, 668, 677, 683, 686, 700, 703, 727-733 by 3, 739, 745, 750, 756, 759, 765-771 by 3, 777, "
    "783-789 by 3, 800-830 by 3, 836-842 by 3, 853, 871, 877-892 by 3, 900-975 by 3, 980, 986, 1001, 1020, "
    "1026-1050 by 3, 1062-1068 by 3, 1100-1160 by 3, 1166, 1172-1196 by 3, 1200, 1206, 1212, 1218, 1250, "
    "1256, 1262, 1288, 1294, 1300, 1350, 1365, 1377-1392 by 3, 1400";
const char *const kAliases2 =
    "572, 578, 581>90; 575>91; 103, 109, 115-127 by 3, 372, 375>100; 112, 145, 148>106; 217>130; "
    "136, 136, 142, 190>133; 154, 157>151; 1000>154; 166, 169, 250, 256>163; 175>172; 196>193; 205>202; "
    "229>226; 244>238; 324>321; 332, 342>369; 384>381; 408>405; 417>414; 426>423; 441, 444>438; 453>450; "
    "483, 486>462; 474>471; 496>495; 518, 521>515; 527, 545, 548, 554, 557>524; 533>530; 606-612 by 3>603; "
    "618-624 by 3>615; 630, 633>627; 653-662 by 3>650; 671, 674>668; 680>677; 689-695 by 3>686; "
    "706-724 by 3>703; 742>727; 736>733; 753>750; 762>759; 774>771; 780>777; 856-868 by 3>853; 874>871; "
    "983>980; 1023>1020; 1053-1059 by 3>1050; 1203>1200; 1209>1206; 1215>1212; 1253>1250; 1259>1256; "
    "1265-1271 by 3>1262; 1291>1288; 1297>1294; 1303-1336 by 3>1300; 1353-1362 by 3>1350";
// Runs gives these positions a count of 2 and the positions in kRunsOne2 a count of 1.
const char *const kRunsTwo2 =
    "70, 100-295 by 3, 300-360 by 3, 366-444 by 3, 450-492 by 3, 500-596 by 3, 600-636 by 3, 642, 645, "
    "650-695 by 3, 700-745 by 3, 750-789 by 3, 800-830 by 3, 836-842 by 3, 850-892 by 3, 900-975 by 3, "
    "980-986 by 3, 1020-1068 by 3, 1100-1160 by 3, 1166, 1172-1196 by 3, 1200-1218 by 3, 1250-1271 by 3, "
    "1288-1336 by 3, 1350-1365 by 3, 1377-1395 by 3, 1400";
const char *const kRunsOne2 = "448, 496";

// The third game has no aliases and no runs.
const char *const kMusic3 = "5-41, 45-48, 50, 52-56, 58-61, 64-67, 69, 80";
const char *const kEffects3 =
    "100-200 by 5, 210-245 by 5, 255-375 by 5, 385-410 by 5, 500-545 by 5, 560-775 by 5, 785-845 by 5, "
    "855-895 by 5, 1000-1015 by 5, 1030-1070 by 5, 1085-1105 by 5, 1115, 1120, 1130, 1135, 1145, "
    "1500-1575 by 5, 2000-2075 by 5, 2200-2230 by 5, 3000-3075 by 5, 3200-3210 by 5, 4000-4075 by 5, 4200, "
    "4205, 4215, 4240, 4245, 4255, 4270, 5000-5075 by 5, 5205, 5210, 5220, 5500-5585 by 5, 5595, "
    "6000-6075 by 5, 6235, 7000-7025 by 5, 7035, 7055-7065 by 5, 9000-9045 by 5, 9065, 9070, 9080-9135 by 5, "
    "9145-9165 by 5, 9175-9205 by 5, 9225-9235 by 5, 9245-9300 by 5, 9310-9420 by 5, 9430, 9440-9475 by 5, "
    "9500-9520 by 5, 9700-9735 by 5, 10000, 10010-10025 by 5, 10040, 10055-10070 by 5, 10090-10235 by 5, "
    "10245-10260 by 5, 10275, 10300-10385 by 5, 20020-20030 by 5";
// clang-format on

// The numbers of a list of ranges, in order.
std::vector<int> Numbers(const std::string &text) {
    std::vector<int> out;
    const char *p = text.c_str();
    // Each item is a number, then an optional "-last", then an optional " by step"; spaces and
    // commas between items are skipped. For example, "178-187 by 3" gives 178, 181, 184, 187, and
    // "84" gives 84 alone.
    while (*p) {
        while (*p == ' ' || *p == ',')
            ++p;
        if (!*p)
            break;
        char *end;
        const int first = int(std::strtol(p, &end, 10));
        int last = first, step = 1;
        p = end;
        if (*p == '-') {
            last = int(std::strtol(p + 1, &end, 10));
            p = end;
        }
        // rfind with position 0 is a prefix test, so " by " counts only directly after the number
        // just read.
        if (std::string(p).rfind(" by ", 0) == 0) {
            step = int(std::strtol(p + 4, &end, 10));
            p = end;
        }
        // When last is less than first, nothing is added.
        for (int n = first; n <= last; n += step)
            out.push_back(n);
    }
    return out;
}

class Builder {
public:
    Builder(KelvishSoundList &list, const char *prefix, const char *digits)
        : list(list), prefix(prefix), digits(digits) {}

    // When an extension is given, the name is prefix plus the id formatted with digits plus the
    // extension. For example, the first game's "%03d" turns 48 into "sg1-048.apm", and the third
    // game's "%05d" turns 100 into "sg3-00100.apm". Reset and alias entries pass no extension and
    // get a null name.
    void Add(int id, int type, int param, const char *extension) {
        const char *name = nullptr;
        if (extension) {
            char text[32];
            std::snprintf(text, sizeof text, digits, id);
            // names is a deque, and push_back on a deque keeps earlier elements in place. The
            // c_str pointers stored in earlier entries therefore stay valid.
            list.names.push_back(prefix + text + extension);
            name = list.names.back().c_str();
        }
        list.entries.push_back(sSoundListEntry{id, name, type, param, 0});
    }
    void AddAll(const char *ranges, int type, const char *extension) {
        for (int n : Numbers(ranges))
            Add(n, type, 0, extension);
    }
    // "calls>target" groups separated by ';'; a target "@-k" stands for each call minus k.
    void AddAliases(const char *groups) {
        // Groups are split at ';'. The part before '>' goes through Numbers, which skips the space
        // that follows each ';'.
        const std::string text = groups;
        size_t start = 0;
        while (start < text.size()) {
            size_t stop = text.find(';', start);
            if (stop == std::string::npos)
                stop = text.size();
            const std::string group = text.substr(start, stop - start);
            const size_t arrow = group.find('>');
            const std::string target = group.substr(arrow + 1);
            for (int n : Numbers(group.substr(0, arrow))) {
                // For "@-16", atoi("-16") gives -16, so call 336 points at 320; any other target
                // is one fixed call. For example, "83, 90>82" points both 83 and 90 at 82.
                const int to =
                    target[0] == '@' ? n + std::atoi(target.c_str() + 1) : std::atoi(target.c_str());
                Add(n, kTypeAlias, to, nullptr);
            }
            // Moves past the ';'. After the last group, start becomes size + 1, which ends the
            // loop.
            start = stop + 1;
        }
    }
    // The entry with id -1 marks the end of the list.
    void End() { list.entries.push_back(sSoundListEntry{-1, nullptr, 0, 0, 0}); }

private:
    KelvishSoundList &list;
    std::string prefix;
    const char *digits;
};

// std::map keeps positions ascending and unique; a number in both lists ends with count 1 because
// the ones are written last. Each pair holds the gap from the previous position, starting at 0,
// and the count. For example, 70, 100, 103 give {70,2}, {30,2}, {3,2}. Ascending unique positions
// keep every gap at 1 or more, so only the closing {0,0} reads as the end.
std::vector<uint8_t> Runs(const char *twos, const char *ones) {
    std::map<int, int> counts;
    for (int n : Numbers(twos))
        counts[n] = 2;
    for (int n : Numbers(ones))
        counts[n] = 1;
    std::vector<uint8_t> runs;
    int at = 0;
    for (const auto &[position, count] : counts) {
        runs.push_back(uint8_t(position - at));
        runs.push_back(uint8_t(count));
        at = position;
    }
    runs.push_back(0);
    runs.push_back(0);
    return runs;
}

// Entries are added in this order: reset at id 0, music as .wav, effects as .apm, aliases, then a
// hand-added silent entry for 255, then the end marker.
std::unique_ptr<KelvishSoundList> BuildFirst() {
    auto list = std::make_unique<KelvishSoundList>();
    Builder b(*list, "sg1-", "%03d");
    b.Add(0, kTypeReset, 0, nullptr);
    b.AddAll(kMusic1, kTypeMusic, ".wav");
    b.AddAll(kEffects1, kTypeEffect, ".apm");
    b.AddAliases(kAliases1);
    // The name is stored in names first, so the entry's pointer refers to deque storage that lives
    // as long as the list.
    list->names.push_back(" NOT_a_file");
    list->entries.push_back(sSoundListEntry{255, list->names.back().c_str(), kTypeSilent, 0, 0});
    b.End();
    return list;
}

std::unique_ptr<KelvishSoundList> BuildSecond() {
    auto list = std::make_unique<KelvishSoundList>();
    // "%d" adds no padding, so 1000 becomes "sg2-1000.apm".
    Builder b(*list, "sg2-", "%d");
    b.Add(0, kTypeReset, 0, nullptr);
    b.AddAll(kMusic2, kTypeMusic, ".wav");
    b.AddAll(kEffects2, kTypeEffect, ".apm");
    b.AddAliases(kAliases2);
    b.End();
    // remap is set for the second and third lists only.
    list->remap = true;
    // Only the second list gets runs; the third leaves runs empty, and LoadSoundTable then passes
    // null.
    list->runs = Runs(kRunsTwo2, kRunsOne2);
    return list;
}

std::unique_ptr<KelvishSoundList> BuildThird() {
    auto list = std::make_unique<KelvishSoundList>();
    Builder b(*list, "sg3-", "%05d");
    b.Add(0, kTypeReset, 0, nullptr);
    b.AddAll(kMusic3, kTypeMusic, ".wav");
    b.AddAll(kEffects3, kTypeEffect, ".apm");
    b.End();
    list->remap = true;
    return list;
}

struct Lists {
    // The members are initialised in declaration order, so constructing Lists builds all three
    // lists at once.
    std::unique_ptr<KelvishSoundList> first = BuildFirst(), second = BuildSecond(), third = BuildThird();
};

} // namespace

const KelvishSoundList *kelvishSoundList(int romSet) {
    // A function-local static is built on the first call, and its initialisation is thread-safe
    // under C++11. The returned pointers stay valid for the rest of the program.
    static const Lists lists; // built once, kept for the module like the original static arrays
    // ROM sets 2, 3 and 4 give the first, second and third lists.
    switch (romSet) {
    case 2:
        return lists.first.get();
    case 3:
        return lists.second.get();
    case 4:
        return lists.third.get();
    default:
        return nullptr;
    }
}
