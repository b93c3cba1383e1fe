// The unit effect over the map plates (map/plates/map_plates.h).
#include "script/unit_effects.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "map/plates/map_plates.h"
#include "map/plates/tag_animations.h"
#include "rules/robots/robot_values.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/spirits/unit_commands.h"
#include "script/unit_parameters.h"

namespace {

// Plays one animation at a time on the map plates over a squad, either for a list of spirits or
// for a repair. A single static UnitEffect holds the running animation, and its allocated block is
// the sign that an effect exists. The two starters build it with CreateUnitEffect, fill its
// entries and hand it to StartCurrentEffect; script continuations then poll it until the plates
// finish and it is released. The spirit path shows predicted gauges, whereas the repair path also
// applies its HP change at the end.
constexpr std::array<SpiritAnimationRow, kSpiritAnimationRows> MakeSpiritAnimationTable() {
    std::array<SpiritAnimationRow, kSpiritAnimationRows> rows{};
    rows[0] = {-1, 0, 0, 0};
    for (int32_t row = 1; row < kSpiritAnimationRows; ++row) rows[row] = {0, row, 1, 0};
    // Rows 1 to 21 get ids 44 to 64. Together with the assignments below, rows 1 to 35 use ids 44
    // to 78 once each, though not in order.
    for (int32_t row = 1; row <= 21; ++row) rows[row].animationId = 43 + row;
    rows[22].animationId = 66;
    rows[23].animationId = 68;
    for (int32_t row = 24; row <= 32; ++row) rows[row].animationId = 69 + (row - 24);
    rows[33].animationId = 65;
    rows[34].animationId = 67;
    rows[35].animationId = 78;
    return rows;
}
// Evaluated at compile time, so a row index beyond kSpiritAnimationRows in the builder fails the
// build.
constexpr std::array<SpiritAnimationRow, kSpiritAnimationRows> kSpiritAnimations = MakeSpiritAnimationTable();

constexpr int32_t kEffectEntryKind = 0;
constexpr int32_t kEffectEntryMode = 1;

struct UnitEffect {
    TagMapAnimationArray animation;  // one squad's animation while an effect exists
    // This and the two fields below are filled for a repair only; the unit is not owned and must
    // stay valid until PollRepairEffect has used it.
    vela::mt::Coordinator* unit = nullptr;
    int32_t op = 0;
    int32_t value = 0;
};

UnitEffect& CurrentEffect() {
    static UnitEffect effect;
    return effect;
}

// A new current effect over the squad with `count` entries; null when it cannot be made.
TagMapAnimation* CreateUnitEffect(rask::mt::TagDun* squad, int32_t count) {
    // Ends an effect that is still running; a repair cut short this way does not get its HP
    // change.
    ReleaseUnitEffect();
    UnitEffect& effect = CurrentEffect();
    if (!effect.animation.Allocate(1)) return nullptr;
    TagMapAnimation& animation = effect.animation[0];
    animation.squad = squad;
    if (!animation.AllocRecords(count)) {
        // Without this the block would remain and the polls would take the failed effect for a
        // running one.
        effect.animation.Release();
        return nullptr;
    }
    return &animation;
}

// Starts the current effect's plates; releases it and answers false when they cannot start.
bool StartCurrentEffect() {
    UnitEffect& effect = CurrentEffect();
    if (StartMapPlates(effect.animation.data(), 1) == -1) {
        effect.animation.Release();
        return false;
    }
    return true;
}

void BeginEntry(OneTagAnimation& entry, int32_t animationId, const char* caption) {
    entry.kind = kEffectEntryKind;
    entry.effectMode = kEffectEntryMode;
    entry.effectId = animationId;
    entry.name = caption;
}

// The "before" values are read from the unit now, so this must run before any change is applied to
// it.
void FillGauges(OneTagAnimation& entry, vela::mt::Coordinator* unit, int32_t hpAfter, int32_t enAfter) {
    entry.gauge = 1;
    entry.hpBefore = GetHp(unit);
    entry.hpAfter = hpAfter;
    entry.hpMax = GetMaxHp(unit);
    entry.enBefore = GetEn(unit);
    entry.enAfter = enAfter;
    entry.enMax = GetMaxEn(unit);
}

uint8_t PollUnitEffectWait(TQLuaMng*) { return PollUnitEffect() ? kContinuationWaiting : 0; }
uint8_t PollRepairEffectWait(TQLuaMng*) { return PollRepairEffect() ? kContinuationWaiting : 0; }

}  // namespace

const ScriptContinuation kUnitEffectWait{PollUnitEffectWait};
// A repair has to wait on this one, because kUnitEffectWait would release the finished effect
// without changing the HP.
const ScriptContinuation kRepairEffectWait{PollRepairEffectWait};

const SpiritAnimationRow& GetSpiritAnimationRow(int32_t spirit) {
    // An out-of-range spirit falls back to row 0, so callers need no check of their own.
    if (spirit < 0 || spirit >= kSpiritAnimationRows) return kSpiritAnimations[0];
    return kSpiritAnimations[static_cast<size_t>(spirit)];
}

int32_t RepairAnimationId(int32_t op) { return op == kParamOpFill ? kRepairFillAnimation : kRepairAnimation; }

bool ShowUnitCommands(vela::mt::Coordinator* unit, std::span<const int32_t> spirits) {
    int32_t slot = -1;
    rask::mt::TagDun* squad = vela::mt::Coordinator::FindTagSlot(unit, slot);
    if (squad == nullptr) return false;
    TagMapAnimation* animation = CreateUnitEffect(squad, static_cast<int32_t>(spirits.size()));
    if (animation == nullptr) return false;
    vela::mt::Coordinator* mainUnit = squad->Unit();
    for (size_t i = 0; i < spirits.size(); ++i) {
        const SpiritAnimationRow& row = GetSpiritAnimationRow(spirits[i]);
        OneTagAnimation& entry = animation->records[static_cast<int32_t>(i)];
        BeginEntry(entry, row.animationId, GetSpiritName(row.nameIndex));
        entry.executed = 1;
        entry.targetSquad = squad;
        // A row with target 1 plays on the squad's main unit; otherwise, or if there is no main
        // unit, it plays on the unit passed in.
        entry.targetUnit = row.target == 1 && mainUnit != nullptr ? mainUnit : unit;
        if (row.gauge != 1 || mainUnit == nullptr) continue;
        // A fresh record per spirit, so no prediction carries over into the next entry.
        UnitCommandRecord predicted;
        ExecuteUnitCommandOnTarget(squad, unit, unit->pilot, spirits[i], predicted, squad, unit, true);
        const int32_t hp = GetHp(mainUnit);
        const int32_t en = GetEn(mainUnit);
        // A prediction of -1 means no change, and other values are gains capped at the maximum:
        // 3000 HP of 5000 with a gain of 2500 shows 5000.
        FillGauges(entry, mainUnit, predicted.hp == -1 ? hp : std::min(GetMaxHp(mainUnit), hp + predicted.hp),
                   predicted.en == -1 ? en : std::min(GetMaxEn(mainUnit), en + predicted.en));
    }
    return StartCurrentEffect();
}

bool PollUnitEffect() {
    if (!CurrentEffect().animation.HasBlock()) return false;
    // A result of 1 means the plates are done. False therefore covers both an effect that has just
    // ended and none at all.
    if (UpdateMapPlates() != 1) return true;
    ReleaseUnitEffect();
    return false;
}

bool StartRepairEffect(vela::mt::Coordinator* unit, int32_t op, int32_t value, const char* caption) {
    int32_t slot = -1;
    rask::mt::TagDun* squad = vela::mt::Coordinator::FindTagSlot(unit, slot);
    if (squad == nullptr) return false;
    TagMapAnimation* animation = CreateUnitEffect(squad, 1);
    if (animation == nullptr) return false;
    UnitEffect& effect = CurrentEffect();
    // Set after CreateUnitEffect, which clears these fields through ReleaseUnitEffect.
    effect.unit = unit;
    effect.op = op;
    effect.value = value;
    OneTagAnimation& entry = animation->records[0];
    BeginEntry(entry, RepairAnimationId(op), caption);
    entry.executed = 1;
    entry.targetSquad = squad;
    entry.targetUnit = unit;
    const int32_t hp = GetHp(unit);
    // Used for the gauge alone; the real change is made from op and value when the plates end. If
    // it is not ok, the gauge stays at the current HP.
    const ParameterDelta change = ComputeParameterDelta(op, value, hp, GetMaxHp(unit));
    FillGauges(entry, unit, change.ok ? hp + change.delta : hp, GetEn(unit));
    return StartCurrentEffect();
}

bool PollRepairEffect() {
    UnitEffect& effect = CurrentEffect();
    if (!effect.animation.HasBlock()) return false;
    if (UpdateMapPlates() != 1) return true;
    // Copied out first, because ReleaseUnitEffect resets these fields before the change is
    // applied.
    vela::mt::Coordinator* unit = effect.unit;
    const int32_t op = effect.op;
    const int32_t value = effect.value;
    ReleaseUnitEffect();
    ChangeUnitParameter(unit, kParamHp, op, value);
    return false;
}

void ReleaseUnitEffect() {
    UnitEffect& effect = CurrentEffect();
    // The plates were started on this animation's data, so they are released before its memory.
    // With no block they are left alone, which lets CreateUnitEffect call this every time.
    if (effect.animation.HasBlock()) ReleaseMapPlates();
    effect.animation.Release();
    effect.unit = nullptr;
    effect.op = 0;
    effect.value = 0;
}

// The pointer is good only until the effect is released, so fetch it again rather than keeping it.
const TagMapAnimation* GetCurrentUnitEffect() {
    const UnitEffect& effect = CurrentEffect();
    return effect.animation.HasBlock() ? effect.animation.data() : nullptr;
}
