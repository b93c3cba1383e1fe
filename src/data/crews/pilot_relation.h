// The pilot relation table: which units form one crew. Each unit (a pilot-robot pairing) of a crew has an entry;
// the main unit's entry ends the chain of next links, and the sub units follow it along the previous links in seat
// order. An entry with pilot id -2 is a reserved seat: a vacant main seat that keeps its subs anchored to the robot.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "data/records/unit_objects.h"

class CoordinatorListMng;

namespace vela::mt {

class Coordinator;

struct PilotRelationEntry {
    PilotObject* pilotObject = nullptr;  // null when free and for a reserved seat
    int32_t robotId = -1;
    PilotRelationEntry* next = nullptr;      // one step toward the main; null for the main
    PilotRelationEntry* previous = nullptr;  // the next sub in seat order; null for the last
    int32_t pilotId = -1;                    // -1 free, -2 reserved seat

    bool IsFree() const { return pilotObject == nullptr && next == nullptr && previous == nullptr && pilotId == -1; }
};

inline constexpr int32_t kReservedSeatPilotId = -2;

// The pairing a request names: a unit was created (kind 0), a pilot leaves its crews (2), a unit was released
// (5, 10). Flag bit 8 marks a crew member being created, bit 9 its last member.
struct RelationRequest {
    int32_t robotId = -1;
    int32_t pilotId = -1;
    uint16_t kind = 0;
    uint16_t flags = 0;
};

class PilotRelationInfo {
public:
    static constexpr int32_t kEntryCount = 127;
    static constexpr int32_t kPendingSlots = 8;
    // Where the table's save records start in the data-model save image; 127 records of five 32-bit fields.
    static constexpr size_t kImageOffset = 16952;
    static constexpr size_t kRecordSize = 20;

    static PilotRelationInfo* Instance();
    static void DestroyInstance();
    virtual ~PilotRelationInfo() = default;

    // Frees every entry and empties the pending head and slots.
    void ClearAll();

    // Lookups: the first match in entry order, or null.
    PilotRelationEntry* FindByIds(int32_t pilotId, int32_t robotId);
    PilotRelationEntry* FindByPilotId(int32_t pilotId);
    PilotRelationEntry* FindByUnit(const Coordinator* unit);
    // The matching entry without next (a main or single unit) / with next (a sub).
    PilotRelationEntry* FindMainByIds(int32_t pilotId, int32_t robotId);
    PilotRelationEntry* FindSubByIds(int32_t pilotId, int32_t robotId);
    const PilotRelationEntry* FindMainByIds(int32_t pilotId, int32_t robotId) const;
    PilotRelationEntry* FindFreeEntry();
    // One step from the main toward the subs (the previous link); null at the end or for null.
    const PilotRelationEntry* NextInChain(const PilotRelationEntry* entry) const;
    // {robot id, pilot id} of the entry in a shared static pair (valid until the next call).
    static const std::array<int32_t, 2>* GetEntryIds(const PilotRelationEntry* entry);
    const PilotRelationEntry& Entry(int32_t index) const { return entries_[index]; }
    int32_t IndexOf(const PilotRelationEntry* entry) const;

    // Unit tests by the unit's (pilot id, robot id).
    bool HasEntry(const Coordinator* unit);
    bool HasUnlinkedEntry(const Coordinator* unit);
    bool HasLinkedEntry(const Coordinator* unit) const;
    bool IsLinkedToReserved(const Coordinator* unit);
    bool HasEntryForPilotObject(const Coordinator* unit);

    // Crew queries. CollectCrew: main first, then the subs; only for a main with at least one sub.
    bool CollectCrew(const Coordinator* unit, std::vector<PilotObject*>& out);
    PilotObject* GetCrewMember(const Coordinator* unit, int32_t index);
    PilotObject* FindRelated(const PilotObject* pilot, int32_t robotId);
    PilotObject* FindCounterpart(const PilotObject* pilot);
    // The unit of the list that acts for a sub unit (its chain's last entry holding a pilot).
    Coordinator* FindRelatedCoordinator(const Coordinator* unit, CoordinatorListMng& list);
    // The first unit of the list that is a main or single unit.
    Coordinator* FindMainInList(CoordinatorListMng& list);

    // Building crews.
    PilotRelationEntry* AddEntry(const Coordinator* unit);
    bool FillEntry(PilotRelationEntry* entry, const Coordinator* unit);
    // Puts b directly behind a.
    bool Link(PilotRelationEntry* a, PilotRelationEntry* b);
    bool AddSubUnit(const Coordinator* mainUnit, const Coordinator* subUnit);
    void BuildChainFromPending();
    bool SetEntryUnit(const PilotObject* pilot, int32_t robotId, const Coordinator* unit);
    bool MoveUnitToPilotEntry(const Coordinator* unit, int32_t pilotId);
    bool MoveUnitToEntry(const Coordinator* unit, int32_t pilotId, int32_t robotId);
    bool ReplaceRobotId(int32_t oldRobotId, const Coordinator* unit);

    // Removing.
    bool Unlink(PilotRelationEntry* entry);
    bool RemoveUnit(const Coordinator* unit);
    bool UnlinkAllOfPilot(int32_t pilotId);
    bool DropUnlinkedEntries();
    void StartRecording();
    void StopRecording();
    // 1 nothing recorded, 2 a recorded entry was null or no free entry was left, 3 all got a reserved main.
    int32_t CreateReservedMains();
    // After a kind-3 request for a pilot of category 0x9b90: single units of pilots of category 0x9bb0 in `units`
    // get a reserved main seat.
    bool AttachToReservedMain(const RelationRequest& request, CoordinatorListMng& units);

    // After a carried-out data-model request; `units` are the data model's units.
    bool ApplyRequest(const RelationRequest& request, CoordinatorListMng* units);
    bool OnUnitCreated(Coordinator* unit, const RelationRequest& request);
    bool OnUnlinkRequest(int32_t pilotId, const RelationRequest& request);
    bool OnRemoveRequest(int32_t pilotId);

    // Saving: 127 records of {pilot id, robot id, index, next index, previous index}.
    int32_t WriteSaveRecords(std::span<uint8_t> records) const;  // 2 written, 1 none (or too small)
    int32_t ReadSaveRecords(std::span<const uint8_t> records, CoordinatorListMng& units);  // 11, 12 or 13
    int32_t LoadFromImage(std::span<const uint8_t> image, CoordinatorListMng& units);

    Coordinator* PendingHead() const { return pendingHead_; }

private:
    PilotRelationInfo() = default;
    // Every write of an entry's pilot id goes through this class and calls this first (an entry handed out by
    // FindFreeEntry counts as written), so that the entries from idBound_ on all hold pilot id -1 and a search for
    // a unit's entry, asked for every weapon listed, reads only the entries in use.
    void NoteIdsWritten(const PilotRelationEntry* entry);

    Coordinator* pendingHead_ = nullptr;
    std::array<PilotRelationEntry, kEntryCount> entries_{};
    int32_t idBound_ = 0;
    std::array<Coordinator*, kPendingSlots> pending_{};
    bool recording_ = false;
    std::vector<PilotRelationEntry*> recorded_;
};

// The registration layer's two exemption tests applied before a pilot is unlinked.
bool IsListedPilotRobot(const RelationRequest& request);
bool IsExemptPilot(const RelationRequest& request);

// Pilot ids with low byte 26 or 14 whose category (upper 16 bits) is in the first (second) fixed list.
bool IsPilotOfCategoryList1(int32_t pilotId);
bool IsPilotOfCategoryList2(int32_t pilotId);

}  // namespace vela::mt
