/*
 * Checks the bonuses tied to particular families of pilot ids: skill chips, money, parts and a
 * wider support range. Each test makes a unit with such a pilot and varies its kill rank, on which
 * the size of a bonus, or whether there is one, depends.
 */
#include "rules/pilots/special_pilots.h"

#include "rules/effects/effect_fixture.h"

namespace {

using namespace ruletest;

class SpecialPilotsTest : public EffectWorld {};

TEST_F(SpecialPilotsTest, PayoutsNeedTheFamilyAndAKillRank) {
    struct Case {
        uint32_t pilotId;
        uint8_t killRank;
        int32_t chips, money, parts;
    };
    // The chip family still pays 50 without a kill rank, while money and parts then pay nothing.
    // The last id belongs to none of the families.
    const Case cases[] = {
        {0xBBC00001u, 1, 100, 0, 0}, {0xBBC00001u, 0, 50, 0, 0}, {0xA8600002u, 2, 0, 30000, 0},
        {0xA8600002u, 0, 0, 0, 0},   {0xC6500003u, 1, 0, 0, 54}, {0xC6500003u, 0, 0, 0, 0},
        {0x80010000u, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        vela::mt::Coordinator* unit = Make(static_cast<int32_t>(c.pilotId));
        unit->pilot->data->killRank = c.killRank;
        EXPECT_EQ(GetSkillChipBonus(unit), c.chips) << std::hex << c.pilotId;
        // Starting from -1 shows what a refusal writes: the money amount becomes 0, but the id is
        // left alone.
        int32_t amount = -1;
        int32_t id = -1;
        EXPECT_EQ(GetBonusMoney(unit, amount, id), c.money != 0 ? 1 : 0);
        EXPECT_EQ(amount, c.money);
        EXPECT_EQ(id, c.money != 0 ? static_cast<int32_t>(c.pilotId) : -1);
        int32_t parts = -1;
        id = -1;
        EXPECT_EQ(GetPartsBonus(unit, parts, id), c.parts != 0 ? 1 : 0);
        // Unlike the money amount, the parts count is not touched when nothing is paid.
        EXPECT_EQ(parts, c.parts != 0 ? c.parts : -1);
    }
    int32_t amount = -1;
    int32_t id = -1;
    EXPECT_EQ(GetBonusMoney(nullptr, amount, id), 0);
    EXPECT_EQ(amount, 0);
    EXPECT_EQ(GetSkillChipBonus(nullptr), 0);
}

TEST_F(SpecialPilotsTest, SupportRangeOfTheCommandingFamily) {
    vela::mt::Coordinator* commander = Make(static_cast<int32_t>(0x88F00001u));
    rask::mt::TagDun* tag = Place(commander, 0, 2, 2);
    GiveSkill(commander, 0, 87, 2);  // commander level 2: range 3
    // The skill alone is not enough: with kill rank 0 the range stays 1, as it does for no squad.
    EXPECT_EQ(GetSpecialPilotSupportRange(tag), 1);  // no kill rank yet
    commander->pilot->data->killRank = 1;
    EXPECT_EQ(GetSpecialPilotSupportRange(tag), 3);
    EXPECT_EQ(GetSpecialPilotSupportRange(nullptr), 1);
}

}  // namespace
