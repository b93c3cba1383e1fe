#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <vector>

#include "rules/robots/unit_links.h"
#include "rules/values/values_fixture.h"

namespace {

using vela::mt::Coordinator;

class UnitLinksTest : public ruletest::ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        SetBlankParts();
    }

    // A form whose master values give the maxima (so a recompute keeps them), at full HP and EN, four part slots.
    Coordinator* Form(int32_t maxHp, int16_t maxEn) {
        Coordinator* unit = Make();
        unit->robot->definition->baseMaxHp = maxHp;
        unit->robot->definition->baseMaxEn = static_cast<uint16_t>(maxEn);
        unit->robot->definition->basePartSlots = 4;
        RobotData& data = *unit->robot->data;
        data.maxHp = data.hp = maxHp;
        data.maxEn = data.en = maxEn;
        return unit;
    }

    // A weapon of power 1000 in the slot; ammunition weapons start with a full gauge.
    void Arm(Coordinator* unit, int slot, uint8_t ammo) {
        WeaponRecord& weapon = weapons_.emplace_back();
        weapon.basePower = 1000;
        weapon.baseAmmo = ammo;
        unit->robot->weapons->weapons[slot] = &weapon;
        unit->robot->weapons->gauges[slot] = &gauges_.emplace_back(static_cast<uint16_t>(36 * ammo));
    }

    static int32_t Apply(Coordinator* unit, std::vector<LinkedUnitEntry> entries, int32_t copyToPartner,
                         int32_t mode) {
        return vela::mt::ApplyToLinkedEntries(unit, entries, copyToPartner, mode);
    }
    static LinkedUnitEntry Entry(Coordinator* unit, int32_t kind) { return {unit, unit->robot, kind}; }

    std::deque<WeaponRecord> weapons_;
    std::deque<uint16_t> gauges_;
};

TEST(UnitLinkRatioTest, RatioCopyRoundsOnlyRatiosWithALowHalf) {
    struct Case {
        float ratio;
        int32_t maximum;
        int32_t expected;
    };
    const Case cases[] = {
        {0.5f, 3, 1},           // 1.5, but 0.5 has a zero low half: truncated
        {0.75f, 10, 7},         // 7.5 truncated for the same reason
        {2.0f / 3.0f, 10, 7},   // 6.67: a tenth of 6 rounds up
        {1.0f / 3.0f, 10, 3},   // 3.33 stays
        {0.001f, 100, 0},       // 0.1
        {1.0f, 50, 50},
    };
    for (const Case& c : cases) EXPECT_EQ(CopyByRatio(c.ratio, c.maximum), c.expected) << c.ratio << " x " << c.maximum;
}

TEST_F(UnitLinksTest, HpAndEnCarryOverByRatio) {
    struct Case {
        int32_t hp, maxHp, targetMax, expected;
    };
    // Full HP to another maximum, 3 of 6 to a maximum of 3, 1 of 1000 to 100 (0 becomes 1), equal maxima.
    for (const Case& c : {Case{800, 800, 500, 500}, Case{3, 6, 3, 1}, Case{1, 1000, 100, 1}, Case{40, 90, 90, 40}}) {
        Coordinator* unit = Form(c.maxHp, 100);
        unit->robot->data->hp = c.hp;
        Coordinator* form = Form(c.targetMax, 100);
        vela::mt::CopyHpEnRatio(unit, form);
        EXPECT_EQ(form->robot->data->hp, c.expected) << c.hp << "/" << c.maxHp << " to " << c.targetMax;
    }
    // EN has no lower bound.
    Coordinator* unit = Form(100, 1000);
    unit->robot->data->en = 1;
    Coordinator* form = Form(100, 100);
    vela::mt::CopyHpEnRatio(unit, form);
    EXPECT_EQ(form->robot->data->en, 0);
}

TEST_F(UnitLinksTest, FormsMirrorPartsGrowthStatusAndAmmunition) {
    Coordinator* unit = Form(1000, 200);
    Coordinator* form = Form(500, 100);
    RobotData& from = *unit->robot->data;
    RobotData& to = *form->robot->data;
    from.hp = 500;
    from.parts[2].kind = 9;
    from.upgrades[0] = 0x5A;
    from.upgrades[3] = 0x37;
    to.upgrades[0] = 0x01;
    to.upgrades[3] = 0x80;
    from.weaponUpgradeLevel = 4;
    from.stateWord = 0x1000;
    from.ailments[1] = 0x3;
    Arm(unit, 0, 10);
    *unit->robot->weapons->gauges[0] = 36 * 4;
    Arm(form, 0, 6);
    Arm(form, 1, 5);  // no ammunition weapon of the unit in slot 1
    *form->robot->weapons->gauges[1] = 0;
    EXPECT_EQ(Apply(unit, {Entry(form, 1)}, 0, 0), 1);
    EXPECT_EQ(to.hp, 250);
    EXPECT_EQ(to.parts[2].kind, 9);
    EXPECT_EQ(to.upgrades[0], 0x51);  // the HP level; the low nibble stays
    EXPECT_EQ(to.upgrades[3], 0x87);  // the custom bonus; the high nibble stays
    EXPECT_EQ(to.weaponUpgradeLevel, 4);
    EXPECT_EQ(to.stateWord, 0x1000u);
    EXPECT_EQ(to.ailments[1], 0x3);
    EXPECT_EQ(*form->robot->weapons->gauges[0], 36 * 4);
    EXPECT_EQ(*form->robot->weapons->gauges[1], 0);  // mode 0 leaves it
    *unit->robot->weapons->gauges[0] = 36 * 9;       // more than the form holds: cut back to full
    Apply(unit, {Entry(form, 1)}, 0, 1);
    EXPECT_EQ(*form->robot->weapons->gauges[0], 36 * 6);
    EXPECT_EQ(*form->robot->weapons->gauges[1], 36 * 5);  // mode 1 refills it
}

TEST_F(UnitLinksTest, PartnerChangesOnlyWithTheFirstArgument) {
    Coordinator* unit = Form(1000, 200);
    Coordinator* partner = Form(1000, 200);
    unit->robot->data->hp = 300;
    unit->robot->data->en = 50;
    unit->robot->data->parts[0].kind = 9;
    Arm(unit, 0, 10);
    *unit->robot->weapons->gauges[0] = 36;
    Arm(partner, 0, 10);
    Apply(unit, {Entry(partner, kLinkPartner)}, 0, 1);
    EXPECT_EQ(partner->robot->data->hp, 1000);
    Apply(unit, {Entry(partner, kLinkPartner)}, 1, 1);
    EXPECT_EQ(partner->robot->data->hp, 300);
    EXPECT_EQ(partner->robot->data->en, 50);
    EXPECT_EQ(partner->robot->data->parts[0].kind, 0);
    EXPECT_EQ(*partner->robot->weapons->gauges[0], 360);
}

TEST_F(UnitLinksTest, CombinedUnitTakesThePartnersPartsFirstAndTheAverageFill) {
    Coordinator* unit = Form(1000, 200);
    Coordinator* partner = Form(2000, 100);
    Coordinator* combined = Form(4000, 300);
    for (uint8_t i = 0; i < 4; ++i) {
        unit->robot->data->parts[i].kind = static_cast<uint8_t>(10 + i);
        partner->robot->data->parts[i].kind = static_cast<uint8_t>(20 + i);
    }
    partner->robot->definition->basePartSlots = 3;
    unit->robot->data->hp = 500;  // half
    unit->robot->data->en = 0;
    Arm(combined, 2, 8);
    *combined->robot->weapons->gauges[2] = 0;
    Arm(partner, 2, 8);
    *partner->robot->weapons->gauges[2] = 36 * 3;
    // The partner is listed after the combined unit: it is found wherever it stands.
    Apply(unit, {Entry(combined, kLinkCombined), Entry(partner, kLinkPartner)}, 0, 0);
    const RobotData& data = *combined->robot->data;
    EXPECT_EQ(data.parts[0].kind, 20);
    EXPECT_EQ(data.parts[1].kind, 21);
    EXPECT_EQ(data.parts[2].kind, 22);
    EXPECT_EQ(data.parts[3].kind, 10);
    EXPECT_EQ(data.hp, 3000);  // (0.5 + 1) / 2 of 4000
    EXPECT_EQ(data.en, 150);   // (0 + 1) / 2 of 300
    EXPECT_EQ(*combined->robot->weapons->gauges[2], 36 * 3);  // the partner's gauge: the unit has no weapon there
}

TEST(UnitLinkRelationsTest, RenumbersFiltersAndStopsAt21) {
    std::deque<Coordinator> units(30);
    std::vector<LinkedUnitRelation> relations;
    const int32_t kinds[] = {1, 15, 16, -1, 0, 7, 2, 12};
    for (size_t i = 0; i < std::size(kinds); ++i) relations.push_back({&units[i], kinds[i]});
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> out{};
    struct Case {
        uint32_t mask;
        std::vector<int32_t> kinds;
    };
    const Case cases[] = {
        {kLinkMaskGaugesAll, {1, 12, 4, 7, 2, 12}},  // 15 -> 12, -1 -> 4; 16 -> 13 is not in the mask
        {kLinkMaskGauges, {1, 12, 7, 2, 12}},
        {kLinkMaskSeparate, {12, 2, 12}},
        {kLinkMaskAllKinds, {1, 12, 13, 4, 7, 2, 12}},
    };
    for (const Case& c : cases) {
        const int32_t count = vela::mt::AppendLinkedRelations(relations, c.mask, out, 0);
        std::vector<int32_t> got;
        for (int32_t i = 0; i < count; ++i) got.push_back(out[static_cast<size_t>(i)].kind);
        EXPECT_EQ(got, c.kinds) << c.mask;
    }
    std::vector<LinkedUnitRelation> many;
    for (Coordinator& unit : units) many.push_back({&unit, 1});
    EXPECT_EQ(vela::mt::AppendLinkedRelations(many, kLinkMaskTransform, out, 3), kLinkedUnitCapacity);
}

}  // namespace
