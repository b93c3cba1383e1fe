// Sort keys whose meaning is easy to get subtly wrong: the robot-name key's treatment of a unit without robot and
// the squad keys over the weapon powers of a squad's two units, worked by hand over fixture squads.
#include "data/windows/sort_rows.h"
#include "contentkit/text_block_writer.h"
#include "data/window_queries.h"
#include "sort_world.h"
#include "support/scene_texts.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

// The test's system texts, cleared when it ends however it ends.
struct SystemTextsForTest {
    explicit SystemTextsForTest(std::span<const contentkit::TextBlockEntry> entries) {
        testsupport::SetSystemTexts(entries);
    }
    ~SystemTextsForTest() { GetMainSysTextDictionary().Clear(true); }
};

using rask::mt::TagDun;
using sorttest::SortUnit;
using sorttest::SortWorld;
using vela::mt::Coordinator;

TEST(SortKeyMeaningsTest, AUnitWithoutRobotSortsByTheEmptyNameFirst) {
    // The shown no-robot text must not take part: a unit without robot comes before every named one.
    const contentkit::TextBlockEntry texts[] = {{"BTKW_DISPNAME_NOROBOT", {"No robot"}, {}}};
    const SystemTextsForTest useTexts(texts);
    SortWorld world;
    SortUnit& unnamed = world.Make();  // a robot whose definition has no name text: shown as the no-robot text
    SortUnit& robotless = world.Make();
    robotless.unit.robot = nullptr;
    ASSERT_STREQ(GetUnitRobotName(&robotless.unit), "No robot");
    CoordinatorListMng list;
    sorttest::FillUnits(list, {&unnamed, &robotless});
    SortUnitList(list, &UnitSortRows[1], nullptr, 0);
    EXPECT_EQ(sorttest::UnitOrder(list), (std::vector<Coordinator*>{&robotless.unit, &unnamed.unit}));
}

TEST(SortKeyMeaningsTest, SquadWeaponPowerKeysReadEachSlotOnItsOwn) {
    // A squad's slot 0 is its unit; the second slot is empty, so the keys over both units (16) and over slot 1 (18)
    // see -1 everywhere and keep the order, while slot 0's key (17) still orders by the unit's highest power.
    SortWorld world;
    SortUnit& unarmed = world.Make();
    SortUnit& armed500 = world.Make();
    SortWorld::Arm(armed500, 0, 500);
    SortUnit& armed700 = world.Make();
    SortWorld::Arm(armed700, 1, 700);
    SortUnit& strong = world.Make();
    SortWorld::Arm(strong, 0, 200);
    SortWorld::Arm(strong, 2, 900);
    TagDun* unarmedTag = world.MakeTag(1, &unarmed);
    TagDun* tag500 = world.MakeTag(1, &armed500);
    TagDun* empty = world.MakeTag(1, nullptr);
    TagDun* tag700 = world.MakeTag(1, &armed700);
    TagDun* strongTag = world.MakeTag(1, &strong);
    const std::vector<TagDun*> start{unarmedTag, tag500, empty, tag700, strongTag};

    struct Case {
        int32_t key;
        std::vector<TagDun*> expected;
    };
    const Case cases[] = {
        {16, start},                                            // no second unit: -1 each
        {17, {strongTag, tag700, tag500, unarmedTag, empty}},  // 900, 700, 500, -1, -1 (no weapon, no unit)
        {18, start},                                            // empty slot 1: -1 each
        {19, start},                                            // no value
    };
    for (const Case& c : cases) {
        TagListMng list;
        for (TagDun* tag : start) ASSERT_TRUE(list.Append(tag));
        SortTagList(list, &TagSortRows[static_cast<size_t>(c.key)], nullptr, 0);
        EXPECT_EQ(sorttest::TagOrder(list), c.expected) << "key " << c.key;
    }
}

}  // namespace
