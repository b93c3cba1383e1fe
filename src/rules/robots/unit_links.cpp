// Linked units: collecting them by kind and carrying a unit's state over to them.
#include "rules/robots/unit_links.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/game_manager.h"
#include "data/squads/tag_dun.h"
#include "data/units/container_of_coordinator.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/squad_queries.h"
#include "rules/weapons/weapon_values.h"

namespace {

using vela::mt::Coordinator;

// Each link of the chain from the game manager through the director to the container may be
// missing, and Exists() is asked before Instance() is used. A null result means that no relation
// lists can be searched, so CollectLinkedUnits then returns at most the unit itself.
vela::mt::ContainerOfCoordinator* LinkContainer() {
    if (!GameManager::Exists()) return nullptr;
    vela::mt::DirectorOfCoordinator* director = GameManager::Instance().GetDirector();
    return director != nullptr ? director->GetContainer() : nullptr;
}

// Lets the copies below treat a null unit, a unit without a robot and a robot without data as the
// same case: a null record.
RobotData* LinkRobotData(const Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr ? unit->robot->data : nullptr;
}

// The slot is not range-checked, so it must be a valid index of the weapon table; the loops below
// run it from 0 to kWeaponSlotCount - 1. Null comes back when the unit or its table is missing.
const WeaponRecord* LinkWeapon(const Coordinator* unit, int32_t slot) {
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    return table != nullptr ? table->weapons[slot] : nullptr;
}

uint16_t* LinkGauge(const Coordinator* unit, int32_t slot) {
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    return table != nullptr ? table->gauges[slot] : nullptr;
}

bool IsAmmoWeapon(const Coordinator* unit, const WeaponRecord* weapon) {
    // Presence is tested first, so WeaponUsesAmmo is asked only about a weapon that
    // IsWeaponPresent has accepted.
    return IsWeaponPresent(const_cast<Coordinator*>(unit), weapon) && WeaponUsesAmmo(weapon);
}

// The target's gauge takes the value, refilled to full when that holds more shots than the target's maximum.
void StoreGauge(Coordinator* target, const WeaponRecord* weapon, uint16_t& gauge, uint16_t value) {
    // Stored before the test because GetRemainingShots works out the shots from the gauge it is
    // handed, which must already hold the new value.
    gauge = value;
    if (GetRemainingShots(target, weapon, gauge) > GetWeaponAmmo(target, weapon, false)) {
        RefillWeaponGauge(target, weapon, gauge);
    }
}

// The ratio copy of one value (the caller has handled equal maxima and a full source).
int32_t RatioOf(int32_t value, int32_t maximum, int32_t targetMaximum) {
    // Guards the division. An empty maximum gives 0, which the HP branch of CopyHpEnRatio then
    // raises to 1.
    if (maximum <= 0) return 0;
    return CopyByRatio(static_cast<float>(value) / static_cast<float>(maximum), targetMaximum);
}

// The fill as a fraction, 1.0 when full. A maximum of 0 or less counts as empty instead of
// dividing by zero.
float FillOf(int32_t value, int32_t maximum) {
    return maximum > 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 0.0f;
}

// Reads the squad's position without a null test, so callers check the tag first. A single move
// flag on the cell for this unit's way of moving is enough.
bool CouldStandOnCell(const rask::mt::TagDun* tag, const Coordinator* unit) {
    return GetCellMoveFlags(UnitMoveCapability(unit), tag->State().x, tag->State().y) != 0;
}

bool AnyFormStands(rask::mt::TagDun* tag, Coordinator* unit, uint32_t mask) {
    if (tag == nullptr || unit == nullptr) return false;
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    const int32_t count = vela::mt::CollectLinkedUnits(unit, entries, mask, 0);
    // One standing form settles the answer. Only the first count entries were filled, so the rest
    // of the array must not be read.
    for (int32_t i = 0; i < count; ++i) {
        if (CouldStandOnCell(tag, entries[static_cast<size_t>(i)].unit)) return true;
    }
    return false;
}

}  // namespace

int32_t CopyByRatio(float ratio, int32_t targetMaximum) {
    const float scaled = static_cast<float>(targetMaximum) * ratio;
    auto result = static_cast<int32_t>(scaled);
    const bool lowHalf = (std::bit_cast<uint32_t>(ratio) & 0xFFFFu) != 0;
    if (lowHalf && static_cast<int32_t>(10.0f * static_cast<float>(targetMaximum) * ratio) % 10 > 4) ++result;
    // Rounding up, or a ratio above 1, could pass the target's maximum, so the result is capped
    // there.
    return std::min(result, targetMaximum);
}

namespace vela::mt {

int32_t AppendLinkedRelations(std::span<const LinkedUnitRelation> relations, uint32_t mask,
                              std::span<LinkedUnitEntry, kLinkedUnitCapacity> out, int32_t count) {
    for (const LinkedUnitRelation& relation : relations) {
        if (count >= kLinkedUnitCapacity) break;
        int32_t kind = relation.kind;
        // The kind is rewritten before the mask test, so the mask has to name the new kind: a raw
        // 15 is admitted by bit 12, which kLinkMaskSeparate (4096 + 4) contains. A raw -1 becomes
        // 4 and is kept when bit 4 is set.
        if (kind == 15) kind = 12;
        else if (kind == 16) kind = 13;
        else if (kind == -1) kind = 4;
        // The range test stands before the shift, which would be undefined for a negative or too
        // large kind. Skipped relations use up no room in the output.
        if (kind <= 0 || kind > 15 || (mask >> kind & 1) == 0 || relation.unit == nullptr) continue;
        out[static_cast<size_t>(count++)] = {relation.unit, relation.unit->robot, kind};
    }
    return count;
}

// Entries come in a fixed order: the unit itself if bit 0 is set, then relations from the main
// list, then those from the second list when secondList is nonzero. Duplicates are not filtered,
// so a unit reported from both lists takes two entries.
int32_t CollectLinkedUnits(Coordinator* unit, std::span<LinkedUnitEntry, kLinkedUnitCapacity> out, uint32_t mask,
                           int32_t secondList) {
    if (unit == nullptr) return 0;
    int32_t count = 0;
    if ((mask & 1) != 0) out[static_cast<size_t>(count++)] = {unit, unit->robot, 0};
    ContainerOfCoordinator* container = LinkContainer();
    // A unit whose robot id is -1 has no relations looked up, but its own entry, if asked for,
    // still counts.
    if (container == nullptr || Coordinator::GetRobotId(unit) == -1) return count;
    std::vector<UnitRelation> related;
    std::vector<LinkedUnitRelation> relations;
    for (CoordinatorListMng* list : {container->GetLists(), secondList != 0 ? container->GetSecondList() : nullptr}) {
        if (list == nullptr) continue;
        LookUpUnitRelations(unit, *list, related);
        // Emptied for each list; otherwise the relations of the main list would be appended again
        // with those of the second.
        relations.clear();
        for (const UnitRelation& relation : related) {
            // The limit applies to the raw relations of one list, before the mask is looked at.
            if (relations.size() >= static_cast<size_t>(kLinkedUnitCapacity)) break;
            relations.push_back({relation.unit, relation.linkKind});
        }
        count = AppendLinkedRelations(relations, mask, out, count);
    }
    return count;
}

bool HasLinkedForm(Coordinator* unit) {
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    return CollectLinkedUnits(unit, entries, kLinkMaskTransform, 0) > 0;
}

// Copies the levels through the accessors by kind, so the packing of the nibbles stays in one
// place. The weapon level is left out here and has its own copy in CopyWeaponLevel.
void CopyGrowth(const Coordinator* unit, Coordinator* target) {
    const RobotData* from = LinkRobotData(unit);
    RobotData* to = LinkRobotData(target);
    if (from == nullptr || to == nullptr) return;
    for (int32_t kind = 0; kind < kUpgradeWeaponKind; ++kind) {
        SetUpgradeLevelOfKind(*to, kind, GetUpgradeLevelOfKind(*from, kind));
    }
    // Only the low nibble of this byte follows the unit; the target keeps its own high nibble.
    // With 0xA3 in the target and 0x57 in the unit the result is 0xA7.
    to->upgrades[3] = static_cast<uint8_t>((to->upgrades[3] & 0xF0) | (from->upgrades[3] & 0x0F));
}

void CopyWeaponLevel(const Coordinator* unit, Coordinator* target) {
    const RobotData* from = LinkRobotData(unit);
    RobotData* to = LinkRobotData(target);
    if (from != nullptr && to != nullptr) to->weaponUpgradeLevel = from->weaponUpgradeLevel;
}

void CopyStatusWords(const Coordinator* unit, Coordinator* target) {
    const RobotData* from = LinkRobotData(unit);
    RobotData* to = LinkRobotData(target);
    if (from == nullptr || to == nullptr) return;
    to->stateWord = from->stateWord;
    std::copy(std::begin(from->ailments), std::end(from->ailments), std::begin(to->ailments));
}

// Scales HP and EN to the target's own maxima, so those must be up to date before the call. Equal
// maxima copy the number unchanged and a full source fills the target, which keeps rounding out of
// both cases.
void CopyHpEnRatio(const Coordinator* unit, Coordinator* target) {
    const RobotData* from = LinkRobotData(unit);
    RobotData* to = LinkRobotData(target);
    if (from == nullptr || to == nullptr) return;
    if (from->maxHp == to->maxHp) {
        to->hp = from->hp;
    } else if (from->hp == from->maxHp) {
        to->hp = to->maxHp;
    } else {
        // A small remainder must not round the target down to 0 HP. With 1 of 3000 HP and a target
        // maximum of 1000 the ratio copy gives 0, and the floor makes it 1. EN has no such floor
        // and may become 0.
        to->hp = std::max(RatioOf(from->hp, from->maxHp, to->maxHp), 1);
    }
    if (from->maxEn == to->maxEn) {
        to->en = from->en;
    } else if (from->en == from->maxEn) {
        to->en = to->maxEn;
    } else {
        to->en = static_cast<int16_t>(RatioOf(from->en, from->maxEn, to->maxEn));
    }
}

// Weapons are matched by slot number, not by identity. A slot is refilled only if the unit has no
// ammunition weapon with a gauge there; where it has one, the refill flag plays no part.
void CopyAmmo(const Coordinator* unit, Coordinator* target, bool refill) {
    if (unit == nullptr || unit->GetWeaponTable() == nullptr || target == nullptr ||
        target->GetWeaponTable() == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WeaponRecord* weapon = LinkWeapon(target, slot);
        uint16_t* gauge = LinkGauge(target, slot);
        if (!IsWeaponPresent(target, weapon) || gauge == nullptr) continue;
        const WeaponRecord* own = LinkWeapon(unit, slot);
        const uint16_t* ownGauge = LinkGauge(unit, slot);
        if (IsAmmoWeapon(unit, own) && ownGauge != nullptr) {
            if (IsAmmoWeapon(target, weapon)) StoreGauge(target, weapon, *gauge, *ownGauge);
        } else if (refill && IsAmmoWeapon(target, weapon)) {
            RefillWeaponGauge(target, weapon, *gauge);
        }
    }
}

// Parts and upgrade levels are written before RecomputeParameters, so that it works from the new
// values, and HP, EN and ammunition after it, because those copies measure against the target's
// maxima. Keep that order in each case.
int32_t ApplyToLinkedEntries(Coordinator* unit, std::span<const LinkedUnitEntry> entries, int32_t copyToPartner,
                             int32_t mode) {
    if (unit == nullptr) return 0;
    // The partner is searched for in a pass of its own because a combined unit may stand before it
    // in the entries. The first partner found is used; with none it stays null and the pair copies
    // work from the unit alone.
    const Coordinator* partner = nullptr;
    for (const LinkedUnitEntry& entry : entries) {
        if (entry.kind == kLinkPartner) {
            partner = entry.unit;
            break;
        }
    }
    for (const LinkedUnitEntry& entry : entries) {
        Coordinator* linked = entry.unit;
        switch (entry.kind) {
            case kLinkCombined:
                CopyStatusWords(unit, linked);
                CopyPartsFromPair(unit, partner, linked);
                // The parts are already in place here, and the average below scales to the maxima
                // that stand after this call.
                RecomputeParameters(linked, kRecomputeAll);
                CopyHpEnAverage(unit, partner, linked);
                CopyAmmoFromPair(unit, partner, linked, mode == 3);
                break;
            // The partner keeps its own status words, parts and ammunition. It is recomputed, and
            // takes HP and EN only when copyToPartner is nonzero.
            case kLinkPartner:
                RecomputeParameters(linked, kRecomputeAll);
                if (copyToPartner != 0) CopyHpEnRatio(unit, linked);
                break;
            case kLinkPartShare: {
                CopyStatusWords(unit, linked);
                const RobotData* from = LinkRobotData(unit);
                RobotData* to = LinkRobotData(linked);
                ContainerOfCoordinator* container = LinkContainer();
                const Coordinator* owner =
                    container != nullptr ? PilotRelationInfo::Instance()->FindRelatedCoordinator(linked, *container->GetLists())
                                         : nullptr;
                if (owner != nullptr && from != nullptr && to != nullptr) {
                    // The owner's slots come first in the unit's four parts and the linked unit
                    // takes what follows. With 2 slots each, linked slots 0 and 1 receive parts 2
                    // and 3. With 3 owner slots only part 3 is left, and the linked unit's second
                    // slot is not written.
                    int32_t source = GetPartSlotCount(owner);
                    for (int32_t slot = 0; slot < GetPartSlotCount(linked) && source < 4; ++slot, ++source) {
                        to->parts[slot] = from->parts[source];
                    }
                }
                RecomputeParameters(linked, kRecomputeAll);
                CopyHpEnRatio(unit, linked);
                CopyAmmo(unit, linked, false);
                break;
            }
            // The remaining kinds are forms that mirror the unit, and only they also receive its
            // upgrade and weapon levels.
            default: {
                CopyStatusWords(unit, linked);
                const RobotData* from = LinkRobotData(unit);
                if (RobotData* to = LinkRobotData(linked); from != nullptr && to != nullptr) {
                    std::copy(std::begin(from->parts), std::end(from->parts), std::begin(to->parts));
                }
                CopyGrowth(unit, linked);
                CopyWeaponLevel(unit, linked);
                RecomputeParameters(linked, kRecomputeAll);
                CopyHpEnRatio(unit, linked);
                CopyAmmo(unit, linked, mode == 1);
                break;
            }
        }
    }
    // Counts the entries passed in, including those whose copies did nothing because a robot
    // record was missing.
    return static_cast<int32_t>(entries.size());
}

}  // namespace vela::mt

int32_t ApplyToLinkedUnits(vela::mt::Coordinator* unit, int32_t copyToPartner, int32_t mode) {
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    const int32_t count = vela::mt::CollectLinkedUnits(unit, entries, kLinkMaskAllKinds, mode == 2 ? 1 : 0);
    if (count == 0) return 0;
    // Only the filled entries are handed on; the unused tail of the array would otherwise reach
    // the switch as well.
    return vela::mt::ApplyToLinkedEntries(unit, std::span(entries).first(static_cast<size_t>(count)), copyToPartner,
                                          mode);
}

// Averages the two fill fractions, not the raw points. A unit at 1000 of 2000 HP and a partner at
// 3000 of 3000 give (0.5 + 1.0) / 2 = 0.75, so a target with a maximum of 8000 gets 6000.
void CopyHpEnAverage(const vela::mt::Coordinator* source, const vela::mt::Coordinator* partner,
                     vela::mt::Coordinator* target) {
    if (partner == nullptr || source == nullptr) {
        vela::mt::CopyHpEnRatio(source != nullptr ? source : partner, target);
        return;
    }
    const RobotData* x = LinkRobotData(source);
    const RobotData* y = LinkRobotData(partner);
    RobotData* to = LinkRobotData(target);
    if (x == nullptr || y == nullptr || to == nullptr) return;
    // Both being full is handled apart, so a full pair makes a full target without going through
    // the float ratio. EN follows the same rule below.
    if (x->hp == x->maxHp && y->hp == y->maxHp) {
        to->hp = to->maxHp;
    } else {
        const float ratio = (FillOf(x->hp, x->maxHp) + FillOf(y->hp, y->maxHp)) * 0.5f;
        to->hp = std::max(CopyByRatio(ratio, to->maxHp), 1);
    }
    if (x->en == x->maxEn && y->en == y->maxEn) {
        to->en = to->maxEn;
    } else {
        const float ratio = (FillOf(x->en, x->maxEn) + FillOf(y->en, y->maxEn)) * 0.5f;
        to->en = static_cast<int16_t>(CopyByRatio(ratio, to->maxEn));
    }
}

void CopyAmmoFromPair(const vela::mt::Coordinator* source, const vela::mt::Coordinator* partner,
                      vela::mt::Coordinator* target, bool refill) {
    if (target == nullptr || target->GetWeaponTable() == nullptr) return;
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WeaponRecord* weapon = LinkWeapon(target, slot);
        uint16_t* gauge = LinkGauge(target, slot);
        if (!IsAmmoWeapon(target, weapon) || gauge == nullptr) continue;
        const uint16_t* from = nullptr;
        // Chosen anew for each slot, so one target weapon may take its gauge from the source and
        // the next from the partner. The source wins when both have an ammunition weapon in the
        // slot.
        if (IsAmmoWeapon(source, LinkWeapon(source, slot))) from = LinkGauge(source, slot);
        if (from == nullptr && IsAmmoWeapon(partner, LinkWeapon(partner, slot))) from = LinkGauge(partner, slot);
        if (from != nullptr) {
            StoreGauge(target, weapon, *gauge, *from);
        } else if (refill) {
            RefillWeaponGauge(target, weapon, *gauge);
        }
    }
}

// The target is emptied before anything is read, so it must not be the source or the partner.
// Slots are copied by position, empty ones included: a partner with 2 slots and a source with 3
// fill the target with partner 0, 1 and source 0, 1, and the source's third part has no place.
void CopyPartsFromPair(const vela::mt::Coordinator* source, const vela::mt::Coordinator* partner,
                       vela::mt::Coordinator* target) {
    RobotData* to = LinkRobotData(target);
    if (to == nullptr) return;
    for (PartSlot& slot : to->parts) {
        slot.kind = 0;
        slot.used = 0;
    }
    size_t next = 0;
    for (const vela::mt::Coordinator* from : {partner, source}) {
        const RobotData* data = LinkRobotData(from);
        if (data == nullptr) continue;
        const int32_t slots = GetPartSlotCount(from);
        for (int32_t slot = 0; slot < slots && next < 4; ++slot) to->parts[next++] = data->parts[slot];
    }
}

// The mask leaves out bit 0, so the unit's present form does not count: without a kind-1 form the
// answer is false even if the unit itself could stand there.
bool CanTransformInPlace(rask::mt::TagDun* tag, vela::mt::Coordinator* unit) {
    return AnyFormStands(tag, unit, kLinkMaskTransform);
}

bool CanSeparateInPlace(rask::mt::TagDun* tag, vela::mt::Coordinator* unit) {
    return AnyFormStands(tag, unit, kLinkMaskSeparate);
}

// The two output arrays run in parallel and are written only up to the returned count; later
// elements keep what they held. Without a squad the forms are still listed, each marked 0.
int32_t ListTransformForms(rask::mt::TagDun* tag, vela::mt::Coordinator* unit,
                           std::span<vela::mt::Coordinator*, kLinkedUnitCapacity> forms,
                           std::span<int32_t, kLinkedUnitCapacity> standable, bool includeSelf) {
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    const int32_t count = vela::mt::CollectLinkedUnits(
        unit, entries, includeSelf ? kLinkMaskTransformWithSelf : kLinkMaskTransform, 0);
    for (int32_t i = 0; i < count; ++i) {
        const LinkedUnitEntry& entry = entries[static_cast<size_t>(i)];
        forms[static_cast<size_t>(i)] = entry.unit;
        standable[static_cast<size_t>(i)] =
            entry.kind == 1 && tag != nullptr && CouldStandOnCell(tag, entry.unit) ? 1 : 0;
    }
    return count;
}

bool CanUnitStandInSquadCell(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t) {
    // Tests the unit as it is now, not its forms, by the same cell rule as the form checks above.
    return tag != nullptr && unit != nullptr && CouldStandOnCell(tag, unit);
}
