// Units built by hand for the weapon list's tests: a robot with a weapon table, a pilot with Will, and weapons whose
// power, ranges, ammunition and EN cost a test sets; the battle weapon record of the selection modes 3 and 4.
#pragma once
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "rules/weapons/weapon_usability.h"
#include "support/se_requests.h"
#include "ui/key_help.h"
#include "unitdev/help/help_panel.h"
#include "unitdev/weapons/weapon_list_panel.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <vector>

namespace weaponlisttest {

// Units and weapons built by hand; they live as long as the builder.
class WeaponUnits {
public:
    // A unit with a robot (EN 200), a pilot (Will 110) and an empty weapon table.
    vela::mt::Coordinator* MakeUnit() {
        RobotDefinition& definition = robotDefinitions_.emplace_back();
        definition.robotId = 0x01700000 + static_cast<int32_t>(robotDefinitions_.size());
        RobotData& data = robotData_.emplace_back();
        data.hp = data.maxHp = 3000;
        data.en = 200;
        data.maxEn = 200;
        WeaponTable& table = tables_.emplace_back();
        table.robotId = definition.robotId;
        RobotObject& robot = robots_.emplace_back(RobotObject{&definition, &data, &table});
        PilotDefinition& pilotDefinition = pilotDefinitions_.emplace_back();
        pilotDefinition.pilotId = static_cast<int32_t>(0x80700000u + pilotDefinitions_.size());
        PilotData& pilotData = pilotData_.emplace_back();
        pilotData.will = 110;
        PilotObject& pilot = pilots_.emplace_back(PilotObject{&pilotDefinition, &pilotData});
        vela::mt::Coordinator& unit = units_.emplace_back();
        unit.robot = &robot;
        unit.pilot = &pilot;
        return &unit;
    }
    // A weapon in the slot with the power, ranges 1..maxRange, no ammunition and no EN cost.
    WeaponRecord* Weapon(vela::mt::Coordinator* unit, int32_t slot, uint16_t power, uint8_t maxRange = 1) {
        WeaponRecord& weapon = weapons_.emplace_back();
        weapon.basePower = power;
        weapon.baseHit = 10;
        weapon.slotNumber = static_cast<uint8_t>(slot);
        weapon.minRange = 1;
        weapon.maxRange = maxRange;
        uint16_t& gauge = gauges_.emplace_back(0);
        unit->robot->weapons->weapons[slot] = &weapon;
        unit->robot->weapons->gauges[slot] = &gauge;
        return &weapon;
    }
    // `count` weapons in slots 0.., power 100 x (slot + 1).
    vela::mt::Coordinator* UnitWithWeapons(int32_t count) {
        vela::mt::Coordinator* unit = MakeUnit();
        for (int32_t slot = 0; slot < count; ++slot) Weapon(unit, slot, static_cast<uint16_t>(100 * (slot + 1)));
        return unit;
    }

private:
    std::deque<RobotDefinition> robotDefinitions_;
    std::deque<RobotData> robotData_;
    std::deque<WeaponTable> tables_;
    std::deque<RobotObject> robots_;
    std::deque<PilotDefinition> pilotDefinitions_;
    std::deque<PilotData> pilotData_;
    std::deque<PilotObject> pilots_;
    std::deque<vela::mt::Coordinator> units_;
    std::deque<WeaponRecord> weapons_;
    std::deque<uint16_t> gauges_;
};

class WeaponListFixture : public testing::Test, public WeaponUnits {
protected:
    void SetUp() override {
        GetSoundManager().Shutdown();
        ClearInput();
        GetMouseState().Reset();
        GetMouseState().posX = GetMouseState().posY = 0;
        ClearHelpMessage();
        WeaponListPanel::SetBattleWeaponRecord(nullptr);
        record = FollowUpRecord{};
        record.chosenSlot = -1;
        std::fill(std::begin(record.states), std::end(record.states), -1);
    }
    void TearDown() override {
        WeaponListPanel::SetBattleWeaponRecord(nullptr);
        WeaponListPanel::Open(nullptr, kWeaponListView, 0, nullptr, -1, 0);
        ClearHelpMessage();
        ClearInput();
        GetMouseState().Reset();
        GetSoundManager().Shutdown();
    }

    // Mode 3 over the record: every present slot of the unit listed with the usable value the test gives (1 when
    // not in `unusable`).
    void OpenSelection(vela::mt::Coordinator* unit, std::vector<int32_t> unusable = {}, int32_t mode = 3,
                       int32_t initialSlot = -1, int16_t committed = 0) {
        for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
            const bool present = unit->robot->weapons->weapons[slot] != nullptr;
            record.states[slot] = present ? 1 : -1;
        }
        for (int32_t slot : unusable) record.states[slot] = 0;
        WeaponListPanel::SetBattleWeaponRecord(&record);
        WeaponListPanel::Open(unit, mode, 0, nullptr, initialSlot, committed);
    }

    // One frame with an action pressed (and repeating).
    int32_t Step(int bit) {
        Press(bit);
        return Step();
    }
    int32_t Step() {
        GetInputManager().enabled = 1;
        const int32_t result = WeaponListPanel::Update();
        ClearInput();
        EndSoundFrame();
        return result;
    }
    static void Press(int bit) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.triggered |= uint64_t{1} << bit;
        input.repeated |= uint64_t{1} << bit;
    }
    static void ClearInput() {
        InputManager& input = GetInputManager();
        input.triggered = input.repeated = input.held = 0;
        MouseState& mouse = GetMouseState();
        mouse.buttonsClicked = 0;
        mouse.moved = 0;
        mouse.wheel = 0;
    }
    // The frame's cues into the log (the sound manager plays a cue once a frame however often it is asked for).
    void EndSoundFrame() {
        for (int cue : testsupport::RequestedSeCues()) played_.push_back(cue);
        GetSoundManager().Shutdown();
    }
    // The cues played since the last call.
    std::vector<int> Cues() {
        EndSoundFrame();
        std::vector<int> cues;
        cues.swap(played_);
        return cues;
    }

    static WeaponListPanel& Panel() { return WeaponListPanel::Get(); }

    FollowUpRecord record{};

private:
    std::vector<int> played_;
};

}  // namespace weaponlisttest
