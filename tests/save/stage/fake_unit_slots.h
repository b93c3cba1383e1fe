// Resource-table slots for the save layer's unit walks without master data: every robot and pilot slot gets a
// test-owned definition (ids of their own, no flags) and a zeroed runtime record; the tests choose the flags.
#pragma once
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "data/resources/resource_tables.h"
#include "support/master_data_fixture.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace savetest {

inline int32_t FakeRobotId(int slot) { return 0x01000000 + slot; }
inline int32_t FakePilotId(int slot) { return static_cast<int32_t>(0x80100000u + static_cast<uint32_t>(slot)); }

// Bytes i of a record: seed + 7 i.
inline void FillPattern(void* record, std::size_t size, uint8_t seed) {
    auto* bytes = static_cast<uint8_t*>(record);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + 7 * i);
}

class FakeUnitSlots {
public:
    FakeUnitSlots()
        : robotDefs_(std::make_unique<RobotDefinition[]>(kRobotSlotCount)),
          robots_(std::make_unique<RobotData[]>(kRobotSlotCount)),
          pilotDefs_(std::make_unique<PilotDefinition[]>(kPilotSlotCount)),
          pilots_(std::make_unique<PilotData[]>(kPilotSlotCount)) {
        ResetResourceTables();
        RobotObject* robotSlots = nullptr;
        RobotObject* robotEnd = nullptr;
        GetRobotSlots(robotSlots, robotEnd);
        for (int i = 0; i < kRobotSlotCount; ++i) {
            robotDefs_[i].robotId = FakeRobotId(i);
            robotSlots[i] = {&robotDefs_[i], &robots_[i], nullptr};
        }
        PilotObject* pilotSlots = nullptr;
        PilotObject* pilotEnd = nullptr;
        GetPilotSlots(pilotSlots, pilotEnd);
        for (int i = 0; i < kPilotSlotCount; ++i) {
            pilotDefs_[i].pilotId = FakePilotId(i);
            pilotSlots[i] = {&pilotDefs_[i], &pilots_[i]};
        }
    }
    ~FakeUnitSlots() {
        ResetResourceTables();
        testsupport::ResetMasterData();
    }
    FakeUnitSlots(const FakeUnitSlots&) = delete;
    FakeUnitSlots& operator=(const FakeUnitSlots&) = delete;

    RobotDefinition& RobotDef(int slot) { return robotDefs_[slot]; }
    RobotData& Robot(int slot) { return robots_[slot]; }
    PilotDefinition& PilotDef(int slot) { return pilotDefs_[slot]; }
    PilotData& Pilot(int slot) { return pilots_[slot]; }
    // The pilot record's bytes without its name-record pointer (which a restore sets from the id).
    static bool SamePilotBytes(const PilotData& a, const PilotData& b) {
        constexpr std::size_t kPointerEnd = offsetof(PilotData, nameRecord) + sizeof(PilotData::nameRecord);
        const auto* x = reinterpret_cast<const uint8_t*>(&a);
        const auto* y = reinterpret_cast<const uint8_t*>(&b);
        return std::memcmp(x, y, offsetof(PilotData, nameRecord)) == 0 &&
               std::memcmp(x + kPointerEnd, y + kPointerEnd, sizeof(PilotData) - kPointerEnd) == 0;
    }

private:
    std::unique_ptr<RobotDefinition[]> robotDefs_;
    std::unique_ptr<RobotData[]> robots_;
    std::unique_ptr<PilotDefinition[]> pilotDefs_;
    std::unique_ptr<PilotData[]> pilots_;
};

}  // namespace savetest
