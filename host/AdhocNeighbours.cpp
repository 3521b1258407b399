/*
 * Keeps what nearby consoles announced in two maps keyed by MAC. members_ holds consoles that
 * announce this console's group while both are in a group, and strangers_ holds the rest. Hear
 * moves a console to the side its newest announcement belongs on, within the room Admits checks.
 * SetGroup sorts both maps again and trims each one, dropping the consoles heard longest ago. Find
 * and IsMember read both maps, and ForgetSilent prunes both.
 */
#include "AdhocNeighbours.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace host {

bool AdhocNeighbours::IsOurs(const char group[8], bool inGroup) const {
    // Both this console and the announcer must be in a group, and all eight bytes must match. A
    // console outside any group is always a stranger, whatever its group bytes say.
    return inGroup_ && inGroup && std::memcmp(group, group_, 8) == 0;
}

void AdhocNeighbours::SetGroup(const char *group) {
    inGroup_ = group != nullptr;
    std::memset(group_, 0, sizeof group_);
    if (group)
        std::memcpy(group_, group, sizeof group_);
    // Pooling both maps and sorting them again lets every console follow the new group; merge
    // splices nodes rather than copying announcements.
    std::map<AdhocMac, AdhocAnnouncement> everyone;
    everyone.merge(members_);
    everyone.merge(strangers_);
    members_.clear();
    strangers_.clear();
    for (auto &[mac, a] : everyone)
        (IsOurs(a.group, a.inGroup) ? members_ : strangers_).emplace(mac, a);
    TrimToRoom(members_, kMaxMembers);
    TrimToRoom(strangers_, kMaxStrangers);
}

void AdhocNeighbours::TrimToRoom(std::map<AdhocMac, AdhocAnnouncement> &side, size_t room) {
    if (side.size() <= room)
        return;
    // Keep the `room` consoles heard last.
    std::vector<std::pair<uint64_t, AdhocMac>> bySeen;
    bySeen.reserve(side.size());
    for (const auto &[mac, a] : side)
        bySeen.emplace_back(a.seenUs, mac);
    // Sorts newest first, and equal times keep the larger MAC. With room 16 and 20 entries, the
    // four heard longest ago are erased.
    std::sort(bySeen.begin(), bySeen.end(), std::greater<>());
    for (size_t i = room; i < bySeen.size(); ++i)
        side.erase(bySeen[i].second);
}

bool AdhocNeighbours::Admits(AdhocMac mac, const char group[8], bool inGroup) const {
    const bool ours = IsOurs(group, inGroup);
    const auto &side = ours ? members_ : strangers_;
    return side.count(mac) != 0 || side.size() < (ours ? kMaxMembers : kMaxStrangers);
}

bool AdhocNeighbours::Hear(AdhocMac mac, const AdhocAnnouncement &announcement) {
    const bool ours = IsOurs(announcement.group, announcement.inGroup);
    (ours ? strangers_ : members_).erase(mac);
    if (!Admits(mac, announcement.group, announcement.inGroup))
        return false;
    auto &side = ours ? members_ : strangers_;
    side[mac] = announcement;
    return true;
}

const AdhocAnnouncement *AdhocNeighbours::Find(AdhocMac mac) const {
    if (auto it = members_.find(mac); it != members_.end())
        return &it->second;
    if (auto it = strangers_.find(mac); it != strangers_.end())
        return &it->second;
    return nullptr;
}

bool AdhocNeighbours::IsMember(AdhocMac mac, uint64_t nowUs, uint64_t freshUs) const {
    auto it = members_.find(mac);
    return it != members_.end() && nowUs - it->second.seenUs <= freshUs;
}

void AdhocNeighbours::ForgetSilent(uint64_t nowUs, uint64_t silenceUs) {
    for (auto *side : {&members_, &strangers_})
        for (auto it = side->begin(); it != side->end();)
            it = nowUs - it->second.seenUs > silenceUs ? side->erase(it) : std::next(it);
}

} // namespace host
