// Squads (tags): 243 fixed objects in TagManagerDun. A tag holds one unit slot, a party id (-1 = free, else its
// array position + 1), a display name and its map state. Every change of the unit slots is first put to the tag's
// rule object (normal: everything allowed; forcible: the tag may not be cleared as a whole).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "data/coordinator.h"
#include "data/records/tag_map_state.h"

namespace rask::mt {

// The rule objects: stateless; one global instance of each (GetTagImplNormal, GetTagImplForcibly).
class TagImplBaseOfBaseDun {
public:
    constexpr TagImplBaseOfBaseDun() = default;
    virtual ~TagImplBaseOfBaseDun() = default;
    virtual bool MayRemove(int32_t /*index*/) const { return true; }
    virtual bool MayAdd(vela::mt::Coordinator* const& /*unit*/) const { return true; }
    virtual bool MayClear() const { return true; }
    virtual bool IsNormal() const { return false; }
    virtual bool IsForcible() const { return false; }
    virtual void Hook() const {}
};

template <bool Remove, bool Add, bool Clear, bool Normal, bool Forcible>
class TagImplBaseDun : public TagImplBaseOfBaseDun {
public:
    constexpr TagImplBaseDun() = default;
    bool MayRemove(int32_t /*index*/) const override { return Remove; }
    bool MayAdd(vela::mt::Coordinator* const& /*unit*/) const override { return Add; }
    bool MayClear() const override { return Clear; }
    bool IsNormal() const override { return Normal; }
    bool IsForcible() const override { return Forcible; }
};

class TagImplNormalDun : public TagImplBaseDun<true, true, true, true, false> {};
class TagImplForciblyDun : public TagImplBaseDun<true, true, false, false, true> {};

// Every write into any squad's unit slots (and every slot container made, copied or destroyed) gives a new stamp,
// so that an index from units to squads knows when it has to be built again.
void NoteSquadSlotsChanged();
uint64_t GetSquadSlotsStamp();

const TagImplBaseOfBaseDun& GetTagImplBase();
const TagImplNormalDun& GetTagImplNormal();
const TagImplForciblyDun& GetTagImplForcibly();

// The unit slots and their rule object.
template <int N>
class CoordinatorPartyPropertyContainer {
public:
    CoordinatorPartyPropertyContainer() : strategy_(&GetTagImplBase()) {
        slots_.assign(N, nullptr);
        NoteSquadSlotsChanged();
    }
    CoordinatorPartyPropertyContainer(const CoordinatorPartyPropertyContainer& other)
        : strategy_(other.strategy_), slots_(other.slots_) {
        NoteSquadSlotsChanged();
    }
    CoordinatorPartyPropertyContainer& operator=(const CoordinatorPartyPropertyContainer& other) {
        strategy_ = other.strategy_;
        slots_ = other.slots_;
        NoteSquadSlotsChanged();
        return *this;
    }
    virtual ~CoordinatorPartyPropertyContainer() { NoteSquadSlotsChanged(); }

    // Empties one slot (the others stay); false when refused or out of range.
    virtual bool RemoveAt(int32_t index) {
        if (!strategy_->MayRemove(index)) return false;
        if (index < 0 || static_cast<size_t>(index) >= slots_.size()) return false;
        slots_[static_cast<size_t>(index)] = nullptr;
        NoteSquadSlotsChanged();
        return true;
    }
    // Puts the unit right after the last occupied slot (slot 0 when none); false when refused or that is past the
    // end (no gap is filled).
    virtual bool Add(vela::mt::Coordinator* const& unit) {
        if (!strategy_->MayAdd(unit)) return false;
        size_t next = 0;
        for (size_t i = slots_.size(); i > 0; --i) {
            if (slots_[i - 1] != nullptr) {
                next = i;
                break;
            }
        }
        if (next >= slots_.size()) return false;
        slots_[next] = unit;
        NoteSquadSlotsChanged();
        return true;
    }
    virtual void Clear() {
        if (!strategy_->MayClear()) return;
        for (auto& slot : slots_) slot = nullptr;
        NoteSquadSlotsChanged();
    }

    int32_t SlotCount() const { return static_cast<int32_t>(slots_.size()); }
    vela::mt::Coordinator* SlotAt(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < slots_.size() ? slots_[static_cast<size_t>(index)] : nullptr;
    }
    int32_t OccupiedCount() const {
        int32_t n = 0;
        for (auto* slot : slots_) n += slot != nullptr ? 1 : 0;
        return n;
    }
    // Stores the unit in slot n as it is, past the rule object and the order of Add (a squad restored from a
    // save); nothing out of range.
    void PutInSlot(int32_t index, vela::mt::Coordinator* unit) {
        if (index < 0 || static_cast<size_t>(index) >= slots_.size()) return;
        slots_[static_cast<size_t>(index)] = unit;
        NoteSquadSlotsChanged();
    }

protected:
    const TagImplBaseOfBaseDun* strategy_;
    std::vector<vela::mt::Coordinator*> slots_;
};

template <class Base>
class Party : public Base {
public:
    int32_t GetPartyId() const { return partyId_; }
    void SetPartyId(int32_t id) { partyId_ = id; }

private:
    int32_t partyId_ = -1;
};

template <int N>
class CoordinatorParty : public Party<CoordinatorPartyPropertyContainer<N>> {
public:
    // Add, refusing a null unit first.
    virtual bool AddUnit(vela::mt::Coordinator* unit) { return unit != nullptr && this->Add(unit); }
};

inline constexpr int kTagNameCapacity = 97;
inline constexpr size_t kTagNameMaxLength = 96;

class TagBaseDun : public CoordinatorParty<1> {
public:
    virtual void UseNormalRules() {}
    virtual void UseForcibleRules() {}
    virtual bool IsNormal() const { return false; }
    virtual bool IsForcible() const { return false; }

    const char* GetDisplayName() const { return name_.data(); }
    // Copies text of at most 96 bytes; null or longer text leaves the name as it was (false).
    bool SetDisplayName(const char* text);

private:
    std::array<char, kTagNameCapacity> name_{};
};

class TagDun : public TagBaseDun {
public:
    TagDun();

    void UseNormalRules() override { strategy_ = &GetTagImplNormal(); }
    void UseForcibleRules() override { strategy_ = &GetTagImplForcibly(); }
    bool IsNormal() const override { return strategy_->IsNormal(); }
    bool IsForcible() const override { return strategy_->IsForcible(); }

    // The map state; null for a null tag.
    static TagMapState* GetMapState(TagDun* tag) { return tag != nullptr ? &tag->state_ : nullptr; }
    TagMapState& State() { return state_; }
    const TagMapState& State() const { return state_; }
    // The unit in slot 0 (the tag's unit); null when none.
    vela::mt::Coordinator* Unit() const { return SlotAt(0); }
    // Writes the map position only while the tag holds a unit.
    void SetMapXY(int16_t x, int16_t y);
    // The group record of the slot-0 unit; null when none.
    RobotGroupRecord* GetLeadGroupRecord() const;
    // Clears `out` and appends the slot-0 unit; true when it holds one.
    bool ListUnits(std::vector<vela::mt::Coordinator*>& out) const;
    // The unit of slot 0 (or 1) whose robot part is the given one; null for null.
    vela::mt::Coordinator* FindUnitByRobotObject(const RobotObject* robot) const;
    // Map-state bytes 128..143 from the slot-0 unit's group record; nothing without one.
    void LoadStateFromGroupRecord();
    // RemoveAt for every occupied slot; false at the first refusal.
    static bool EmptySlots(TagDun* tag);
    // The slot holding the unit: 0, or -1 when the tag does not hold it (or for null).
    int32_t GetUnitSlot(const vela::mt::Coordinator* unit) const;
    // Puts the unit into slot 0: a unit already there is released from the slot first, the new unit leaves its old
    // tag, then takes the slot and this tag as its owner. False when the rules refuse the slot change or for null.
    bool SetSlotUnit(vela::mt::Coordinator* unit);
    // Slot 0 takes `replacement` only while it holds `unit`; true when it did.
    bool ReplaceSlotUnit(const vela::mt::Coordinator* unit, vela::mt::Coordinator* replacement);
    // The unit in slot n; null out of range or for no tag.
    static vela::mt::Coordinator* GetSlot(const TagDun* tag, int32_t n) { return tag != nullptr ? tag->SlotAt(n) : nullptr; }

private:
    TagMapState state_{};
};

// A blank map state: zero, carrier link -1.
TagMapState BlankTagMapState();

inline constexpr int kTagCount = 243;

class TagManagerDun {
public:
    // Created on first use (the 243 tags in array order).
    static TagManagerDun* Instance();
    // Deletes the manager and its tags; the next Instance builds new ones.
    static void DestroyInstance();
    static bool Exists();
    virtual ~TagManagerDun() = default;

    // First tag with the party id; null for -1 or none.
    TagDun* FindById(int32_t partyId);
    // First free tag, given party id = position + 1; null when all are in use.
    TagDun* Allocate();
    // Frees a tag of the array (party id -1); anything else is ignored.
    void Release(TagDun* tag);
    // Clears `out` and appends every tag that holds a unit; true when any.
    bool CollectNonEmpty(std::vector<TagDun*>& out);
    TagDun* At(int32_t position) { return position >= 0 && position < kTagCount ? &tags_[static_cast<size_t>(position)] : nullptr; }
    bool Contains(const TagDun* tag) const;

private:
    std::array<TagDun, kTagCount> tags_;
};

// Sides 0..15 in four groups (masks 0x000F, 0xF000, 0x00F0, 0x0F00 in group order); an unknown side is group 0.
int32_t GetSideGroup(int32_t side);
uint16_t GetSideGroupMask(int32_t group);

// 0 for the same tag; else |dx| + |dy| of the map positions; 0 for a null tag.
int32_t GetTagPairDistance(const TagDun* a, const TagDun* b);
// The record's fields from the tag's map state (carrier link, cell, AI values, the remaining actions...).
void CopySquadStateToGroupRecord(const TagDun& tag, RobotGroupRecord& record);
// For every non-empty deployed tag (state bit 2) whose unit has a group record: CopySquadStateToGroupRecord.
void SyncTagStatesToGroupRecords();
// Clears the list and appends every tag holding a unit whose robot's HP differs from its maximum HP; true when any.
bool CollectDamagedTags(TagListMng& list);
// The units of the tags take them as owners; false for an empty array.
bool RebuildPartyLayer(std::span<TagDun* const> tags);

}  // namespace rask::mt

namespace vela::mt {
// Every unit of the list whose pilot is a sub pilot of the unit takes the unit's owner (no crew table yet).
void AttachSubUnitsToTag(Coordinator* unit, CoordinatorListMng& list);
}  // namespace vela::mt
