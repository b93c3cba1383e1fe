// The roster wrapper: a singleton facade with two jobs. After the registration manager has carried out a change, it
// runs the kind's follow-up rule operation through a table of thirteen notifications, handing over the change record
// and the units or list that the change touched (a caller stores those right before Notify). And it offers thin
// wrappers through which the data model, the Lua loaders, the dialogue layer and the AI reach other subsystems.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct lua_State;
struct WeaponRecord;
struct RobotObject;
class CoordinatorListMng;

namespace vela::mt {

class Coordinator;
struct ChangeRecord;

// What a notification hands to its rule operation.
struct NotifyContext {
    const ChangeRecord* record = nullptr;
    Coordinator* unit = nullptr;
    Coordinator* first = nullptr;
    Coordinator* second = nullptr;
    CoordinatorListMng* list = nullptr;
};

// The rule operations of the notification table, one per invoker form.
using UnitOperation = bool (*)(const ChangeRecord& record, Coordinator* unit);
using ListOperation = bool (*)(const ChangeRecord& record, CoordinatorListMng* list);
using PairOperation = bool (*)(const ChangeRecord& record, Coordinator* first, Coordinator* second);
using RecordOperation = bool (*)(const ChangeRecord& record);

// One operation slot: the operation of its invoker form (the others null).
struct OperationSlot {
    UnitOperation unit = nullptr;
    ListOperation list = nullptr;
    PairOperation pair = nullptr;
    RecordOperation record = nullptr;
};

enum class Invoker : uint8_t { U, L, P, R };

struct NotifyEntry {
    int32_t slot;
    Invoker invoker;
};

inline constexpr int32_t kNotifyEntryCount = 13;
inline constexpr int32_t kOperationSlotCount = 14;

// {out unit, its robot slot, code} for a shape-change target.
struct ShapeTarget {
    Coordinator* unit = nullptr;
    RobotObject* robot = nullptr;
    int32_t code = -1;
};

class WrapDabrin {
public:
    static WrapDabrin* Instance();
    static void DestroyInstance();
    virtual ~WrapDabrin();

    // Notification context setters.
    void SetUnit(Coordinator* unit) { context_.unit = unit; }
    void SetList(CoordinatorListMng* list) { context_.list = list; }
    void SetUnits(Coordinator* first, Coordinator* second) {
        context_.first = first;
        context_.second = second;
    }
    // Both units; notification 7 then moves robots for kind 1 and pilots otherwise.
    void SetPair(Coordinator* first, Coordinator* second, int32_t kind);
    // Stores the record and runs table entry `index` (0..12) through its invoker; false outside.
    bool Notify(int32_t index, const ChangeRecord& record);
    const NotifyContext& Context() const { return context_; }
    // The operation in a slot (0..13); tests swap one to watch what a notification hands over.
    const OperationSlot& GetSlot(int32_t slot) const;
    OperationSlot ReplaceSlot(int32_t slot, OperationSlot operation);

    // Runs the script pack's source for the path: the path map first, then the pack's own names; 3 for neither.
    int32_t RunPackedScript(lua_State* state, const char* path) const;

private:
    WrapDabrin();
    NotifyContext context_;
    OperationSlot slots_[kOperationSlotCount];
    std::map<std::string, int32_t> pathMap_;
};

// The notification table (index = registration kind).
const NotifyEntry& GetNotifyEntry(int32_t index);

}  // namespace vela::mt
