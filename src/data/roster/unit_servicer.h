// The unit servicer: reads and writes the group record of one unit (map cell, facing, AI state). Not one of the
// part servicers; it serves only units that have a group record.
#pragma once
#include <cstdint>

struct ActivationRequest;
struct RobotGroupRecord;

namespace vela::mt {

class Coordinator;

class UnitServicer {
public:
    UnitServicer() = default;
    explicit UnitServicer(Coordinator* unit) : unit_(unit) {}
    virtual ~UnitServicer() = default;

    // Stores the unit when it has a group record; the servicer either way.
    static UnitServicer* Attach(UnitServicer* servicer, Coordinator* unit);
    Coordinator* GetUnit() const { return unit_; }

    // Puts the unit on the map: state bit 3 set and bit 0 cleared, on-map byte 1, cell and facing.
    bool PlaceOnMap(const ActivationRequest& placement) const;
    bool ResetAiState() const;
    bool ClearAiResult() const;
    void SetMapCell(int32_t x, int32_t y) const;
    int32_t GetMapCellX() const;  // unsigned 16-bit; -1 without record
    int32_t GetMapCellY() const;
    bool IsAtCell(int32_t x, int32_t y) const;
    uint8_t GetFacing() const;
    bool IsFacingInMask(uint32_t mask) const;
    bool SetLastThinkFrom(int32_t x, int32_t y) const;
    bool SetLastThinkTo(int32_t x, int32_t y) const;
    bool GetLastThinkFrom(int32_t& x, int32_t& y) const;
    bool GetLastThinkTo(int32_t& x, int32_t& y) const;
    void SetTarget(int32_t robotId, int32_t pilotId) const;
    int32_t GetTargetRobotId() const;
    int32_t GetTargetPilotId() const;
    void SetAiMarker(int32_t value) const;
    int32_t GetAiMarker() const;
    void SetAiResult(int32_t value) const;
    int32_t GetAiResult() const;
    int32_t GetThinkId() const;
    int32_t* GetAiValueSlot(int32_t i) const;  // i 0 or 1; null otherwise
    int32_t* GetThinkIndexSlot() const;
    uint8_t* GetAiCounterSlot() const;
    // The cell read through the AI's variable proxy of the unit.
    bool GetCellPair(int32_t& x, int32_t& y) const;

private:
    RobotGroupRecord* Record() const;
    // The last-think pair starting at byte `at` (0 from, 2 to).
    bool SetThinkPair(int32_t at, int32_t x, int32_t y) const;
    bool GetThinkPair(int32_t at, int32_t& x, int32_t& y) const;
    Coordinator* unit_ = nullptr;
};

// Free unit forms of the unit servicer's queries.
int32_t GetMapCellX(const Coordinator* unit);
int32_t GetMapCellY(const Coordinator* unit);
bool HasGroupRecord(const Coordinator* unit);
bool HasPlacedFlag(const Coordinator* unit);
bool IsPlaced(const Coordinator* unit);
bool IsOnMap(const Coordinator* unit);
bool IsAiControlledOnMap(const Coordinator* unit);
bool IsAiControlledWithActionsSpent(const Coordinator* unit);
bool IsSecondOfTwoActions(Coordinator* unit);
bool IsActionNumberOfThree(Coordinator* unit, int32_t kind);

}  // namespace vela::mt
