// The command menus' availability record answered by the squad's map command states: which menu rows ask which
// context, the carrier from the opening parameter, the per-item values and the system-command-used word.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "data/lists/unit_list_mng.h"
#include "data/records/data_model_state.h"
#include "rules/command_availability.h"
#include "rules/commands/map_command_states.h"
#include "rules/squads/squad_fixture.h"
#include "rules/squads/squad_phases.h"
#include "support/motion_ready.h"

namespace {

using rask::mt::TagDun;

constexpr uint32_t kOneActionLeft = 0x4 | 0x8;
constexpr uint32_t kAllLocked = 1u << 12;

class CommandAvailabilityTest : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        SquadWorld::SetUp();
        GetDataModelState().gameStateFlags &= ~kCommand18Used;
    }
    void TearDown() override {
        ResetMapCommandStates();
        GetDataModelState().gameStateFlags &= ~kCommand18Used;
        SquadWorld::TearDown();
    }

    // A player squad at (5, 5) with one action left, a weapon of range 1..3 usable after moving, and an enemy two
    // cells away.
    TagDun* ArmedWithTarget() {
        vela::mt::Coordinator* unit = Make();
        Arm(unit, 0, {});
        TagDun* tag = Place(unit, 0, 5, 5);
        tag->State().stateFlags = kOneActionLeft;
        Place(Make(), 4, 5, 7);
        return tag;
    }

    struct Answer {
        int32_t words[kAvailabilityWords];
    };
    static Answer Query(TagDun* tag, int32_t row, void* openingParameter = nullptr) {
        Answer answer{};
        std::fill(std::begin(answer.words), std::end(answer.words), 99);  // every word is written
        QueryCommandAvailability(tag, row, answer.words, openingParameter);
        return answer;
    }
};

TEST_F(CommandAvailabilityTest, EachUnitMenuRowIsTheMenuContextOfTheSameNumber) {
    TagDun* tag = ArmedWithTarget();
    TagDun* carrier = Place(Make(), 0, 5, 4);
    TagListMng carrierList;
    ASSERT_TRUE(carrierList.Append(carrier));

    struct Case {
        int32_t row;
        bool withCarrier;
    };
    const Case cases[] = {{1, false}, {2, false}, {2, true}, {3, false}, {7, false}, {8, false}, {8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << (c.withCarrier ? " with a carrier" : ""));
        MapCommandStates expected{};
        BuildMapCommandStates(tag, c.row, expected, c.withCarrier ? carrier : nullptr);
        const Answer answer = Query(tag, c.row, c.withCarrier ? &carrierList : nullptr);
        for (int32_t item = 0; item < kAvailabilityItems; ++item) {
            EXPECT_EQ(answer.words[item], expected.states[item]) << "item " << item;
            EXPECT_EQ(answer.words[kAvailabilityItems + item], expected.secondary[item]) << "item " << item;
        }
        for (int32_t word = 2 * kAvailabilityItems; word < kAvailabilityWords; ++word) {
            EXPECT_EQ(answer.words[word], 0) << "word " << word;
        }
        // The shared record follows the query.
        EXPECT_TRUE(std::equal(std::begin(expected.states), std::end(expected.states),
                               std::begin(GetMapCommandStates().states)));
    }

    // The rows tell the contexts apart: attack before and after moving, not in the move-only or carrier menus;
    // a carrier at the destination leaves boarding alone in rows 2 and 8.
    EXPECT_EQ(Query(tag, 1).words[kCommandAttack], 1);
    EXPECT_EQ(Query(tag, 1).words[kCommandWait], 0);
    EXPECT_EQ(Query(tag, 2).words[kCommandAttack], 1);
    EXPECT_EQ(Query(tag, 2).words[kCommandWait], 1);
    EXPECT_EQ(Query(tag, 3).words[kCommandAttack], 0);
    EXPECT_EQ(Query(tag, 3).words[kCommandMove], 1);
    EXPECT_EQ(Query(tag, 8).words[kCommandAttack], 0);
    EXPECT_EQ(Query(tag, 8).words[kCommandWait], 1);
    for (int32_t row : {2, 8}) {
        const Answer boarding = Query(tag, row, &carrierList);
        EXPECT_EQ(std::count(boarding.words, boarding.words + kAvailabilityItems, 0), kAvailabilityItems - 1) << row;
        EXPECT_EQ(boarding.words[kCommandLoad], 1) << row;
    }
    // The carrier list means nothing to the rows before moving.
    EXPECT_EQ(Query(tag, 1, &carrierList).words[kCommandLoad], 0);
}

TEST_F(CommandAvailabilityTest, RowsThatAreNoUnitMenuHideEverythingAndLeaveTheSharedRecord) {
    TagDun* tag = ArmedWithTarget();
    QueryCommandAvailability(tag, 1, nullptr, nullptr);  // a query without a record still builds the states
    ASSERT_EQ(GetMapCommandStates().states[kCommandMove], 1);
    for (int32_t row : {0, 4, 5, 6, 9, -1}) {
        const Answer answer = Query(tag, row);
        EXPECT_TRUE(std::all_of(std::begin(answer.words), std::end(answer.words), [](int32_t w) { return w == 0; }))
            << row;
        EXPECT_EQ(GetMapCommandStates().states[kCommandMove], 1) << row;
    }
    // No squad, or an AI-controlled one: nothing offered in any unit row.
    tag->State().aiBits |= 1;
    for (TagDun* subject : {static_cast<TagDun*>(nullptr), tag}) {
        for (int32_t row : {1, 2, 3, 7, 8}) {
            const Answer answer = Query(subject, row);
            EXPECT_TRUE(std::all_of(answer.words, answer.words + 2 * kAvailabilityItems, [](int32_t w) { return w == 0; }))
                << row;
        }
    }
}

TEST_F(CommandAvailabilityTest, ItemValuesAreTheSecondaryStatesAndTheSystemCommandWordFollowsItsUse) {
    TagDun* tag = ArmedWithTarget();
    tag->Unit()->robot->definition->motionField = 1;
    testsupport::MakeMotionReady(5, true, tag->Unit()->robot->definition);

    // Special command 16 offered: its value 1 is what the crew's special command asks of the link's extra int.
    Answer answer = Query(tag, 7);
    EXPECT_EQ(answer.words[kCommandSpecial16], 1);
    EXPECT_EQ(answer.words[kAvailabilityItems + kCommandSpecial16], 1);
    EXPECT_EQ(answer.words[kAvailabilityItems + kCommandMove], 0);  // a command without a detail
    EXPECT_EQ(GetMapIconSpecialCommandKind(0), 5);
    EXPECT_EQ(answer.words[kSystemCommandUsedWord], 0);

    tag->State().stateFlags |= kAllLocked;
    answer = Query(tag, 7);
    EXPECT_EQ(answer.words[kCommandSpecial16], -1);
    EXPECT_EQ(answer.words[kAvailabilityItems + kCommandSpecial16], -1);

    // Once the system command was used, every later answer says so.
    ApplyCommand18(tag);
    for (int32_t row : {1, 7}) EXPECT_EQ(Query(tag, row).words[kSystemCommandUsedWord], 1) << row;
}

}  // namespace
