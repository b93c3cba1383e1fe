// Keeping a robot's linked units (its other forms, combined and separated units) in step with it. The data model's
// relation lookup reports the related units with a link kind; here they are collected by kind and each change of a
// unit is carried over to them by the rule of their kind. Members of the unit class in the rules' own terms
// (Coordinator::CollectLinkedUnits, Coordinator::CopyHpEnRatio, ...) are free functions over the unit here.
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"
#include "data/unit_rules.h"

namespace rask::mt {
class TagDun;
}

// Link kinds the propagation treats apart; every other kind is a form that mirrors the unit.
inline constexpr int32_t kLinkCombined = 5;  // formed by combining this unit with a partner
inline constexpr int32_t kLinkPartner = 6;   // the combination partner
inline constexpr int32_t kLinkPartShare = 7;  // takes a share of this unit's part slots

// Masks of CollectLinkedUnits: bit k admits kind k, bit 0 asks for the unit itself (kind 0).
inline constexpr uint32_t kLinkMaskTransform = 2;             // kind 1
inline constexpr uint32_t kLinkMaskTransformWithSelf = 3;
inline constexpr uint32_t kLinkMaskSeparate = 4100;           // kinds 2, 12
inline constexpr uint32_t kLinkMaskGauges = 4231;             // self, kinds 1, 2, 7, 12
inline constexpr uint32_t kLinkMaskGaugesAll = 4247;          // self, kinds 1, 2, 4, 7, 12
inline constexpr uint32_t kLinkMaskAllKinds = 0xFFFE;         // kinds 1..15

// One raw answer of the relation lookup.
struct LinkedUnitRelation {
    vela::mt::Coordinator* unit;
    int32_t kind;
};

namespace vela::mt {

// Appends the raw relations (kinds 15 -> 12, 16 -> 13, -1 -> 4; 0 and -1 dropped) that the mask admits while `out`
// has room; the new count.
int32_t AppendLinkedRelations(std::span<const LinkedUnitRelation> relations, uint32_t mask,
                              std::span<LinkedUnitEntry, kLinkedUnitCapacity> out, int32_t count);
// Carries the unit over to the entries by the rules of their kinds; the number of entries handled.
int32_t ApplyToLinkedEntries(Coordinator* unit, std::span<const LinkedUnitEntry> entries, int32_t copyToPartner,
                             int32_t mode);
// Whether the unit has a kind-1 form.
bool HasLinkedForm(Coordinator* unit);

// The copies from `unit` to `target`; nothing when a robot record or weapon table is missing on either side.
void CopyGrowth(const Coordinator* unit, Coordinator* target);
void CopyWeaponLevel(const Coordinator* unit, Coordinator* target);
void CopyStatusWords(const Coordinator* unit, Coordinator* target);
void CopyHpEnRatio(const Coordinator* unit, Coordinator* target);
void CopyAmmo(const Coordinator* unit, Coordinator* target, bool refill);

}  // namespace vela::mt

// Carries the unit's state over to its linked units by the rule of each link kind and recomputes them (mode 2 also
// reaches the director's second list; mode 1 refills forms' ammunition, mode 3 a combined unit's); the count of
// linked units handled.
int32_t ApplyToLinkedUnits(vela::mt::Coordinator* unit, int32_t copyToPartner, int32_t mode);

// The ratio copy of HP and EN: trunc(t x ratio), rounded up at a tenth of .5 or more unless the single-precision
// ratio has a zero low half; at most t.
int32_t CopyByRatio(float ratio, int32_t targetMaximum);
// HP and EN of the target from the average fill of a unit and its partner (from the one present when the other is
// missing).
void CopyHpEnAverage(const vela::mt::Coordinator* source, const vela::mt::Coordinator* partner,
                     vela::mt::Coordinator* target);
// The target's ammunition gauges from the source's slot, else the partner's; refilled only with `refill` when
// neither has an ammunition weapon there.
void CopyAmmoFromPair(const vela::mt::Coordinator* source, const vela::mt::Coordinator* partner,
                      vela::mt::Coordinator* target, bool refill);
// The target's four part slots: the partner's, then the source's, in slot order.
void CopyPartsFromPair(const vela::mt::Coordinator* source, const vela::mt::Coordinator* partner,
                       vela::mt::Coordinator* target);

// Whether a kind-1 form (kind 2 or 12 for separation) of the unit could stand on the squad's cell.
bool CanTransformInPlace(rask::mt::TagDun* tag, vela::mt::Coordinator* unit);
bool CanSeparateInPlace(rask::mt::TagDun* tag, vela::mt::Coordinator* unit);
// The kind-1 forms (the unit itself first with includeSelf) and, for each form, whether it could stand on the
// squad's cell (the unit itself is marked 0). The count.
int32_t ListTransformForms(rask::mt::TagDun* tag, vela::mt::Coordinator* unit,
                           std::span<vela::mt::Coordinator*, kLinkedUnitCapacity> forms,
                           std::span<int32_t, kLinkedUnitCapacity> standable, bool includeSelf);
// Whether the unit could take a layer on the squad's cell.
bool CanUnitStandInSquadCell(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot);
