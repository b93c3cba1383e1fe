/*
 * Checks the battle input that playback reads: its reset state, the appenders that hand out its
 * entries, the values derived from a target result, the option columns and the weapon lists
 * completed from combinations. The fixture installs the demo descriptors and resets one input
 * before each test, and tests that run several cases on it reset it again where leftovers would
 * matter. Entries are filled through the pointer an appender returns, so the order is reset,
 * append, then derive. The last test works on the input that BuildBattleScene hands out instead.
 */
#include "battle/providers/playback_input.h"

#include <gtest/gtest.h>

#include "support/battle_descriptors_fixture.h"

#include <span>
#include <vector>

#include "battleanim/playback/battle_animation.h"

namespace {

class PlaybackInputTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test works without the
        // descriptors.
        ASSERT_TRUE(testsupport::UseDemoBattleDescriptors());
        ResetPlaybackInput(input_, 1);
    }

    // A unit carrying the given weapon numbers, added the way the battle calculation adds them.
    BattleUnitEntry& UnitWithWeapons(std::initializer_list<int16_t> numbers) {
        // Both appenders return null once their list is full, and the result is used unchecked
        // here. Call this with a unit entry free and with at most 12 numbers.
        BattleUnitEntry* unit = AddUnitEntry(input_);
        for (int16_t n : numbers) AddWeaponEntry(*unit)->number = n;
        return *unit;
    }

    // Copies only the first count numbers, so unused entries, which hold -1, stay out of the
    // comparison. The count must not exceed the length of the span.
    static std::vector<int> Numbers(std::span<const BattleWeaponEntry> entries, int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(entries[static_cast<size_t>(i)].number);
        return out;
    }

    BattlePlaybackInput input_;
};

TEST_F(PlaybackInputTest, ResetGivesFullUnitsWithoutRobotsOrWeapons) {
    // Dirties a value at several depths of the input, so that the checks below show the reset
    // clearing nested entries and not just the counts.
    input_.units[3].hp = 12;
    input_.units[3].weapons[5].number = 7;
    input_.unitCount = 4;
    input_.actions[2].targetCount = 2;
    input_.options[kOptActionCount] = 3;
    ResetPlaybackInput(input_, 2);

    EXPECT_EQ(input_.unitCount, 0u);
    // SetUp reset with 1, so reading 2 shows that the second reset stored its own argument.
    EXPECT_EQ(input_.language, 2u);
    EXPECT_EQ(input_.options[kOptActionCount], 0);
    EXPECT_EQ(input_.actions[2].targetCount, 0);
    for (int i = 0; i < kPlaybackUnits; ++i) {
        const BattleUnitEntry& u = input_.units[static_cast<size_t>(i)];
        EXPECT_EQ(u.unitIndex, i);
        EXPECT_EQ(u.hp, 5000);
        EXPECT_EQ(u.maxHp, 5000);
        EXPECT_EQ(u.en, 200);
        EXPECT_EQ(u.maxEn, 200);
        EXPECT_EQ(u.robotNumber, -1);
        EXPECT_EQ(u.weaponCount, 0);
        EXPECT_EQ(u.secondListCount, 0);
        EXPECT_EQ(u.weapons[5].number, -1);
        EXPECT_EQ(u.weapons[5].flagValue, 256);
        EXPECT_EQ(u.secondList[3].number, -1);
    }
    EXPECT_EQ(input_.sides[0].sideIndex, 0);
    EXPECT_EQ(input_.sides[1].sideIndex, 1);
    EXPECT_EQ(input_.sides[1].backgroundNumber, 0);
}

TEST_F(PlaybackInputTest, EveryAppenderRefusesAnEntryBeyondItsList) {
    PlaybackAction& action = input_.actions[0];
    BattleUnitEntry& unit = input_.units[0];
    // The lists keep their counts in different structures and their appenders return different
    // pointer types. The two callables reduce both to a bool and an int, so one loop can test
    // every list.
    struct Case {
        const char* name;
        std::function<bool()> add;  // true when an entry was handed out
        std::function<int()> count;
        int capacity;
    };
    const std::vector<Case> cases = {
        {"unit", [&] { return AddUnitEntry(input_) != nullptr; }, [&] { return int(input_.unitCount); }, 10},
        {"weapon", [&] { return AddWeaponEntry(unit) != nullptr; }, [&] { return int(unit.weaponCount); }, 12},
        {"second list", [&] { return AddSecondListEntry(unit) != nullptr; }, [&] { return int(unit.secondListCount); }, 4},
        {"actor", [&] { return AddActorEntry(action) != nullptr; }, [&] { return int(action.actorCount); }, 2},
        {"extra unit", [&] { return AddExtraUnit(action) != nullptr; }, [&] { return GetExtraUnitCount(action); }, 2},
        {"target", [&] { return AddTargetResult(action) != nullptr; }, [&] { return GetTargetCount(action); }, 2},
        {"secondary", [&] { return AddSecondaryTarget(action.secondary) != nullptr; },
         [&] { return int(action.secondary.count); }, 2},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.capacity; ++i) EXPECT_TRUE(c.add()) << c.name << " " << i;
        // The count is read after the refused call, so it also shows that a refusal does not raise
        // it.
        EXPECT_FALSE(c.add()) << c.name;
        EXPECT_EQ(c.count(), c.capacity) << c.name;
    }
    // Entries are handed out in order.
    EXPECT_EQ(&input_.units[9], &input_.units[0] + 9);
    BattleTargetResult& result = action.targets[0];
    // Four values go into three slots. The fourth, 10, is dropped and does not push out 7 or
    // overwrite 9.
    for (int32_t v : {7, 8, 9, 10}) PushResultValue(result, v);
    EXPECT_EQ(result.valueCount, 3);
    EXPECT_EQ(result.values, (std::array<int32_t, 3>{7, 8, 9}));
}

TEST_F(PlaybackInputTest, ReactionValuesFollowTheResult) {
    struct Case {
        int32_t kind;
        uint8_t secondDefence, markB, barrierShown, markC;
        int32_t hpState;
        int reactionClass, state;
        bool a, b, c, d;
    };
    // For kind 1 the marks pick the outcome: secondDefence gives class 1 and state 3, and
    // barrierShown without markB gives class 1 and state 4. With markB set as well, the result is
    // class 0 and state 1, the same pair as the damaged rows.
    const Case cases[] = {
        // damaged
        {0, 0, 0, 0, 0, 2, 0, 1, true, true, false, false},
        {0, 0, 0, 1, 0, 0, 0, 1, false, true, true, false},
        {0, 0, 0, 0, 1, 2, 0, 1, true, true, true, true},
        // no damage: second defence, barrier shown without mark B, barrier shown with mark B
        {1, 1, 0, 0, 0, 3, 1, 3, true, true, true, true},
        {1, 0, 0, 1, 0, 3, 1, 4, false, false, true, true},
        {1, 0, 1, 1, 0, 3, 0, 1, true, true, true, true},
        // evaded
        {2, 0, 0, 1, 0, 1, 2, 2, false, false, true, true},
    };
    for (const Case& c : cases) {
        // The reaction functions take only the result, so it is built on its own, with no action
        // or input behind it.
        BattleTargetResult r;
        r.resultKind = c.kind;
        r.secondDefence = c.secondDefence;
        r.markB = c.markB;
        r.barrierShown = c.barrierShown;
        r.markC = c.markC;
        r.hpState = c.hpState;
        const auto where = testing::Message() << "kind " << c.kind << " second " << int(c.secondDefence) << " markB "
                                               << int(c.markB) << " barrier " << int(c.barrierShown);
        EXPECT_EQ(ReactionClass(r), c.reactionClass) << where;
        EXPECT_EQ(ReactionState(r), c.state) << where;
        EXPECT_EQ(ReactionTestA(r), c.a) << where;
        EXPECT_EQ(ReactionTestB(r), c.b) << where;
        EXPECT_EQ(ReactionTestC(r), c.c) << where;
        EXPECT_EQ(ReactionTestD(r), c.d) << where;
    }
}

TEST_F(PlaybackInputTest, TheThreeOptionColumns) {
    using Options = std::array<uint8_t, kPlaybackOptionBytes>;
    // The filled bytes (action count 3, player side 1, quote option 1) stay as the calculation left them.
    auto fresh = [this] {
        // The reset has to come first because it clears the options, including the three bytes set
        // below. It also keeps bytes written by one column from showing up in the check of the
        // next.
        ResetPlaybackInput(input_, 0);
        input_.options[kOptActionCount] = 3;
        input_.options[kOptPlayerSide] = 1;
        input_.options[kOptQuote] = 1;
        // A plain return of input_ would make the lambda return a copy, and the column would then
        // be written into that copy. The reference wrapper converts back to the fixture's own
        // input.
        return std::ref(input_);
    };
    // The 16-bit argument is stored low byte first: 0x0102 puts 0x02 in byte 20 and 0x01 in byte
    // 21.
    SetDefaultOptions(fresh(), 0x0102, true);
    EXPECT_EQ(input_.options, (Options{1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 3, 1, 0, 0, 0x02, 0x01, 0, 1, 0, 1}));
    // As 16 bits, -2 is 0xFFFE, which gives 0xFE and 0xFF in bytes 20 and 21. The 7 lands in byte
    // 22.
    SetPresentationOptions(fresh(), -2, 7, false);
    EXPECT_EQ(input_.options, (Options{1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 3, 1, 0, 1, 0xFE, 0xFF, 7, 0, 0, 1}));
    SetDemoOptions(fresh());
    EXPECT_EQ(input_.options, (Options{0, 0, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 3, 1, 1, 0, 0, 0, 0, 1, 0, 1}));

    EXPECT_FALSE(FacesWithoutFinalSecond(input_));  // the demo column hides the faces
    // Applied over the demo column without a reset, so the default column must itself restore what
    // hid the faces.
    SetDefaultOptions(input_, 0, false);
    EXPECT_TRUE(FacesWithoutFinalSecond(input_));
    // One flagged action, here the second, is enough to change the answer while the options stay
    // as they were.
    input_.actions[1].finalFlag = 1;
    EXPECT_FALSE(FacesWithoutFinalSecond(input_));
}

TEST_F(PlaybackInputTest, WeaponSkinsComeFromTheFirstFittingCombination) {
    // The weapons member only refers to its numbers. They live as long as the cases array because
    // the rows are brace-initialised in place; rows copied into a longer-lived container would
    // refer to dead storage.
    struct Case {
        std::initializer_list<int16_t> weapons;
        std::vector<int> weaponList, secondList;
    };
    // The unit's own weapons stay in front and the matching row's numbers are appended. Thus 10,
    // 11 gains 12 and puts 13 in the second list, while 10, 14, 11 matches the row with two
    // required numbers and gains 15 and 16, with 17 in the second list.
    const Case cases[] = {
        {{10, 11}, {10, 11, 12}, {13}},
        {{10, 14, 11}, {10, 14, 11, 15, 16}, {17}},  // the required numbers in any order
        {{10, 11, 11}, {10, 11, 11, 15, 16}, {17}},  // counts decide the row; 11 is one of the second row's
        {{10, 12}, {10, 12}, {}},                    // 12 is not required by any row of key 10
        {{11, 10}, {11, 10}, {}},                    // the key is the first weapon
        {{10}, {10}, {}},
        {{}, {}, {}},
        // Seven second-list numbers on a list of four: the last three are dropped.
        {{20}, {20}, {21, 22, 23, 24}},
    };
    for (const Case& c : cases) {
        ResetPlaybackInput(input_, 0);
        BattleUnitEntry& unit = UnitWithWeapons(c.weapons);
        // Index 0 is the unit just added, because the reset above emptied the list.
        FillUnitWeaponSkins(input_, 0);
        EXPECT_EQ(Numbers(unit.weapons, unit.weaponCount), c.weaponList) << c.weapons.size();
        EXPECT_EQ(Numbers(unit.secondList, unit.secondListCount), c.secondList) << c.weapons.size();
        // Reads the last slot even when it lies past the count: it still holds the -1 from the
        // reset unless all four were filled.
        EXPECT_EQ(unit.secondList[3].number, c.secondList.size() == 4 ? 24 : -1);
    }
    // A full weapon list takes no more.
    ResetPlaybackInput(input_, 0);
    BattleUnitEntry& full = UnitWithWeapons({10, 11});
    for (int i = 2; i < kUnitWeapons; ++i) AddWeaponEntry(full)->number = 11;
    FillUnitWeaponSkins(input_, 0);  // 12 weapons: no row requires eleven numbers
    EXPECT_EQ(full.weaponCount, kUnitWeapons);
    EXPECT_EQ(full.secondListCount, 0);
}

TEST_F(PlaybackInputTest, BuildBattleSceneResetsTheCurrentInput) {
    BattlePlaybackInput* first = BuildBattleScene();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CurrentPlaybackInput(), first);
    AddUnitEntry(*first)->hp = 10;
    first->options[kOptActionCount] = 2;
    // The same object is handed out again, so pointers kept from the first call now see the reset
    // values.
    BattlePlaybackInput* second = BuildBattleScene();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->unitCount, 0u);
    EXPECT_EQ(second->units[0].hp, 5000);
    EXPECT_EQ(second->options[kOptActionCount], 0);
}

}  // namespace
