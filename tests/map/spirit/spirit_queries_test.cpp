// The spirit target-type labels, a pilot's spirit availability for the unit search, the on-map byte after a spirit
// command, the unit-list refresh and the spirit-command bit tables.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/memory.h"
#include "contentkit/text_block_writer.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/data_model_state.h"
#include "data/records/master_rows.h"
#include "data/spirit_info_helper.h"
#include "data/squads/carriers.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "map/map_world.h"
#include "ui/providers/spirit_masks.h"
#include "map/spirit_slot_queries.h"
#include "data/providers/spirit_target_type.h"
#include "rules/spirits/spirit_rows.h"
#include "support/scene_texts.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/spirits/spirit_targets.h"
#include "data/providers/sys_text.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr char kFortyBytes[] = "0123456789abcdefghijABCDEFGHIJ0123456789";

// The main dictionary holds the given entries until the next call or Clear.
void UseSpiritTexts(const std::vector<contentkit::TextBlockEntry>& entries) { testsupport::SetSystemTexts(entries); }

std::string Label(int32_t side, int32_t scope, size_t size = 64) {
    std::vector<char> out(size, 'x');
    GetSpiritTargetTypeText(out, side, scope);
    return out.data();
}

class SpiritLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSpiritTexts({{"BTKW_SPTARGETTYPE_PUNIT_MYSELF", {"self"}, {}},
                        {"BTKW_SPTARGETTYPE_PUNIT_CIRCUIT", {"around"}, {}},
                        {"BTKW_SPTARGETTYPE_PUNIT", {"one ally"}, {}},
                        {"BTKW_SPTARGETTYPE_PUNIT_ALL", {"all allies"}, {}},
                        {"BTKW_SPTARGETTYPE_EUNIT", {"one enemy"}, {}},
                        {"BTKW_SPTARGETTYPE_EUNIT_ALL", {kFortyBytes}, {}}});
    }
    void TearDown() override { GetMainSysTextDictionary().Clear(true); }
};

TEST_F(SpiritLabelTest, TableCellsAndCellsWithoutLabel) {
    struct Case {
        int32_t side, scope;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "self"}, {0, 1, "around"}, {0, 2, ""}, {0, 3, ""},
        {1, 0, "one ally"}, {1, 1, "around"}, {1, 2, "all allies"}, {1, 3, ""},
        {2, 0, "one enemy"}, {2, 1, ""}, {2, 2, kFortyBytes}, {2, 3, ""},
        {3, 0, ""}, {3, 1, ""}, {3, 2, ""}, {3, 3, ""},
        // Bytes 33 and 34 come from the data unchecked: outside 0..3 there is no label, not a neighbour's.
        {-1, 0, ""}, {0, -1, ""}, {0, 4, ""}, {1, 4, ""}, {4, 0, ""}, {255, 255, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Label(c.side, c.scope), c.text) << c.side << ", " << c.scope;
}

TEST_F(SpiritLabelTest, CutToTheBufferAndLeftAloneWhenEmpty) {
    EXPECT_EQ(Label(2, 2, 32), std::string(kFortyBytes, 31));
    EXPECT_EQ(Label(0, 0, 1), "");
    EXPECT_EQ(Label(0, 0, 5), "self");

    // A key without text gives an empty string.
    GetMainSysTextDictionary().Clear(true);
    EXPECT_EQ(Label(1, 2), "");

    char untouched = 'x';
    GetSpiritTargetTypeText(std::span<char>(&untouched, 0), 0, 0);
    EXPECT_EQ(untouched, 'x');
}

// Kind 12: one ally, holders searched, usable by players. Kind 13: the same, not usable by players. Each heals, so
// it has an effect on a hurt unit only.
constexpr int32_t kHealOne = 12;
constexpr int32_t kHealHidden = 13;
constexpr uint8_t kHolderSearch = 0x4;
constexpr uint8_t kPlayerUsable = 0x2;

class SpiritSlotQueriesTest : public maptest::MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        KZT_SpiritInfoHelper::DestroyInstance();
        target_ = Squad(0, 1, 1);
        rows_.emplace(std::vector<ruletest::SpiritRowSetting>{
            {kHealOne, 1, 0, kHolderSearch | kPlayerUsable, 3}, {kHealHidden, 1, 0, kHolderSearch}});
    }
    void TearDown() override {
        KZT_SpiritInfoHelper::DestroyInstance();
        rows_.reset();
        MapWorld::TearDown();
    }

    // The pilot's slot holds the kind, learned from the given level on, at the given cost; the learned mask follows
    // the pilot's level as the game refreshes it.
    static void GiveSpirit(Coordinator* unit, int32_t slot, int32_t kind, uint8_t learnLevel, uint8_t cost) {
        unit->pilot->definition->spirits[slot] = SpiritSlot{static_cast<uint8_t>(kind), learnLevel, cost, {}};
        unit->pilot->data->spirits[slot].kind = static_cast<uint8_t>(kind);
        RefreshSpiritSlots(unit->pilot);
    }
    static void SetLevel(Coordinator* unit, uint8_t level) {
        unit->pilot->data->level = level;
        RefreshSpiritSlots(unit->pilot);
    }
    // The holder search for a hurt ally writes each holder's slot state (usable, or short of SP).
    void SearchHolders() {
        Coordinator* hurt = target_->Unit();
        hurt->robot->data->maxHp = 5000;
        ListSpiritHolders(target_, hurt, kHealOne, nullptr);
    }

    std::optional<ruletest::SpiritRowsScope> rows_;
    TagDun* target_ = nullptr;
};

TEST_F(SpiritSlotQueriesTest, AvailabilityFromTheRowAndTheFirstEnabledSlot) {
    Coordinator* unit = Squad(0, 2, 2)->Unit();
    PilotObject* pilot = unit->pilot;
    PilotData* data = pilot->data;

    // The rows decide before the pilot is looked at.
    EXPECT_EQ(GetSpiritSlotAvailability(kHealHidden, nullptr), 0);
    EXPECT_EQ(GetSpiritSlotAvailability(-1, nullptr), 0);
    EXPECT_EQ(GetSpiritSlotAvailability(36, nullptr), 0);
    EXPECT_EQ(GetSpiritSlotAvailability(kHealOne, nullptr), 2);
    PilotObject bare{pilot->definition, nullptr};
    EXPECT_EQ(GetSpiritSlotAvailability(kHealOne, &bare), 1);

    // One learned slot holding the kind, shown usable by the holder search.
    GiveSpirit(unit, 3, kHealOne, 1, 10);
    data->sp = 30;
    SearchHolders();
    EXPECT_EQ(data->spiritDisplayStates[3] & 0x0F, kSpiritUsable);
    EXPECT_EQ(GetSpiritSlotAvailability(kHealOne, pilot), 2);

    // An earlier slot that is not learned yet is passed over.
    GiveSpirit(unit, 1, kHealOne, 5, 10);
    EXPECT_EQ(data->learnedSpiritMask, 0x08);
    EXPECT_EQ(GetSpiritSlotAvailability(kHealOne, pilot), 2);

    // Both slots learned: only the first one's state counts, and only its low four bits.
    SetLevel(unit, 5);
    EXPECT_EQ(data->learnedSpiritMask, 0x0A);
    SetUnitPilotNibble(unit, 1, 0x0F);
    EXPECT_EQ(GetSpiritSlotAvailability(kHealOne, pilot), 1);
    data->sp = 5;
    SearchHolders();  // slot 1: short of SP; slot 3 keeps its usable state
    EXPECT_EQ(data->spiritDisplayStates[1] & 0x0F, kSpiritShortOfSp);
    EXPECT_EQ(data->spiritDisplayStates[3] & 0x0F, kSpiritUsable);
    EXPECT_EQ(GetSpiritSlotAvailability(kHealOne, pilot), 1);
    data->sp = 30;
    SearchHolders();
    EXPECT_EQ(GetSpiritSlotAvailability(kHealOne, pilot), 2);

    // Held only in slots whose enable bit is clear: 1, whatever their states.
    SetLevel(unit, 0);
    EXPECT_EQ(data->learnedSpiritMask, 0);
    EXPECT_EQ(GetSpiritSlotAvailability(kHealOne, pilot), 1);

    // A kind the pilot does not hold.
    EXPECT_EQ(GetSpiritSlotAvailability(kHealOne, target_->Unit()->pilot), 1);
}

TEST_F(SpiritSlotQueriesTest, AvailabilityWithoutSpiritRows) {
    rows_.reset();
    KZT_SpiritInfoHelper::DestroyInstance();
    EXPECT_EQ(GetSpiritSlotAvailability(kHealOne, nullptr), 0);
}

TEST_F(SpiritSlotQueriesTest, SquadBackOnTheMapUnlessAboard) {
    Coordinator* carrier = Make();
    carrier->robot->definition->flags |= kRobotCarrier;
    Place(carrier, 0, 6, 6);
    Coordinator* unit = target_->Unit();

    SetUnitTagOnMapFlag(unit, 0);
    EXPECT_FALSE(RestoreUnitTagOnMapFlag(unit));
    EXPECT_EQ(target_->State().onMap, 1);

    ASSERT_TRUE(rask::mt::LinkTagToCarrier(target_, carrier));
    SetUnitTagOnMapFlag(unit, 1);
    EXPECT_FALSE(RestoreUnitTagOnMapFlag(unit));
    EXPECT_EQ(target_->State().onMap, 0);

    EXPECT_FALSE(RestoreUnitTagOnMapFlag(nullptr));
}

TEST_F(SpiritSlotQueriesTest, UnitListsBroughtUpToDate) {
    Coordinator* second = Squad(0, 3, 3)->Unit();
    CoordinatorListMng list;
    list.Append(target_->Unit());
    list.Append(second);
    list.SetCursor(0);
    RebuildUnitListOnMap(&list);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Next(), nullptr) << "the cursor ends past the last element";

    // The list of units on the map is rebuilt only when its refresh bit is set; without a director it comes out
    // empty.
    GetDataModelState().unitListRefresh = 0;
    CoordinatorListMng& onMap = vela::mt::GetUnitListOnMap();
    onMap.Clear();
    onMap.Append(second);
    RebuildUnitListOnMap(nullptr);
    EXPECT_EQ(onMap.Count(), 1);
    vela::mt::MarkUnitListsDirty();
    RebuildUnitListOnMap(nullptr);
    EXPECT_EQ(onMap.Count(), 0);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0x0c);
}

TEST_F(SpiritSlotQueriesTest, CommandMasksOfCommandsOneToThirtyFive) {
    BuildSpiritCommandMasks();
    EXPECT_NE(KZT_SpiritInfoHelper::Existing(), nullptr);
    EXPECT_EQ(GetSpiritCommandMask(1).bit, 0x1u);
    EXPECT_EQ(GetSpiritCommandMask(1).kindThreeBit, 0u);
    EXPECT_EQ(GetSpiritCommandMask(kHealOne).bit, 0x800u);
    EXPECT_EQ(GetSpiritCommandMask(kHealOne).kindThreeBit, 0x800u);  // duration kind 3
    EXPECT_EQ(GetSpiritCommandMask(kHealHidden).kindThreeBit, 0u);
    EXPECT_EQ(GetSpiritCommandMask(35).bit, 0x400000000u);
    EXPECT_EQ(GetSpiritCommandMask(0).bit, 0u);
    EXPECT_EQ(GetSpiritCommandMask(36).bit, 0u);
}

}  // namespace
