// The payload of a roster change: which robot, which pilot, what to do. Callers build it on the stack (the neutral
// values are those of InitChangeRecord) and hand it to the game manager, whose director carries it out through the
// registration manager. Kind 0 asks for a new unit; kinds 1..13 are the registration manager's.
#pragma once
#include <cstdint>

namespace vela::mt {

struct ChangeRecord {
    int16_t kind = 0;              // 0..13
    int32_t robotId = -1;
    int32_t pilotId = -1;
    int32_t secondRobotId = -1;    // the partner robot of kinds 4 and 7
    int32_t secondPilotId = -1;    // the partner pilot of kinds 4 and 7
    int16_t reserved = 0;
    int16_t upgradeStep = 0;       // robot upgrade levels
    int16_t weaponLevelStep = 0;
    uint16_t levelStep = 0;        // pilot levels (low 8 bits)
    uint16_t killIncrement = 0;
    uint16_t careerIncrement = 0;
    uint16_t flags = 0;            // bit 0 placed in list 1 (else list 2); bit 8 crew member made, bit 9 its last
    uint16_t partIds[4] = {};      // parts added by kind 9, 0 none

    void GetIds(int32_t& robot, int32_t& pilot) const {
        robot = robotId;
        pilot = pilotId;
    }
    bool HasBothIds() const { return robotId != -1 && pilotId != -1; }
    bool HasPilotIdOnly() const { return robotId == -1 && pilotId != -1; }
    bool HasRobotIdOnly() const { return robotId != -1 && pilotId == -1; }
    bool IsFlagBit8() const { return (flags & 0x100) != 0; }
    bool IsFlagBit9() const { return (flags & 0x200) != 0; }
    // Whether the record carries pilot values (levels, kills or career).
    bool HasPilotValues() const { return levelStep != 0 || killIncrement != 0 || careerIncrement != 0; }
    ChangeRecord& SetKind4() { return SetKind(4); }
    ChangeRecord& SetKind11() { return SetKind(11); }
    ChangeRecord& SetKind12() { return SetKind(12); }
    ChangeRecord& SetKind13() { return SetKind(13); }
    // Before a kind-1 request for an ungrouped pair-set-1 robot: its pair's parked partner changes back first.
    bool PreparePairChange() const;

private:
    ChangeRecord& SetKind(int16_t value) {
        kind = value;
        return *this;
    }
};

void InitChangeRecord(ChangeRecord& record);

}  // namespace vela::mt
