// Stand-ins for the roster operations of the unit entry that the data model and the unit rules do not offer yet:
// version-up marks are kept in a small table of their own; no form variant, no weapon refresh, no linked robots or
// combination states, no motions, no training, no sub-unit robots, no squad entry marks;
// the rest do nothing.
#include "script/entry/entry_roster_ops.h"

#include <array>

namespace {

struct VersionUpMark {
    bool robot = false;
    int32_t id = -1;
};
constexpr int kVersionUpMarkCapacity = 64;
std::array<VersionUpMark, kVersionUpMarkCapacity> g_versionUpMarks{};

VersionUpMark* FindMark(bool robot, int32_t id) {
    for (VersionUpMark& mark : g_versionUpMarks) {
        if (mark.id == id && mark.robot == robot) return &mark;
    }
    return nullptr;
}

}  // namespace

void SetEntryVersionUpMark(bool robot, int32_t id, bool on) {
    if (id == -1) return;
    VersionUpMark* mark = FindMark(robot, id);
    if (!on) {
        if (mark != nullptr) *mark = VersionUpMark{};
        return;
    }
    if (mark == nullptr) mark = FindMark(false, -1);
    if (mark == nullptr) mark = FindMark(true, -1);
    if (mark != nullptr) *mark = VersionUpMark{robot, id};
}
bool IsEntryVersionUpMarkSet(bool robot, int32_t id) { return id != -1 && FindMark(robot, id) != nullptr; }
void ResolveEntryFormVariant(int32_t&, int32_t&) {}
void RefreshVersionUpWeapons() {}
bool IsFixedEntryPilotRobotPair(int32_t, int32_t) { return false; }
void RecordEntryRobotChange(int32_t, int32_t) {}
void RecordEntryPilotChange(int32_t, int32_t) {}
bool IsLinkedEntryRobotId(int32_t) { return false; }
void CollectLinkedRobotUnits(vela::mt::Coordinator*, EntryUnitList&) {}
bool IsLinkPairExcluded(vela::mt::Coordinator*, vela::mt::Coordinator*) { return true; }
void UpdateCombinationState(vela::mt::Coordinator*) {}
void ClearEntryRecordMarks(uint32_t) {}
void MarkLinkedUnitsHandled(vela::mt::Coordinator*) {}
bool UpdateAddedUnitLayers(const EntryUnitList&, bool) { return false; }
void ApplySpecialEntryPairing() {}
bool ResetPilotTraining(int32_t) { return false; }
bool HasRobotSubUnitByte(vela::mt::Coordinator*) { return false; }
void SetTagEntryMark(rask::mt::TagDun*, uint8_t) {}
