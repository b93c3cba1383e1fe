// The AI's list of candidate units: up to 128 units on the map, each rated by one of thirteen fixed measures,
// sorted by that value and cut to the best. One instance, made on first use; filling and rating never allocate.
#pragma once
#include "data/ai/list_entry.h"

#include <cstdint>

namespace vela::mt {

class Coordinator;

inline constexpr int32_t kUnitListCapacity = 128;

// The reference of a measure: a point (y first) and a unit.
struct UnitMeasureReference {
    int32_t y = 0;
    int32_t x = 0;
    Coordinator* unit = nullptr;
};

// Kinds of CListUnit::Evaluate.
enum UnitMeasure : int32_t {
    kMeasureMovement = 1,
    kMeasureHpRecord = 2,       // current HP of the robot's runtime record
    kMeasurePilotLevel = 3,
    kMeasureHp = 4,
    kMeasureDistanceToUnit = 5,  // 0 for the reference unit itself or without one
    kMeasureIsReference = 6,
    kMeasureCarrier = 7,
    kMeasureHpPercent = 8,       // 100 without robot data
    kMeasureCanAttack = 9,       // some weapon of the weapon list passes the simulated attack
    kMeasureDistanceToPoint = 10,
    kMeasureOne = 11,
    kMeasureStatusFlags = 12,    // status bits 0 or 1 of byte 103, or bit 2 of byte 104
    kMeasurePilotFlag17 = 13,
};

class CListUnit {
public:
    using AcceptFunction = bool (*)(Coordinator* unit);
    using ValueFunction = int32_t (*)(Coordinator* unit, void* data);

    static CListUnit* Instance();
    static void DestroyInstance();
    CListUnit() = default;
    virtual ~CListUnit() = default;

    int32_t GetCount() const { return count_; }
    // Null outside 0..127.
    ListEntry* GetEntry(int32_t i);
    Coordinator* GetUnit(int32_t i) const;
    bool GetValue(int32_t i, int32_t& out) const;
    void SetValue(int32_t i, int32_t value);

    void Clear();
    // Resets the entries from n on; the count becomes the number of units among the first n. False for n > 127.
    bool Truncate(int32_t n);
    // Resets [n, end) and recounts the first n; false unless 0 <= n < end <= 128.
    bool TruncateRange(int32_t n, int32_t end);
    // Only this unit; false (list empty) for null.
    bool SetSingle(Coordinator* unit);
    // Every unit on the map in list order; false (list empty) when they number 128 or more.
    bool FillAllMapUnits();
    // The units on the map that the AI may target from `reference` and `accept` takes (all of them for null);
    // true when any was added. 128 candidates or more fail with an empty list.
    bool FillFromMap(Coordinator* reference, AcceptFunction accept);
    // FillFromMap with the units within `range` cells of the reference unit (sum of the differences of x and y,
    // in signed 8-bit arithmetic); false for a null unit or a range below 1.
    bool FillWithinDistance(Coordinator* reference, int32_t range);

    // Primary key of every entry holding a unit = measure `kind` (UnitMeasure); false for another kind or when no
    // entry holds a unit.
    bool Evaluate(int32_t kind, const UnitMeasureReference* reference);
    void EvaluateWith(ValueFunction function, void* data);
    // Evaluates and sorts the first n entries (-1: the count); false for n below 1 or no evaluation.
    bool EvaluateAndSort(int32_t kind, bool ascending, const UnitMeasureReference* reference, int32_t n);
    // As EvaluateAndSort, then how many of the first n have a non-zero value; -1 on failure.
    int32_t EvaluateSortCount(int32_t kind, bool ascending, const UnitMeasureReference* reference, int32_t n);
    // Evaluates, sorts the whole list and keeps the leading ties; the new count (0 on failure).
    int32_t EvaluateSortKeepTop(int32_t kind, bool ascending, const UnitMeasureReference* reference);
    int32_t KeepTopByMovement(bool ascending);
    int32_t KeepTopByHp(bool ascending);
    // Keeps the units within `range` cells of `unit` (Manhattan distance), in their order; whether any is left.
    bool KeepWithinReach(Coordinator* unit, int32_t range);
    // The units nearest to `unit`, ties kept; the new count.
    int32_t KeepNearest(Coordinator* unit);
    int32_t KeepTopTies();
    // The units in the closed rectangle, ties of the sort kept; 0 when none lies inside, -1 for a rectangle that is
    // inverted, negative or off the map.
    int32_t KeepInRect(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
    // n = -1: the count. SortByValue: true for n 0 or 1, false below -1. SortByTertiaryKey: false below 1.
    bool SortByValue(bool ascending, int32_t n);
    bool SortByTertiaryKey(bool ascending, int32_t n);
    // Swaps entry 0 with a random entry (plat::os::GameRandom); false for an empty list.
    bool MoveRandomToFront();
    // The first index below the count whose unit's value is above threshold; -1 for none.
    int32_t FindFirstAbove(int32_t threshold) const;

private:
    int32_t CountUnits(int32_t n) const;
    int32_t ResolveCount(int32_t n) const;

    int32_t count_ = 0;
    ListEntry entries_[kUnitListCapacity + 1];
};

}  // namespace vela::mt
