/*
 * Ties squads to carrier units through a 16-bit key instead of a pointer: boarding stores the key
 * in the squad's link, and later questions search the in-play squads of the same side for the
 * carrier that has it. SearchCarrier goes from a squad to its carrier, SelectAboard from a carrier
 * to its squads. The mode setters write two-bit fields and pass the mode on to the carrier, while
 * the position functions give a squad aboard its carrier's cell. The crew-slot functions decide
 * whether a squad's slot-0 unit stands for a given unit. Shared lists are walked through copies.
 */
#include "data/squads/carriers.h"

#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/squads/map_cursor.h"
#include "data/units/container_of_coordinator.h"
#include "data/windows/unit_filters.h"
#include "data/records/data_model_state.h"
#include "data/squads/tag_registry.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/units_on_map.h"
#include "data/providers/map_effect_state.h"

namespace rask::mt {

namespace {

// Bits 0, 2 and 3 together; they are ORed into the refresh word so that requests already pending
// there are kept.
constexpr uint8_t kUnitListRefreshOnBoarding = 0x0d;

const RobotDefinition* DefinitionOf(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr ? unit->robot->definition : nullptr;
}

// Replaces the two-bit field at `shift` and keeps the other bits. The value is cut to two bits, so
// -1 is stored as 3. With word 0x11, shift 3 and value 1, the mask 0x18 clears 0x10 and the result
// is 0x09.
uint32_t WithBits(uint32_t word, uint32_t shift, uint32_t value) {
    return (word & ~(3u << shift)) | ((value & 3u) << shift);
}

// The carrier of an aboard squad: the first slot-0 unit of the in-play squads of its side whose robot is a carrier
// with the squad's key.
vela::mt::Coordinator* SearchCarrier(const TagDun* tag) {
    // The walk moves a cursor, so it runs on a copy and leaves the in-play list's own cursor
    // alone. Starting at -1 makes the first Next return the first entry.
    TagListMng copy;
    InPlayTagList().CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* other = copy.Next()) {
        if (other->State().side != tag->State().side) continue;
        vela::mt::Coordinator* unit = other->Unit();
        const RobotDefinition* definition = DefinitionOf(unit);
        // The key is narrowed to 16 bits exactly as LinkTagToCarrier narrows it when storing the
        // link. Comparing the unnarrowed key could miss a match once it exceeds 32767.
        if (definition != nullptr && (definition->flags & kRobotCarrier) != 0 &&
            static_cast<int16_t>(definition->carrierKey) == tag->State().carrierLink) {
            return unit;
        }
    }
    return nullptr;
}

// The squads aboard the carrier, into `out` when given; their number.
int32_t SelectAboard(vela::mt::Coordinator* carrier, TagListMng* out, CoordinatorListMng* units) {
    if (!IsCarrierUnit(carrier)) return 0;
    TagDun* own = GetUnitOwningTag(carrier);
    // The unit must be a carrier, and so must the slot-0 unit of its squad, because SearchCarrier
    // looks at slot-0 units only.
    if (own == nullptr || own->Unit() == nullptr || !IsCarrierUnit(own->Unit())) return 0;
    const auto key = static_cast<int16_t>(DefinitionOf(carrier)->carrierKey);
    int32_t count = 0;
    TagListMng copy;
    InPlayTagList().CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) {
        // The carrier's own squad can hold the same key as its link, so it is left out by identity
        // and not by its link.
        if (tag == own || tag->State().side != own->State().side || tag->State().carrierLink != key) continue;
        if (tag->Unit() == nullptr) continue;
        if (out != nullptr) out->Append(tag);
        // A squad is represented by its slot-0 unit alone, so the count is one per squad, however
        // many units the squad has.
        if (units != nullptr) units->Append(tag->Unit());
        ++count;
    }
    return count;
}

// Copies the cell only; layer, on-map state and link stay those of the target squad.
void CopyPosition(const TagDun& from, TagDun& to) {
    to.State().x = from.State().x;
    to.State().y = from.State().y;
}

}  // namespace

bool IsTagAboard(const TagDun* tag) {
    return tag != nullptr && tag->State().carrierLink != -1 && tag->State().kind != 3;
}

bool IsUnitAboard(vela::mt::Coordinator* unit) { return IsTagAboard(GetUnitOwningTag(unit)); }

bool IsCarrierUnit(const vela::mt::Coordinator* unit) {
    const RobotDefinition* definition = DefinitionOf(unit);
    return definition != nullptr && (definition->flags & kRobotCarrier) != 0;
}

// Callers have to tell the results apart. The squad's own unit means there is no separate carrier,
// while null means no squad was given or no in-play carrier of its side has the linked key.
vela::mt::Coordinator* GetCarrierUnitOfTag(TagDun* tag) {
    if (tag == nullptr) return nullptr;
    if (!IsTagAboard(tag)) return tag->Unit();
    return SearchCarrier(tag);
}

TagDun* FindCarrierTagOfTag(TagDun* tag) {
    if (!IsTagAboard(tag)) return nullptr;
    vela::mt::Coordinator* carrier = SearchCarrier(tag);
    return carrier != nullptr ? GetUnitOwningTag(carrier) : nullptr;
}

vela::mt::Coordinator* GetTagLeaderUnit(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return nullptr;
    TagDun* tag = GetUnitOwningTag(unit);
    if (tag == nullptr) return unit;
    vela::mt::Coordinator* carrier = GetCarrierUnitOfTag(tag);
    // A squad that is not aboard yields its own slot-0 unit, and then the unit asked about is
    // returned, even if it is not in slot 0 itself. For a squad aboard, the result is null when
    // its carrier is not found.
    return carrier == tag->Unit() ? unit : carrier;
}

bool LinkTagToCarrier(TagDun* tag, vela::mt::Coordinator* carrier) {
    // A squad that already has a link is refused, so changing carriers takes a LeaveCarrier first.
    if (tag == nullptr || carrier == nullptr || tag->State().carrierLink != -1) return false;
    TagDun* carrierTag = GetUnitOwningTag(carrier);
    if (carrierTag == nullptr) return false;
    if (const RobotDefinition* definition = DefinitionOf(carrier)) {
        tag->State().carrierLink = static_cast<int16_t>(definition->carrierKey);
    }
    // Squad and carrier share a cell from here on. With onMap at 0, FindTagAtPosition passes over
    // the squad aboard and can answer with the carrier's squad.
    tag->State().onMap = 0;
    CopyPosition(*carrierTag, *tag);
    GetDataModelState().unitListRefresh |= kUnitListRefreshOnBoarding;
    return true;
}

bool LeaveCarrier(TagDun* tag) {
    if (tag == nullptr || tag->Unit() == nullptr) return false;
    TagDun* own = GetUnitOwningTag(tag->Unit());
    // The carrier has to be found while the link is still set. Once the link is -1 this lookup
    // returns the squad's own unit, and the cell to step out on could no longer be read from the
    // carrier.
    vela::mt::Coordinator* carrier = GetCarrierUnitOfTag(own);
    if (carrier == nullptr || own == nullptr || carrier == own->Unit()) return false;
    TagDun* carrierTag = GetUnitOwningTag(carrier);
    if (carrierTag == nullptr || carrier->GetGroupRecord() == nullptr || tag->State().carrierLink == -1) return false;
    tag->State().onMap = 1;
    tag->State().carrierLink = -1;
    // The squad comes out on the carrier's present cell, so the two share it until one of them
    // moves.
    CopyPosition(*carrierTag, *tag);
    GetDataModelState().unitListRefresh |= kUnitListRefreshOnBoarding;
    return true;
}

int32_t CollectUnitsAboardCarrier(vela::mt::Coordinator* carrier, CoordinatorListMng& out) {
    return SelectAboard(carrier, nullptr, &out);
}

int32_t CountTagsAboardCarrier(vela::mt::Coordinator* carrier) {
    TagListMng aboard;
    return SelectAboard(carrier, &aboard, nullptr);
}

// Asks whether the squad's own slot-0 unit is a carrier with squads aboard, not whether the squad
// is itself being carried.
bool IsTagOfCarrierCargo(TagDun* tag) {
    return tag != nullptr && IsCarrierUnit(tag->Unit()) && CountTagsAboardCarrier(tag->Unit()) != 0;
}

bool IsCarrierUnitWithCargo(vela::mt::Coordinator* unit) {
    if (!IsCarrierUnit(unit)) return false;
    CoordinatorListMng onMap;
    vela::mt::GetUnitListOnMap().CopyTo(onMap);
    vela::mt::IteratorWithPolicy it(&onMap, IsSelectablePlayerUnitOnMap);
    for (vela::mt::Coordinator* other = it.Current(); other != nullptr; other = it.Next()) {
        if (other == unit) continue;
        TagDun* tag = GetUnitOwningTag(other);
        // Bits 3 and 4 of the flags must not both be 0: 0x10 gives 2 and passes, 0x07 gives 0 and
        // is skipped.
        if (tag == nullptr || ((tag->State().stateFlags >> 3) & 3u) == 0) continue;
        vela::mt::Coordinator* carrier = GetCarrierUnitOfTag(tag);
        // For a squad that is not aboard the lookup returns its own slot-0 unit; the first test
        // keeps such a squad from counting as cargo.
        if (carrier != tag->Unit() && carrier == unit) return true;
    }
    return false;
}

namespace {

// The distinct owning squads of the units on the map.
void CollectTagsOnMap(TagListMng& out) {
    CoordinatorListMng units;
    vela::mt::GetUnitListOnMap().CopyTo(units);
    units.SetCursor(-1);
    while (vela::mt::Coordinator* unit = units.Next()) {
        TagDun* tag = GetUnitOwningTag(unit);
        if (tag != nullptr && IndexOfTag(out, tag) < 0) out.Append(tag);
    }
}

}  // namespace

void SyncAboardTagPositions() {
    TagListMng tags;
    CollectTagsOnMap(tags);
    tags.SetCursor(-1);
    while (TagDun* tag = tags.Next()) {
        vela::mt::Coordinator* carrier = GetCarrierUnitOfTag(tag);
        if (carrier == nullptr) continue;
        TagDun* carrierTag = GetUnitOwningTag(carrier);
        // A squad that is not aboard leads back to itself here, so nothing is copied for it.
        if (carrierTag != nullptr && carrierTag != tag) CopyPosition(*carrierTag, *tag);
    }
}

// Only the position changes; the link keeps the key, so the carrier is searched for again next
// time. Passing null skips no squad.
void ResolveCarrierLinks(TagDun* skipped) {
    TagListMng copy;
    InPlayTagList().CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) {
        if (tag == skipped || !IsTagAboard(tag)) continue;
        TagDun* carrierTag = FindCarrierTagOfTag(tag);
        if (carrierTag != nullptr && carrierTag != tag) CopyPosition(*carrierTag, *tag);
    }
}

namespace {

// Whether a non-carrier unit on the map has a squad in mode 2 whose carrier is `carrier`.
bool OtherCargoInMode2(const vela::mt::Coordinator* carrier) {
    CoordinatorListMng units;
    vela::mt::GetUnitListOnMap().CopyTo(units);
    units.SetCursor(-1);
    while (vela::mt::Coordinator* unit = units.Next()) {
        if (IsCarrierUnit(unit)) continue;
        TagDun* tag = GetUnitOwningTag(unit);
        if (tag == nullptr || !IsTagMode2(tag) || !IsTagAboard(tag)) continue;
        if (GetCarrierUnitOfTag(tag) == carrier) return true;
    }
    return false;
}

// Mode 2 of any cargo wins in the carrier's bits 3 and 4. With squads A and B aboard, setting A to
// 2 makes the field 2; setting B to 0 then leaves it at 2 because A is still found in mode 2, and
// only setting A to 0 as well clears it. The carrier's own mode in bits 8 and 9 is not touched.
void PropagateToCarrier(vela::mt::Coordinator* carrier, TagDun* carrierTag, int32_t mode) {
    uint32_t& word = carrierTag->State().modeWord;
    if ((mode & 3) == 2) {
        // Writes 2 into the field: 0x10 is its high bit and 0x08 its low bit.
        word = (word | 0x10u) & ~0x08u;
        return;
    }
    if (OtherCargoInMode2(carrier)) return;
    word = WithBits(word, 3, static_cast<uint32_t>(mode));
}

}  // namespace

void SetTagMode(TagDun* tag, int32_t mode) {
    if (tag == nullptr) return;
    // The squad's own word is written before the carrier is handled, because OtherCargoInMode2
    // reads it. In the other order, a squad leaving mode 2 would still find itself in mode 2 and
    // hold the carrier there.
    tag->State().modeWord = WithBits(tag->State().modeWord, 8, static_cast<uint32_t>(mode));
    if (!IsTagAboard(tag)) return;
    vela::mt::Coordinator* carrier = GetCarrierUnitOfTag(tag);
    TagDun* carrierTag = carrier != nullptr ? GetUnitOwningTag(carrier) : nullptr;
    if (carrierTag == nullptr || carrierTag == tag) return;
    PropagateToCarrier(carrier, carrierTag, mode);
}

void SetUnitGroupMode(vela::mt::Coordinator* unit, int32_t mode) {
    if (unit == nullptr || unit->GetGroupRecord() == nullptr) return;
    RobotGroupRecord& record = *unit->GetGroupRecord();
    // The unit's mode sits in bits 1 and 2 of its group record, so mode 2 turns 0x01 into 0x05.
    // The squad's mode word is not changed, and as OtherCargoInMode2 reads that word, a squad
    // still in mode 2 can keep its carrier at 2.
    record.flagsWord = WithBits(record.flagsWord, 1, static_cast<uint32_t>(mode));
    if (!IsUnitAboard(unit)) return;
    vela::mt::Coordinator* carrier = GetTagLeaderUnit(unit);
    if (carrier == nullptr || carrier == unit) return;
    TagDun* carrierTag = GetUnitOwningTag(carrier);
    if (carrierTag == nullptr) return;
    PropagateToCarrier(carrier, carrierTag, mode);
}

void SetAllTagsModeBits(int32_t mode) {
    TagListMng copy;
    InPlayTagList().CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) {
        uint32_t& word = tag->State().modeWord;
        // Both the squad's own mode and the field that cargo sets on a carrier get the value, so
        // no carrier has to be looked up. From a word of 0, mode 2 gives 0x210.
        word = WithBits(WithBits(word, 8, static_cast<uint32_t>(mode)), 3, static_cast<uint32_t>(mode));
        if (RobotGroupRecord* record = tag->GetLeadGroupRecord()) {
            record->flagsWord = WithBits(record->flagsWord, 1, static_cast<uint32_t>(mode));
        }
    }
}

bool IsTagMode2(const TagDun* tag) { return tag != nullptr && ((tag->State().modeWord >> 8) & 3u) == 2; }

bool IsUnitGroupMode2(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->GetGroupRecord() != nullptr && ((unit->GetGroupRecord()->flagsWord >> 1) & 3u) == 2;
}

int32_t CountUnitsGroupMode2(const CoordinatorListMng* list) {
    if (list == nullptr) return 0;
    CoordinatorListMng copy;
    list->CopyTo(copy);
    copy.SetCursor(-1);
    int32_t count = 0;
    while (vela::mt::Coordinator* unit = copy.Next()) count += IsUnitGroupMode2(unit) ? 1 : 0;
    return count;
}

void GetCursorCellWorldPosition(float& x, float& height, float& z) {
    int32_t cellX = 0;
    int32_t cellY = 0;
    GetMapCursorCell(cellX, cellY);
    x = static_cast<float>(cellX) * 0.5f;
    z = static_cast<float>(cellY) * 0.5f;
    height = GetMapCellHeight(cellX, cellY);
}

void GetTagWorldPosition(const TagDun* tag, float& x, float& height, float& z) {
    // For null the three outputs keep what they held, so the caller has to give them values
    // beforehand.
    if (tag != nullptr) GetMapStateWorldPosition(tag->State(), x, height, z);
}

TagDun* GetUnitStandingTag(vela::mt::Coordinator* unit) {
    TagDun* tag = GetUnitOwningTag(unit);
    if (tag != nullptr && IsTagAboard(tag)) {
        // When no carrier answers the link, the squad's own state is used. When one does, world
        // positions also take the carrier's height offset, which CopyPosition does not bring over.
        if (TagDun* carrier = FindCarrierTagOfTag(tag)) return carrier;
    }
    return tag;
}

void GetUnitWorldPosition(vela::mt::Coordinator* unit, float& x, float& height, float& z) {
    GetTagWorldPosition(GetUnitStandingTag(unit), x, height, z);
}

void GetMapStateWorldPosition(const TagMapState& state, float& x, float& height, float& z) {
    x = static_cast<float>(state.x) * 0.5f;
    z = static_cast<float>(state.y) * 0.5f;
    height = GetMapCellHeight(state.x, state.y) + GetUnitHeightOffset(state);
}

TagDun* FindTagAtPosition(int32_t x, int32_t y) {
    TagListMng copy;
    InPlayTagList().CopyTo(copy);
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) {
        if (tag->State().onMap != 0 && tag->State().x == x && tag->State().y == y) return tag;
    }
    return nullptr;
}

namespace {

// The unit of the list acting for a crew's sub unit; the unit itself for any other.
vela::mt::Coordinator* ActingUnit(vela::mt::Coordinator* unit, CoordinatorListMng& list) {
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    if (!relations->HasLinkedEntry(unit)) return unit;
    vela::mt::Coordinator* related = relations->FindRelatedCoordinator(unit, list);
    return related != nullptr ? related : unit;
}

// The first option with a kind of the robot; null when it has none.
const vela::mt::ShapeChangeIdList* FirstOption(int32_t robotId, vela::mt::ShapeChangeOptions& options) {
    // The pointer returned points into `options`, so it must not be used after the caller's
    // options are gone or have been filled again.
    if (robotId == -1 || !vela::mt::CollectShapeChangeOptions(robotId, options)) return nullptr;
    for (const vela::mt::ShapeChangeIdList& option : options) {
        if (option.count != 0) return &option;
    }
    return nullptr;
}

// 0 when a partner unit of the option is the slot-0 unit; the last partner unit found into `last`.
int32_t PartnerSlot(const vela::mt::ShapeChangeIdList& option, const vela::mt::Coordinator* slotUnit,
                    vela::mt::Coordinator** last) {
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    if (director == nullptr) return -1;
    for (int32_t id : option.ids) {
        if (id == -1) continue;
        vela::mt::Coordinator* partner = director->FindByRobotId(id);
        if (partner == nullptr) continue;
        // Ends at the first match, so `last` is complete only when the result is -1. It is left
        // unwritten when no partner unit is found, so the caller sets it to null first.
        if (partner == slotUnit) return 0;
        if (last != nullptr) *last = partner;
    }
    return -1;
}

TagDun* SquadOf(TagDun* tag, vela::mt::Coordinator* unit) { return tag != nullptr ? tag : GetUnitOwningTag(unit); }

}  // namespace

int32_t GetTagCrewSlot(TagDun* tag, vela::mt::Coordinator* unit) {
    if (unit == nullptr) return -1;
    // The acting unit is put in before the squad is chosen, so without a given squad it is the
    // acting unit's squad that is tested.
    unit = ActingUnit(unit, vela::mt::GetUnitListOnMap());
    tag = SquadOf(tag, unit);
    if (tag == nullptr) return -1;
    return tag->Unit() == unit ? 0 : -1;
}

int32_t FindTagCrewSlotWithRelation(TagDun* tag, vela::mt::Coordinator* unit, CoordinatorListMng* list) {
    if (unit == nullptr) return -1;
    if (list != nullptr) unit = ActingUnit(unit, *list);
    tag = SquadOf(tag, unit);
    if (tag == nullptr) return -1;
    if (tag->Unit() == unit) return 0;
    if (unit->robot == nullptr) return -1;
    vela::mt::ShapeChangeOptions options;
    const vela::mt::ShapeChangeIdList* option = FirstOption(vela::mt::Coordinator::GetRobotId(unit), options);
    return option != nullptr ? PartnerSlot(*option, tag->Unit(), nullptr) : -1;
}

int32_t FindTagCrewSlotByShapeChange(TagDun* tag, vela::mt::Coordinator* unit) {
    if (unit == nullptr) return -1;
    tag = SquadOf(tag, unit);
    if (tag == nullptr) return -1;
    if (tag->Unit() == unit) return 0;
    vela::mt::ShapeChangeOptions options;
    const vela::mt::ShapeChangeIdList* option = FirstOption(vela::mt::Coordinator::GetRobotId(unit), options);
    if (option == nullptr) return -1;
    vela::mt::Coordinator* last = nullptr;
    // Only the last partner is followed into the second round. If the unit's option leads to units
    // B and C, in that order, a slot-0 unit that is a partner of C is found, but one reachable
    // only through B is not.
    if (PartnerSlot(*option, tag->Unit(), &last) == 0) return 0;
    if (last == nullptr) return -1;
    option = FirstOption(vela::mt::Coordinator::GetRobotId(last), options);
    return option != nullptr ? PartnerSlot(*option, tag->Unit(), nullptr) : -1;
}

// Unlike ActingUnit, this asks for the related unit without testing for a linked entry first.
vela::mt::Coordinator* GetMainUnit(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return nullptr;
    vela::mt::Coordinator* main =
        vela::mt::PilotRelationInfo::Instance()->FindRelatedCoordinator(unit, vela::mt::GetUnitListOnMap());
    return main != nullptr ? main : unit;
}

vela::mt::Coordinator* FindLinkedUnitWithPilotObject(vela::mt::Coordinator* unit, const PilotObject* pilot) {
    if (unit == nullptr) return nullptr;
    // Pilots are compared by address, so a null pilot matches a unit that has none.
    if (unit->pilot == pilot) return unit;
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    if (director == nullptr || director->GetContainer() == nullptr) return nullptr;
    CoordinatorListMng related;
    if (!vela::mt::Coordinator::CollectRelatedUnits(unit, *director->GetContainer()->GetList(1), related)) {
        return nullptr;
    }
    related.SetCursor(-1);
    while (vela::mt::Coordinator* other = related.Next()) {
        if (other->pilot == pilot) return other;
    }
    return nullptr;
}

}  // namespace rask::mt

rask::mt::TagDun* TagListMng::FindTagOfUnit(vela::mt::Coordinator* unit) const {
    TagListMng copy;
    CopyTo(copy);
    copy.SetCursor(-1);
    while (rask::mt::TagDun* tag = copy.Next()) {
        // Each squad is tested by its slot-0 unit, so a unit in any other position of a squad is
        // not found; a null unit finds nothing.
        if (rask::mt::GetTagCrewSlot(tag, unit) >= 0) return tag;
    }
    return nullptr;
}

int32_t TagListMng::CollectMode2Tags(const TagListMng& source) {
    TagListMng copy;
    source.CopyTo(copy);
    copy.SetCursor(-1);
    int32_t appended = 0;
    while (rask::mt::TagDun* tag = copy.Next()) {
        // Entries already in this list stay, and only squads that Append accepts are counted.
        if (rask::mt::IsTagMode2(tag) && Append(tag)) ++appended;
    }
    return appended;
}

int32_t TagListMng::CountMode2Tags() const {
    TagListMng copy;
    CopyTo(copy);
    copy.SetCursor(-1);
    int32_t count = 0;
    while (rask::mt::TagDun* tag = copy.Next()) count += rask::mt::IsTagMode2(tag) ? 1 : 0;
    return count;
}

namespace vela::mt {

// The value tested is the layer of the owning squad; a unit without an owner gives false.
bool Coordinator::IsTagState3() const { return owner != nullptr && owner->State().layer == 3; }

}  // namespace vela::mt
