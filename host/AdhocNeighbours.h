// What the consoles around this one last announced: group, nickname, whether they are in that group, and
// when. Members of this console's group are kept apart from everyone else (strangers), and each side has a
// room of its own: a flood of made-up consoles fills the strangers' room and is refused from then on,
// while the members of the group always find room. Silent consoles are forgotten. Per announcement the work
// is a lookup; walks over the consoles are bounded by the two rooms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "AdhocTransport.h"

namespace host {

struct AdhocAnnouncement {
    char group[8] = {};
    char nickname[128] = {};
    bool inGroup = false;
    uint64_t seenUs = 0;
};

class AdhocNeighbours {
public:
    // The lobby lists at most 32 groups, of up to four consoles each.
    static constexpr size_t kMaxStrangers = 128;
    // A group seats four; the rest is for consoles that join and are turned away.
    static constexpr size_t kMaxMembers = 16;

    // This console's group, or none (nullptr). Consoles change sides to match; a side over its room keeps
    // the consoles heard last.
    void SetGroup(const char *group);
    // Whether an announcement would be kept: from a console already on its side, or while that side has
    // room.
    bool Admits(AdhocMac mac, const char group[8], bool inGroup) const;
    // Keeps the announcement when Admits allows it. Otherwise false, and a console that moved to a side
    // without room is forgotten: what it said before is no longer true.
    bool Hear(AdhocMac mac, const AdhocAnnouncement &announcement);
    const AdhocAnnouncement *Find(AdhocMac mac) const;
    // A member of this console's group, heard within `freshUs`.
    bool IsMember(AdhocMac mac, uint64_t nowUs, uint64_t freshUs) const;
    // Forgets every console not heard for `silenceUs`.
    void ForgetSilent(uint64_t nowUs, uint64_t silenceUs);
    // Calls visit(mac, announcement) for every console kept, members first.
    template <class Visit> void ForEach(Visit visit) const {
        for (const auto *side : {&members_, &strangers_})
            for (const auto &[mac, a] : *side)
                visit(mac, a);
    }

    const std::map<AdhocMac, AdhocAnnouncement> &Members() const { return members_; }
    const std::map<AdhocMac, AdhocAnnouncement> &Strangers() const { return strangers_; }
    size_t Size() const { return members_.size() + strangers_.size(); }

private:
    bool IsOurs(const char group[8], bool inGroup) const;
    static void TrimToRoom(std::map<AdhocMac, AdhocAnnouncement> &side, size_t room);

    bool inGroup_ = false;
    char group_[8] = {};
    std::map<AdhocMac, AdhocAnnouncement> members_;
    std::map<AdhocMac, AdhocAnnouncement> strangers_;
};

} // namespace host
