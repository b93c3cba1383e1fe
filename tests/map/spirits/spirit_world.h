// Squads for the spirit command tests, made the way a game makes them: demo master data, units from the director
// (their records in the resource tables), each listed in the main unit list with a group record and placed in play.
// Pilots are given spirit slots and SP directly; the demo spirit rows give the commands' target classes.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/crews/pilot_relation.h"
#include "data/director/group_records.h"
#include "data/master/runtime_build.h"
#include "data/records/data_model_state.h"
#include "data/resources/resource_tables.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/onmap/map_grid.h"
#include "map/map_resources.h"
#include "map/spirits/map_list_cache.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_lists.h"
#include "support/world_fixture.h"

namespace spirittest {

// Demo commands by target class: self (0), the caster's squad (1), the area around the caster (2), one ally (3),
// an allied squad (4), all allies (5), one enemy (6).
inline constexpr int32_t kFervor = 1;      // self, sets its own flag
inline constexpr int32_t kSoul = 2;        // self
inline constexpr int32_t kPhaseStep = 3;   // self
inline constexpr int32_t kTrueAim = 7;     // self
inline constexpr int32_t kClarity = 9;     // self, sets the flags of 7 and 3
inline constexpr int32_t kPatch = 12;      // one ally, heals 30 %
inline constexpr int32_t kMend = 14;       // the area around the caster
inline constexpr int32_t kFieldRepair = 32;  // all allies
inline constexpr int32_t kDread = 23;      // one enemy
inline constexpr int32_t kRenewal = 35;    // the caster's squad

inline constexpr int32_t kPilots[] = {contentkit::kDemoFirstPilotId,      contentkit::kDemoPairPilotId,
                                      contentkit::kDemoSecondPairPilotId, contentkit::kDemoGroupPilotId,
                                      contentkit::kDemoRaiderPilotId,     contentkit::kDemoFixedPilotId};

struct Slot {
    int32_t code;
    uint8_t cost;
};

class SpiritWorld : public ::testing::Test {
protected:
    void SetUp() override {
        vela::mt::PilotRelationInfo::DestroyInstance();
        ResetMapCellGrid(16, 16);
        ClearMapUnitListCache();
    }
    void TearDown() override {
        ClearMapUnitListCache();
        ResetMapCellGrid(0, 0);
        vela::mt::PilotRelationInfo::DestroyInstance();
    }

    // A listed, fully restored unit of the pilot with a group record at (x, y).
    vela::mt::Coordinator* MakeUnit(int32_t pilotId, int32_t robotId, int16_t x, int16_t y) {
        vela::mt::Coordinator* unit = world_.MakeUnit(robotId, pilotId);
        EXPECT_NE(unit, nullptr);
        if (unit == nullptr) return nullptr;
        EXPECT_TRUE(ActivateUnitGroup(unit, ActivationRequest{x, y, 0}));
        GetMainUnitList().Append(unit);
        FullRestore(unit);
        return unit;
    }

    // A squad of side `side` at (x, y) in play whose unit has the n-th demo pilot; hurt units have HP 1.
    rask::mt::TagDun* Squad(int n, int16_t x, int16_t y, bool hurt = false, uint8_t side = 0) {
        vela::mt::Coordinator* unit = MakeUnit(kPilots[n], contentkit::kDemoRaiderRobotId, x, y);
        if (unit == nullptr) return nullptr;
        if (hurt) unit->robot->data->hp = 1;
        rask::mt::TagDun* tag = world_.PutInSquad(unit, side == 0 ? 1 : 5, n + 1);
        tag->State().side = side;
        tag->SetMapXY(x, y);
        tag->State().stateFlags |= 0x4u | 0x8u;  // on the map, one action left
        tag->State().onMap = 1;
        return tag;
    }

    // The crew robot's main pilot in a new squad at (x, y) with its sub pilot seated behind it.
    rask::mt::TagDun* CrewSquad(int number, int16_t x, int16_t y) {
        vela::mt::Coordinator* main = MakeUnit(contentkit::kDemoCrewMainPilotId, contentkit::kDemoCrewRobotId, x, y);
        vela::mt::Coordinator* sub = MakeUnit(contentkit::kDemoCrewSubPilotId, contentkit::kDemoCrewRobotId, x, y);
        if (main == nullptr || sub == nullptr) return nullptr;
        auto* relations = vela::mt::PilotRelationInfo::Instance();
        EXPECT_NE(relations->AddEntry(main), nullptr);
        EXPECT_TRUE(relations->AddSubUnit(main, sub));
        rask::mt::TagDun* tag = world_.PutInSquad(main, 1, number);
        tag->SetMapXY(x, y);
        tag->State().stateFlags |= 0x4u | 0x8u;
        tag->State().onMap = 1;
        crewSub_ = sub;
        return tag;
    }

    // The pilot's learned slots in order, and its SP.
    static void GiveSlots(PilotObject* pilot, int16_t sp, const std::vector<Slot>& slots) {
        PilotData& data = *pilot->data;
        data.learnedSpiritMask = 0;
        for (std::size_t k = 0; k < 6; ++k) data.spirits[k] = SpiritSlot{};
        for (std::size_t k = 0; k < slots.size() && k < 6; ++k) {
            data.spirits[k] = SpiritSlot{static_cast<uint8_t>(slots[k].code), 1, slots[k].cost, {}};
            data.learnedSpiritMask |= static_cast<uint8_t>(1u << k);
        }
        data.sp = sp;
        data.maxSp = 200;
    }
    static void GiveSlots(rask::mt::TagDun* tag, int16_t sp, const std::vector<Slot>& slots) {
        GiveSlots(tag->Unit()->pilot, sp, slots);
    }

    // Every byte of the four pools the plan simulates on; the group records' cached crew flags left out.
    struct Pools {
        std::vector<uint8_t> pilots;
        std::vector<uint8_t> robots;
        std::vector<uint8_t> groups;
        std::vector<uint8_t> states;
        bool operator==(const Pools&) const = default;
    };
    static Pools TakePools() {
        Pools pools;
        PilotData* begin = nullptr;
        PilotData* end = nullptr;
        GetPilotRecordArray(begin, end);
        pools.pilots.assign(reinterpret_cast<const uint8_t*>(begin), reinterpret_cast<const uint8_t*>(end));
        RobotObject* robotsBegin = nullptr;
        RobotObject* robotsEnd = nullptr;
        GetRobotSlots(robotsBegin, robotsEnd);
        for (RobotObject* slot = robotsBegin; slot != robotsEnd; ++slot) {
            if (slot->data == nullptr) continue;
            const auto* bytes = reinterpret_cast<const uint8_t*>(slot->data);
            pools.robots.insert(pools.robots.end(), bytes, bytes + sizeof(RobotData));
        }
        for (RobotGroupRecord record : GetDataModelState().groupRecords) {
            record.cachedCrewSpiritFlags = 0;
            const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
            pools.groups.insert(pools.groups.end(), bytes, bytes + sizeof record);
        }
        for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&tag->State());
            pools.states.insert(pools.states.end(), bytes, bytes + sizeof(TagMapState));
        }
        return pools;
    }

    // The first flag byte of a code's loaded spirit row.
    static void SetSpiritRowFlags(int32_t code, uint8_t flags) {
        SpiritRow* begin = nullptr;
        SpiritRow* end = nullptr;
        ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->GetSpiritTable(begin, end));
        ASSERT_LT(code, end - begin);
        begin[code].flags = flags;
    }

    testsupport::World world_;
    vela::mt::Coordinator* crewSub_ = nullptr;
};

}  // namespace spirittest
