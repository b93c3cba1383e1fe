/*
 * Checks how a pilot's skill and spirit slots are worked out and read back. The fixture installs a
 * small master "skill" table, and a test then sets a pilot's definition rows, level and bought
 * program entries. A rebuild turns these into the definition and effective skills that the
 * lookups, titles and slot views read, so it has to run after the inputs change and before the
 * checks. Rebuilding through a subject also applies the effects of its abilities. Other tests put
 * skills straight into slots with GiveSkill, or fill the spirit slots from the definition and then
 * apply a cost percent.
 */
#include "rules/pilots/pilot_skills.h"

#include <array>
#include <string>

#include "data/master/runtime_build.h"
#include "support/scene_texts.h"
#include "rules/effects/effect_fixture.h"
#include "rules/tables/skill_tables.h"

namespace {

using namespace ruletest;

// Master "skill" rows: 1 group 1 from level 1 (thresholds 1, 10, 20, ...); 2 group 5 at 5; 3 group 9 granting
// four levels by level 30; row 0 empty.
SkillRow SkillRowOf(uint8_t firstId, std::initializer_list<uint8_t> thresholds) {
    SkillRow row{};
    row.firstSkillId = firstId;
    // Unused thresholds are 255, above every pilot level used here, so the walk ends after the
    // listed ones.
    std::fill(std::begin(row.thresholds), std::end(row.thresholds), uint8_t{255});
    size_t n = 0;
    for (uint8_t t : thresholds) row.thresholds[n++] = t;
    return row;
}

class PilotSkillsTest : public EffectWorld {
protected:
    void SetUp() override {
        // The base fixture goes up first and down last, with the skill table installed and
        // destroyed inside its lifetime.
        EffectWorld::SetUp();
        const std::array<SkillRow, 4> rows = {SkillRowOf(0, {}), SkillRowOf(32, {1, 10, 20, 30, 40, 50, 60, 70, 80}),
                                              SkillRowOf(40, {5}), SkillRowOf(48, {1, 10, 20, 30})};
        rask::mt::DataOfRuntimeBuild::Instance()->SetTable(rask::mt::MasterTable::kSkill,
                                                           reinterpret_cast<const uint8_t*>(rows.data()), rows.size());
    }
    void TearDown() override {
        // The table is held by a singleton that outlives the test, so it is destroyed here to keep
        // these rows from later tests.
        rask::mt::DataOfRuntimeBuild::Destroy();
        EffectWorld::TearDown();
    }
    // A pilot whose definition slots hold the given "skill" rows (the rest row 0).
    vela::mt::Coordinator* PilotWithRows(std::initializer_list<uint16_t> rows, uint8_t level) {
        vela::mt::Coordinator* unit = Make();
        size_t slot = 0;
        for (uint16_t row : rows) unit->pilot->definition->skillRows[slot++] = row;
        // Only the inputs are set; the slots change when the test calls a rebuild.
        unit->pilot->data->level = level;
        return unit;
    }
    static std::string Display(const PilotObject* pilot, int32_t slot) {
        std::array<char, kSkillTextSize> text{};
        GetSkillSlotDisplayText(text, pilot, slot);
        return text.data();
    }
};

TEST_F(PilotSkillsTest, DefinitionSlotWalksItsThresholdsWithinTheGroup) {
    struct Case {
        uint8_t level;
        uint8_t id;
        uint8_t skillLevel;
    };
    // Each threshold reached moves one id up from the first. Level 29 reaches 1, 10 and 20, so the
    // id is 32 + 3 - 1 = 34. Level 99 reaches all nine, but group 1 ends at id 35, so the skill
    // level stops at 4. Level 0 reaches none and leaves the slot empty.
    const Case cases[] = {{0, 0, 0}, {9, 32, 1}, {10, 33, 2}, {29, 34, 3}, {99, 35, 4}};
    for (const Case& c : cases) {
        vela::mt::Coordinator* unit = PilotWithRows({1}, c.level);
        RebuildSkillSlots(unit->pilot->data, unit->pilot->definition);
        EXPECT_EQ(unit->pilot->data->effectiveSkills[0].id, c.id) << int{c.level};
        EXPECT_EQ(unit->pilot->data->effectiveSkills[0].level, c.skillLevel) << int{c.level};
        EXPECT_EQ(unit->pilot->data->definitionSkills[0].id, c.id) << int{c.level};
        // Asked for the group's first id, it answers with the level of whichever id of the group
        // is held: 3 when the slot holds 34.
        EXPECT_EQ(PilotHasSkill(unit->pilot, 32), c.skillLevel);
    }
    // A row number outside the master table means no definition skill for that slot.
    vela::mt::Coordinator* unit = PilotWithRows({7}, 50);
    RebuildSkillSlots(unit->pilot->data, unit->pilot->definition);
    EXPECT_FALSE(IsDefinitionSkillSlot(unit->pilot, 0));
    EXPECT_EQ(unit->pilot->data->effectiveSkills[0].id, 0);
    EXPECT_EQ(FindFreeSkillSlot(unit->pilot), 0);
}

TEST_F(PilotSkillsTest, ProgramEntriesRaiseFillOrAreErased) {
    // Slot 3 learns group 5 (id 40) at level 5.
    vela::mt::Coordinator* unit = PilotWithRows({0, 0, 0, 2}, 5);
    PilotData& data = *unit->pilot->data;
    // An entry names a group and a number of bought levels. In slot 3 they add to the definition's
    // level 1, giving 40 + 2 = 42. Slot 12 has no definition skill, so its three levels count from
    // nothing: 72 + 3 - 1 = 74.
    data.skillProgram[3] = {5, 0, 2, 0};
    data.skillProgram[12] = {21, 0, 3, 0};
    RebuildSkillSlots(&data, unit->pilot->definition);
    EXPECT_EQ(data.definitionSkills[3].id, 40);
    EXPECT_EQ(data.effectiveSkills[3].id, 42);  // two levels up: the group's top
    EXPECT_EQ(data.effectiveSkills[3].level, 3);
    EXPECT_EQ(data.effectiveSkills[12].id, 74);  // the third row of group 21
    EXPECT_EQ(data.effectiveSkills[12].level, 3);
    EXPECT_EQ(GetPilotSkillLevelOfGroup(unit->pilot, 21), 0);  // slot 4 is unused: the walk stops there
    EXPECT_FALSE(PilotHasSkillGroup(unit->pilot, 5));  // the walk stops at empty slot 0
    EXPECT_EQ(FindSkillSlotOfGroup(unit->pilot, 5), -1);  // so does the slot search, at unused slot 0
    // Unlike the searches above, the count goes on past empty slots and finds slots 3 and 12.
    EXPECT_EQ(CountFilledSkillSlots(unit->pilot), 2);

    data.skillProgram[3] = {5, 0, 9, 0};  // more levels than the group has: capped
    RebuildSkillSlots(&data, unit->pilot->definition);
    EXPECT_EQ(data.effectiveSkills[3].id, 42);

    // Group 7 cannot raise a slot whose definition skill is of group 5. The rebuild clears the
    // entry in the stored program itself, not just its effect, and the slot falls back to the
    // definition's id 40.
    data.skillProgram[3] = {7, 0, 1, 0};  // contradicts the definition slot: erased
    RebuildSkillSlots(&data, unit->pilot->definition);
    EXPECT_EQ(data.skillProgram[3].group, 0);
    EXPECT_EQ(data.skillProgram[3].boughtLevels, 0);
    EXPECT_EQ(data.effectiveSkills[3].id, 40);
}

TEST_F(PilotSkillsTest, SlotTitlesShowPendingLearnedAndBoughtLevels) {
    testsupport::SetSceneTexts(std::vector<contentkit::TextBlockEntry>{
        {"Com_Q7", {"??"}, {}}, {"SklName_TenacityLv1", {"Tenacity L1"}, {}}, {"Com_Plus", {"+"}, {}},
        {"Num_3", {"3"}, {}}});
    vela::mt::Coordinator* unit = PilotWithRows({3, 2}, 4);  // slot 1 learns at 5: still pending
    PilotData& data = *unit->pilot->data;
    data.skillProgram[0] = {9, 0, 3, 0};
    data.skillProgram[6] = {21, 0, 1, 0};
    RebuildSkillSlots(&data, unit->pilot->definition);
    // The title keeps the definition's level and the bought levels apart. It names level 1 and
    // adds 3, although the effective skill is already at level 4.
    EXPECT_EQ(Display(unit->pilot, 0), "Tenacity L1+3");
    EXPECT_EQ(Display(unit->pilot, 1), "??");
    EXPECT_EQ(Display(unit->pilot, 6), "SklGrpName_SPUp+Num_1");  // keys the table lacks show as keys
    EXPECT_EQ(Display(unit->pilot, 7), "Com_Blank");
    // A missing pilot and a slot number out of range give the same placeholder, which differs from
    // that of an empty slot.
    EXPECT_EQ(Display(nullptr, 0), "Com_Bar11");
    EXPECT_EQ(Display(unit->pilot, 30), "Com_Bar11");
}

TEST_F(PilotSkillsTest, SlotViewsAndTheProgramsGroups) {
    testsupport::SetSceneTexts(std::vector<contentkit::TextBlockEntry>{{"SklName_TenacityLv1", {"Tenacity L1"}, {}}});
    vela::mt::Coordinator* unit = PilotWithRows({3}, 1);
    RebuildSkillSlots(unit->pilot->data, unit->pilot->definition);
    GiveSkill(unit, 1, 72, 2);  // group 21, sold by the program
    std::array<SlotTextRecord, kPilotSkillSlotCount> records;
    ASSERT_TRUE(BuildSkillSlotViews(unit, records));
    EXPECT_EQ(records[0].value, 1);
    EXPECT_EQ(records[0].title, "Tenacity L1");
    EXPECT_EQ(records[0].state, 0) << "no clause of the skill holds without conditions met";
    EXPECT_EQ(records[1].value, 2);
    EXPECT_EQ(records[1].empty, 0);
    EXPECT_EQ(records[3].empty, 1);
    EXPECT_EQ(records[3].value, 0);
    EXPECT_EQ(records[3].title, "Com_Blank");

    EXPECT_FALSE(IsSkillSlotOutsideProgram(unit->pilot, 0));  // group 9
    EXPECT_FALSE(IsSkillSlotOutsideProgram(unit->pilot, 1));  // group 21
    GiveSkill(unit, 4, 200);  // an id of no group
    EXPECT_TRUE(IsSkillSlotOutsideProgram(unit->pilot, 4));
    EXPECT_TRUE(IsSkillSlotOutsideProgram(unit->pilot, 3)) << "an empty slot has no sold group";
    // Out of range or without a pilot the answer is false, while an empty slot gives true, so
    // false alone does not prove that the program sells the skill.
    EXPECT_FALSE(IsSkillSlotOutsideProgram(unit->pilot, 30));
    EXPECT_FALSE(IsSkillSlotOutsideProgram(nullptr, 0));

    unit->pilot->data = nullptr;
    // A stale title shows that the failed build still clears the records it was given.
    records[0].title = "x";
    EXPECT_FALSE(BuildSkillSlotViews(unit, records));
    EXPECT_TRUE(records[0].title.empty());
}

TEST_F(PilotSkillsTest, SubjectRebuildAppliesTheLevelOverrideOnce) {
    // Row 1 twice: both slots learn id 33 (level 2) at pilot level 10.
    vela::mt::Coordinator* unit = PilotWithRows({1, 1}, 10);
    // Type 26: skill id 32, one level more, for group 1.
    const std::vector<EffectRecord> effects = {Effect(26, 32, 0, 1, 1)};
    const std::vector<EffectClause> clauses = {ClauseOf({}, effects)};
    const AbilityEntry entry = EntryOf(clauses);
    GivePilotAbility(unit, entry);
    EffectSubject subject{nullptr, unit};
    // Unlike RebuildSkillSlots, this one takes in the effects of the subject's abilities. The
    // single override goes to the first slot of the group, and the second keeps what its
    // thresholds give.
    RebuildSkillSlotsOfSubject(subject);
    EXPECT_EQ(unit->pilot->data->effectiveSkills[0].id, 34);  // 32 advanced by 1 + 2 - 1
    EXPECT_EQ(unit->pilot->data->effectiveSkills[1].id, 33);  // used once
    // No effect parameters stay cached for the subject after its slots have changed.
    EXPECT_EQ(FindCachedEffectParams(subject), nullptr);
}

TEST_F(PilotSkillsTest, ProgramRoomCountsWhatTheDefinitionWillGrant) {
    // Group 9 has nine levels; the definition grants four by level 99.
    vela::mt::Coordinator* unit = PilotWithRows({3}, 99);
    PilotData& data = *unit->pilot->data;
    data.skillProgram[0] = {9, 0, 2, 0};
    RebuildSkillSlots(&data, unit->pilot->definition);
    // Nine levels less the four from the definition and the two bought leave 3.
    EXPECT_EQ(GetSkillProgramRoom(unit->pilot, 9), 3);
    DefinitionSkillLevel granted{};
    // The level passed in counts, not the pilot's own 99: at 15 the thresholds 1 and 10 are
    // reached, giving 2, split into a base of 1 and one step.
    EXPECT_EQ(GetDefinitionSkillLevel(unit->pilot, 9, 15, granted), 2);
    EXPECT_EQ(granted.base, 1);
    EXPECT_EQ(granted.steps, 1);
    EXPECT_EQ(GetSkillProgramRoom(unit->pilot, 21), 9);  // not held: every level
    EXPECT_EQ(CountSkillLevels(0), 0);
    EXPECT_EQ(AdvanceSkillId(48, 0), 48);
    // Advancing stops at the group's ninth and last id, 48 + 9 - 1 = 56. An id of no group gives
    // 0.
    EXPECT_EQ(AdvanceSkillId(48, 20), 56);
    EXPECT_EQ(AdvanceSkillId(200, 1), 0);
}

TEST_F(PilotSkillsTest, GroupPresenceOverAUnitList) {
    testsupport::SetSceneTexts(std::vector<contentkit::TextBlockEntry>{{GetSkillGroupKeys(21)->keys[0], {"SP Up"}, {}}});
    vela::mt::Coordinator* a = Make();
    vela::mt::Coordinator* b = Make();
    GiveSkill(a, 0, 72);  // group 21
    GiveSkill(b, 0, 44);  // group 7
    CoordinatorListMng units;
    units.Append(a);
    units.Append(b);
    SkillGroupPresenceRecord record{};
    // Without a remap, entry n asks about group n.
    SkillGroupPresence(record, nullptr, &units);
    EXPECT_TRUE(record.found[21]);
    EXPECT_TRUE(record.found[7]);
    EXPECT_FALSE(record.found[9]);
    EXPECT_STREQ(record.titles[21], "SP Up");
    // A group nobody has gets the title of group 0 instead of its own.
    EXPECT_STREQ(record.titles[9], GetSkillGroupKeys(0)->keys[0]);
    // Remapped: entry 0 asks about group 21; an entry above 49 ends the pass.
    int32_t remap[kSkillPresenceGroups] = {21, 60, 7};
    SkillGroupPresence(record, remap, &units);
    EXPECT_TRUE(record.found[0]);
    // The pass ended at 60, so entry 2 stays false although b has group 7.
    EXPECT_FALSE(record.found[2]);
    // The same list is source and destination. Only b has group 7 and it is appended once, so the
    // walk does not go on into what it adds.
    CollectUnitsWithSkillGroup(units, 7, units);
    EXPECT_EQ(units.Count(), 3);
    EXPECT_EQ(CollectUnitsWithSkillGroup(units, 50, units), -1);
}

TEST_F(PilotSkillsTest, SpiritSlotsComeFromTheDefinitionWithTheCostPercent) {
    vela::mt::Coordinator* unit = Make();
    PilotDefinition& definition = *unit->pilot->definition;
    definition.spirits[0] = {3, 1, 40, {}};
    definition.spirits[1] = {5, 30, 10, {}};
    definition.spirits[2] = {7, 1, 1, {}};
    unit->pilot->data->level = 10;
    ResetSpiritSlotsFromDefinition(unit->pilot->data, &definition);
    // Slots 0 and 2 are learned at level 1 and set bits 0 and 2. Slot 1 needs level 30, so its bit
    // stays clear, but its cost is filled in all the same.
    EXPECT_EQ(unit->pilot->data->learnedSpiritMask, 0b101);
    EXPECT_EQ(unit->pilot->data->spirits[1].cost, 10);

    const std::vector<EffectRecord> effects = {Effect(28, -20)};
    const std::vector<EffectClause> clauses = {ClauseOf({}, effects)};
    const AbilityEntry entry = EntryOf(clauses);
    GivePilotAbility(unit, entry);
    EffectSubject subject{nullptr, unit};
    // The -20 takes a fifth off each cost, 40 to 32 and 10 to 8, including the spirit not yet
    // learned.
    ApplySpiritCostPercent(subject, unit->pilot->data);
    EXPECT_EQ(unit->pilot->data->spirits[0].cost, 32);
    EXPECT_EQ(unit->pilot->data->spirits[1].cost, 8);
    EXPECT_EQ(unit->pilot->data->spirits[2].cost, 1);  // never below 1
}

}  // namespace
