/*
 * Fills the record that a battle presentation is played from and answers questions about it. A
 * caller starts with ResetPlaybackInput, appends units, weapons, actors and targets to fixed
 * arrays through the Add functions, and writes one of the option columns. ResolvePlaybackInput
 * belongs after that, because it looks up attributes by the robot, weapon and background numbers
 * already stored and appends the weapons of a matching combination. The Reaction functions only
 * read a target's result and reduce its fields to small codes or yes/no answers.
 */
#include "battle/providers/playback_input.h"

#include <algorithm>

#include "battleanim/resources/battle_attribute_tables.h"

namespace {

// The next entry of a fixed list, or null when its `capacity` entries are used.
template <typename Entry, size_t Capacity, typename Count>
Entry* NextEntry(std::array<Entry, Capacity>& list, Count& count) {
    // A full list keeps its count and yields null, so additions cannot push a count past the
    // array's size. The entry handed out is not cleared here.
    if (count >= Capacity) return nullptr;
    return &list[count++];
}

// The scripted-presentation and default columns share everything but bytes 19 and 22; the filled bytes (action
// count, player side, quote option) are left as they are.
void SetMapBattleOptions(BattlePlaybackInput& input, int16_t value, bool keepStates) {
    auto& o = input.options;
    for (size_t i = 0; i <= 9; ++i) o[i] = 1;
    o[kOptPresentationValue8] = 0;
    o[13] = 1;
    o[kOptTitle] = 0;
    o[kOptPresentationValue19] = 0;
    // Made unsigned first so the split works on the bit pattern: 258 (0x0102) stores 2 and then 1,
    // and -1 stores 255 twice.
    const auto bits = static_cast<uint16_t>(value);
    o[kOptPresentationValue20] = static_cast<uint8_t>(bits & 0xFF);
    o[kOptPresentationValue20 + 1] = static_cast<uint8_t>(bits >> 8);
    o[kOptTitleKind] = 0;
    o[kOptKeepStates] = keepStates ? 1 : 0;
    o[kOptNoInput] = 0;
}

// Negative numbers mark unused places, so a negative number matches nothing even when the list
// holds the same value.
bool ContainsNumber(std::span<const int16_t> numbers, int16_t number) {
    return number >= 0 && std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

int CountNumbers(std::span<const int16_t> numbers) {
    return static_cast<int>(std::count_if(numbers.begin(), numbers.end(), [](int16_t n) { return n >= 0; }));
}

// weapons[0] must be the row's key, and the others must be among the required numbers, in whatever
// order. With 5 and 9 required and the other places unused, the unit must have exactly 3 weapons.
bool CombinationFits(const WeaponCombinationRow& row, const BattleUnitEntry& unit) {
    if (unit.weaponCount == 0 || row.key != unit.weapons[0].number) return false;
    if (unit.weaponCount != CountNumbers(row.required) + 1) return false;
    for (int i = 1; i < unit.weaponCount; ++i) {
        if (!ContainsNumber(row.required, unit.weapons[static_cast<size_t>(i)].number)) return false;
    }
    return true;
}

}  // namespace

void ResetPlaybackInput(BattlePlaybackInput& input, int language) {
    input = BattlePlaybackInput{};
    // Unused entries get their index too, so one handed out later by AddUnitEntry already carries
    // its place in the array.
    for (size_t i = 0; i < input.units.size(); ++i) input.units[i].unitIndex = static_cast<uint8_t>(i);
    input.sides[0].sideIndex = 0;
    input.sides[1].sideIndex = 1;
    input.language = static_cast<uint32_t>(language);
}

BattleUnitEntry* AddUnitEntry(BattlePlaybackInput& input) { return NextEntry(input.units, input.unitCount); }
BattleWeaponEntry* AddWeaponEntry(BattleUnitEntry& unit) { return NextEntry(unit.weapons, unit.weaponCount); }
BattleWeaponEntry* AddSecondListEntry(BattleUnitEntry& unit) {
    return NextEntry(unit.secondList, unit.secondListCount);
}
BattleActorEntry* AddActorEntry(PlaybackAction& action) { return NextEntry(action.actors, action.actorCount); }
BattleExtraUnit* AddExtraUnit(PlaybackAction& action) { return NextEntry(action.extraUnits, action.extraUnitCount); }
BattleTargetResult* AddTargetResult(PlaybackAction& action) { return NextEntry(action.targets, action.targetCount); }
BattleUnitEntry** AddSecondaryTarget(SecondaryTargetList& list) { return NextEntry(list.units, list.count); }

void PushResultValue(BattleTargetResult& result, int32_t value) {
    if (int32_t* slot = NextEntry(result.values, result.valueCount)) *slot = value;
}

void SetExtraUnitCount(PlaybackAction& action, int count) {
    // Clamped before narrowing: a count of 300 cast directly to a byte would become 44. The
    // entries themselves are not touched.
    action.extraUnitCount = static_cast<uint8_t>(std::clamp(count, 0, kActionExtraUnits));
}
int GetTargetCount(const PlaybackAction& action) { return action.targetCount; }
int GetExtraUnitCount(const PlaybackAction& action) { return action.extraUnitCount; }
BattleTargetResult* GetTargetResult(PlaybackAction& action, int n) {
    // The limit is the array's capacity, not targetCount, so an entry that has not been added yet
    // can be reached as well.
    return n >= 0 && n < kActionTargets ? &action.targets[static_cast<size_t>(n)] : nullptr;
}
BattleExtraUnit* GetExtraUnit(PlaybackAction& action, int n) {
    return n >= 0 && n < kActionExtraUnits ? &action.extraUnits[static_cast<size_t>(n)] : nullptr;
}
bool GetMarkAll(const BattleActorEntry& actor) { return actor.markAll != 0; }
bool GetMultiTarget(const BattleActorEntry& actor) { return actor.multiTarget != 0; }
bool GetBarrierShown(const BattleTargetResult& result) { return result.barrierShown != 0; }

void SetPresentationOptions(BattlePlaybackInput& input, int16_t value, uint8_t titleKind, bool keepStates) {
    SetMapBattleOptions(input, value, keepStates);
    // These two come after the shared column, which writes 0 to both.
    input.options[kOptPresentationValue19] = 1;
    input.options[kOptTitleKind] = titleKind;
}

void SetDefaultOptions(BattlePlaybackInput& input, int16_t value, bool keepStates) {
    SetMapBattleOptions(input, value, keepStates);
}

// Does not go through SetMapBattleOptions, so a byte added to the shared column has to be
// considered here separately.
void SetDemoOptions(BattlePlaybackInput& input) {
    auto& o = input.options;
    o[0] = 0;
    o[1] = 0;
    for (size_t i = 2; i <= 7; ++i) o[i] = 1;
    o[kOptPresentationValue8] = 2;
    o[9] = 0;
    o[13] = 0;
    o[kOptTitle] = 1;
    o[kOptPresentationValue19] = 0;
    o[kOptPresentationValue20] = 0;
    o[kOptPresentationValue20 + 1] = 0;
    o[kOptTitleKind] = 0;
    o[kOptKeepStates] = 1;
    o[kOptNoInput] = 0;
}

bool FacesWithoutFinalSecond(const BattlePlaybackInput& input) {
    return input.options[kOptFacesShown] != 0 && input.actions[1].finalFlag == 0;
}

int ReactionClass(const BattleTargetResult& r) {
    if (r.resultKind == kResultDamaged) return 0;
    // A shown barrier counts only while markB is 0: no damage with both barrierShown and markB set
    // gives 0, unless secondDefence is set too.
    if (r.resultKind == kResultNoDamage) return r.secondDefence != 0 || (r.markB == 0 && r.barrierShown != 0) ? 1 : 0;
    return 2;
}

int ReactionState(const BattleTargetResult& r) {
    if (r.resultKind == kResultNoDamage) {
        // Second defence is tested before the barrier, so a result with both gives 3, not 4.
        if (r.secondDefence != 0) return 3;
        return r.markB == 0 && r.barrierShown != 0 ? 4 : 1;
    }
    return r.resultKind == kResultEvaded ? 2 : 1;
}

bool ReactionTestA(const BattleTargetResult& r) {
    return r.barrierShown == 0 || (r.resultKind == kResultNoDamage && r.markB != 0);
}
bool ReactionTestB(const BattleTargetResult& r) { return ReactionTestA(r) || r.resultKind == kResultDamaged; }
// ReactionTestC and ReactionTestD differ only for result kind 0 with hpState 0, where C is true
// and D false. With hpState set, both follow markC.
bool ReactionTestC(const BattleTargetResult& r) { return r.resultKind != 0 || r.hpState == 0 || r.markC != 0; }
bool ReactionTestD(const BattleTargetResult& r) { return r.resultKind != 0 || (r.hpState != 0 && r.markC != 0); }

void FillUnitWeaponSkins(BattlePlaybackInput& input, int n) {
    if (n < 0 || n >= kPlaybackUnits) return;
    BattleUnitEntry& unit = input.units[static_cast<size_t>(n)];
    for (const WeaponCombinationRow& row : WeaponCombinationTable()) {
        if (!CombinationFits(row, unit)) continue;
        for (int16_t number : row.firstList) {
            if (number < 0) continue;
            if (BattleWeaponEntry* e = AddWeaponEntry(unit)) e->number = number;
        }
        for (int16_t number : row.secondList) {
            if (number < 0) continue;
            if (BattleWeaponEntry* e = AddSecondListEntry(unit)) e->number = number;
        }
        // Only the first fitting row applies. Going on would test later rows against a weaponCount
        // already raised by the numbers just appended.
        return;
    }
}

void ResolvePlaybackInput(BattlePlaybackInput& input) {
    for (BattleSideRecord& side : input.sides) side.background = BackgroundAttributes(side.backgroundNumber);
    const int units = std::min<int>(static_cast<int>(input.unitCount), kPlaybackUnits);
    for (int n = 0; n < units; ++n) {
        BattleUnitEntry& unit = input.units[static_cast<size_t>(n)];
        unit.attributes = RobotAttributes(unit.robotNumber);
        // Has to run before the two loops below, so that the weapons it appends get their
        // attributes as well.
        FillUnitWeaponSkins(input, n);
        for (int i = 0; i < unit.weaponCount && i < kUnitWeapons; ++i) {
            BattleWeaponEntry& weapon = unit.weapons[static_cast<size_t>(i)];
            weapon.attributes = WeaponAttributes(weapon.number);
        }
        for (int i = 0; i < unit.secondListCount && i < kUnitSecondList; ++i) {
            BattleWeaponEntry& weapon = unit.secondList[static_cast<size_t>(i)];
            weapon.attributes = WeaponAttributes(weapon.number);
        }
    }
}
