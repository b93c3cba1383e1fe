/*
 * Routes a finished roster change to its rule operation and a script path to its preloaded chunk.
 * The constructor fills the operation slots and the path map; callers then store units or a list
 * in the context, and Notify picks the table entry, its slot and the invoker that decides which
 * context fields are passed on. The context and slot 7 keep their values between calls, so the
 * setters must run before the Notify that relies on them.
 */
#include "data/roster/wrap_dabrin.h"

#include "data/director/startup_values.h"
#include "data/roster/change_record.h"
#include "data/unit_rules.h"
#include "data/providers/preloaded_scripts.h"

namespace vela::mt {

namespace {

WrapDabrin* g_wrap = nullptr;

constexpr int32_t kPairSlot = 7;

// Slot i serves table entry i; slot 13 has no entry.
constexpr NotifyEntry kNotifyTable[kNotifyEntryCount] = {
    {0, Invoker::U},  {1, Invoker::L}, {2, Invoker::L},  {3, Invoker::L},  {4, Invoker::P},
    {5, Invoker::U},  {6, Invoker::U}, {7, Invoker::P},  {8, Invoker::L},  {9, Invoker::R},
    {10, Invoker::U}, {11, Invoker::L}, {12, Invoker::L},
};

struct ScriptPath {
    const char* path;
    int32_t source;
};

// Each path is paired with the chunk index given to RunPreloadedChunk. Lookup is by exact text, so
// rask1_ and Rask1_ are different names.
constexpr ScriptPath kScriptPaths[] = {
    {kLuaUtilityScriptPath, 8},
    {"/CommonData/MtData/lua_pool/rask1_Cs_RuntimeDataSet.lua", 6},
    {kAiConfigurationScriptPath, 2},
    {kDataModelConfigurationScriptPath, 3},
    {"/CommonData/MtData/lua_pool/Rask1_EtcDefinition.lua", 7},
    {"/CommonData/MtData/lua_pool/rask1_AI_RuntimeDataSet.lua", 4},
    {"/CommonData/MtData/lua_pool/rask1_AI_SrcDataForDebug.lua", 5},
};

// The four helpers fill one pointer each, by position, so they must follow the field order of
// OperationSlot.
OperationSlot UnitSlot(UnitOperation op) { return OperationSlot{op, nullptr, nullptr, nullptr}; }
OperationSlot ListSlot(ListOperation op) { return OperationSlot{nullptr, op, nullptr, nullptr}; }
OperationSlot PairSlot(PairOperation op) { return OperationSlot{nullptr, nullptr, op, nullptr}; }
OperationSlot RecordSlot(RecordOperation op) { return OperationSlot{nullptr, nullptr, nullptr, op}; }

}  // namespace

// An index outside the table answers entry 0, whereas Notify refuses it.
const NotifyEntry& GetNotifyEntry(int32_t index) {
    return kNotifyTable[index >= 0 && index < kNotifyEntryCount ? index : 0];
}

// The form of each slot must match the invoker of its table entry. Slot 9 holds a record operation
// because entry 9 uses Invoker::R; with another form Notify would find a null pointer and just
// return false.
WrapDabrin::WrapDabrin() {
    slots_[0] = UnitSlot(JoinUnitRequest);
    slots_[1] = ListSlot(UpgradeRobotRequest);
    slots_[2] = ListSlot(GrantToListRequest);
    slots_[3] = ListSlot(RefreshListRequest);
    slots_[4] = PairSlot(TransferUnitRequest);
    slots_[5] = UnitSlot(ReleaseRobotRequest);
    slots_[6] = UnitSlot(RefreshLinkedRequest);
    slots_[kPairSlot] = PairSlot(MovePilotRequest);
    slots_[8] = ListSlot(MarkRobotRequest);
    slots_[9] = RecordSlot(AddPartsRequest);
    slots_[10] = UnitSlot(CleanRobotRequest);
    slots_[11] = ListSlot(RefreshListRequest);
    slots_[12] = ListSlot(RefreshListRequest);
    slots_[13] = ListSlot(RefreshListRequest);
    for (const ScriptPath& entry : kScriptPaths) pathMap_.emplace(entry.path, entry.source);
}

WrapDabrin::~WrapDabrin() = default;

WrapDabrin* WrapDabrin::Instance() {
    if (g_wrap == nullptr) g_wrap = new WrapDabrin();
    return g_wrap;
}

// Pointers from earlier Instance calls dangle afterwards. The next Instance call builds a new
// wrapper with an empty context and the default slots.
void WrapDabrin::DestroyInstance() {
    delete g_wrap;
    g_wrap = nullptr;
}

void WrapDabrin::SetPair(Coordinator* first, Coordinator* second, int32_t kind) {
    SetUnits(first, second);
    // The choice lasts until the next SetPair, even across SetUnits, and it overwrites an
    // operation put into slot 7 by ReplaceSlot.
    slots_[kPairSlot] = PairSlot(kind == 1 ? MoveRobotRequest : MovePilotRequest);
}

bool WrapDabrin::Notify(int32_t index, const ChangeRecord& record) {
    if (index < 0 || index >= kNotifyEntryCount) return false;
    // Only the address is kept, so Context().record is valid no longer than the caller's record.
    context_.record = &record;
    const NotifyEntry& entry = kNotifyTable[index];
    const OperationSlot& slot = slots_[entry.slot];
    switch (entry.invoker) {
        case Invoker::U: return slot.unit != nullptr && slot.unit(record, context_.unit);
        case Invoker::L: return slot.list != nullptr && slot.list(record, context_.list);
        case Invoker::P: return slot.pair != nullptr && slot.pair(record, context_.first, context_.second);
        case Invoker::R: return slot.record != nullptr && slot.record(record);
    }
    return false;
}

const OperationSlot& WrapDabrin::GetSlot(int32_t slot) const {
    return slots_[slot >= 0 && slot < kOperationSlotCount ? slot : 0];
}

// Returns the old operation by value so that the caller can put it back later; a slot out of range
// changes nothing and gives an empty one.
OperationSlot WrapDabrin::ReplaceSlot(int32_t slot, OperationSlot operation) {
    if (slot < 0 || slot >= kOperationSlotCount) return OperationSlot{};
    const OperationSlot old = slots_[slot];
    slots_[slot] = operation;
    return old;
}

int32_t WrapDabrin::RunPackedScript(lua_State* state, const char* path) const {
    // Must come before the map lookup, which builds a std::string from the path and cannot take
    // null.
    if (path == nullptr) return 3;
    if (const auto found = pathMap_.find(path); found != pathMap_.end()) {
        return RunPreloadedChunk(state, found->second);
    }
    int32_t index = 0;
    if (FindPreloadedChunk(path, index)) return RunPreloadedChunk(state, index);
    return 3;
}

}  // namespace vela::mt
