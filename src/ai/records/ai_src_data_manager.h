// The think records of the unit the AI thinks for: the unit's records (from the Lua source, else its defaults, else
// the built-in record), the one in force, the switch to an alternative record when its condition is met, and one
// question per field with a fixed answer while no record is in force.
#pragma once
#include <cstdint>

namespace rask::mt {
class AiThinkData;
}

inline constexpr int32_t kAiMaxThinkRecords = 5;

// Switch kinds of a think record.
inline constexpr int32_t kSwitchByFlag = 1;
inline constexpr int32_t kSwitchThruTurn = 2;
inline constexpr int32_t kSwitchNotExist = 3;
inline constexpr int32_t kSwitchArrived = 4;
// Game flags above this never switch a record in.
inline constexpr int32_t kLastSwitchFlag = 1158;

// Think record flag bits.
inline constexpr uint32_t kThinkStrikeWhileWaiting = 1u << 0;
inline constexpr uint32_t kThinkCarryOnAfterOrders = 1u << 1;
inline constexpr uint32_t kThinkMapWeapons = 1u << 2;
inline constexpr uint32_t kThinkWithinReachOnly = 1u << 3;
inline constexpr uint32_t kThinkPreferDestroyable = 1u << 4;
inline constexpr uint32_t kThinkPreferWeakestNearest = 1u << 5;
inline constexpr uint32_t kThinkStrikeTestNarrowing = 1u << 6;
inline constexpr uint32_t kThinkPreferNearest = 1u << 7;
inline constexpr uint32_t kThinkSeekPartner = 1u << 8;

// Order kinds: 101-104 leave by the top, right, bottom, left edge; 105 approach the escort unit; any other value
// is the x of a target cell.
inline constexpr int32_t kOrderLeaveTop = 101;
inline constexpr int32_t kOrderLeaveLeft = 104;
inline constexpr int32_t kOrderApproachEscort = 105;

// The list the AI uses for a unit's key: the Lua source's records for the key, else the Lua defaults, else the
// built-in default list (its one record is rebuilt at every call). Never null; null-terminated.
rask::mt::AiThinkData* const* ChooseThinkData(int32_t key);

class CAiSrcDataManager {
public:
    // The singleton, null while none exists.
    static CAiSrcDataManager* Instance();
    static void DestroyInstance();
    virtual ~CAiSrcDataManager() = default;

    // Chooses the records of the key (value is not used) and makes the first current; true.
    bool Load(int32_t value, int32_t key);
    // False for null.
    bool SelectRecord(const rask::mt::AiThinkData* record);
    // The first record whose switch kind is `kind`; null for a kind above 4 or when none has it.
    const rask::mt::AiThinkData* FindRecordByKind(int32_t kind) const;
    // Selects the first alternative whose condition holds (flag, thru turn, not exist, arrived; the current record's
    // own kind skipped); whether one was selected.
    bool SwitchRecordIfDue();
    bool HasAlternatives() const { return hasAlternatives_; }
    const rask::mt::AiThinkData* Current() const { return current_; }

    // The current record's fields; while none is current: flags 0, the ids, order kind and the two map-weapon
    // limits -1, switch kind 10, turn gate 1, response spread 4, the rest 0.
    uint32_t GetFlags() const;
    bool HasFlag(uint32_t flag) const { return (GetFlags() & flag) != 0; }
    int32_t GetEscortId() const;
    int32_t GetFixedTargetId() const;
    int32_t GetProtectedId() const;
    int32_t GetOrderKind() const;
    int32_t GetOrderY() const;
    int32_t GetSwitchFlag() const;
    int32_t GetClassRule() const;
    int32_t GetSwitchKind() const;
    int32_t GetSwitchCount() const;
    int32_t GetTurnGate() const;
    int32_t GetMapWeaponMinHostile() const;
    int32_t GetMapWeaponOthersLimit() const;
    int32_t GetFocusGroup() const;
    int32_t GetReachLevel() const;
    int32_t GetResponseMode() const;
    int32_t GetResponseSpread() const;
    int32_t GetAiMode() const;
    int32_t GetPreferMode() const;
    int32_t GetRobotChoice() const;
    int32_t GetAttackTag() const;

    // The order: false without record or order.
    bool GetMoveOrder(int32_t& kind, int32_t& y, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    // False without order or when a coordinate of the area is negative.
    bool GetOrderArea(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    bool IsEdgeOrder() const;
    bool IsEscortOrder() const;
    bool IsCellOrder() const;
    // -2 without current unit or record; -1 without order; 0 for the escort order; 2 on the edge an edge order
    // names; 3 inside the order's area; 1 on the order's target cell; 0 otherwise.
    int32_t GetMoveOrderState() const;
    bool IsOrderReached() const;

    // What the data model's candidate walk asks: the index among the units on the map of the protected unit (-1
    // none), the excluded class rule, and the value a response hands on (the attack tag).
    int32_t GetUnitIndex() const;
    int32_t GetSideCode() const { return GetClassRule(); }
    int32_t GetResponseValue() const { return GetAttackTag(); }
    // Load (0, the think id); false when nothing could be chosen.
    bool LoadThinkData(int32_t thinkId) { return Load(0, thinkId); }

private:
    bool hasAlternatives_ = false;
    rask::mt::AiThinkData* const* records_ = nullptr;
    const rask::mt::AiThinkData* current_ = nullptr;
};

// The singleton, created on first use.
CAiSrcDataManager* GetCAiSrcDataManager();
