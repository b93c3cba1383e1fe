// Squads on an open map for the preparation state's tests, with the live state reset, made current and its window
// state cleared around each test.
#pragma once
#include <gtest/gtest.h>

#include "battle/battle_prep.h"
#include "battle/battle_prep_options_standin.h"
#include "data/squads/tag_dun.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/squads/squad_fixture.h"

namespace preptest {

inline constexpr int kSpiritSureHit = 7;    // the attacker hits for 400
inline constexpr int kSpiritSureEvade = 3;  // the attack misses (0)

class PrepWorld : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        SquadWorld::SetUp();
        SetBlankParts();
        ResetStates();
    }
    void TearDown() override {
        ResetStates();
        SquadWorld::TearDown();
    }
    static void ResetStates() {
        GetBattlePrepState().Reset(kBattlePrepAllParts);
        GetSimulationBattlePrepState().Reset(kBattlePrepAllParts);
        SelectCurrentBattlePrepState(GetBattlePrepState());
        GetBattlePrepWindowState() = BattlePrepWindowState{};
        standin::SetAutoSupportDefence(false);
    }

    static BattlePrepState& Prep() { return GetBattlePrepState(); }
    static BattlePrepData& Data() { return GetBattlePrepState().Data(); }

    // A squad of the side at (x, y) whose unit carries a plain weapon in slot 0.
    rask::mt::TagDun* Armed(int side, int16_t x, int16_t y, const ruletest::WeaponShape& shape = {}) {
        vela::mt::Coordinator* unit = Make();
        Arm(unit, 0, shape);
        return Place(unit, side, x, y);
    }
    static void GiveSpirit(rask::mt::TagDun* tag, int index) {
        tag->Unit()->pilot->data->activeSpiritFlags |= SpiritFlagMask(index);
    }
};

}  // namespace preptest
