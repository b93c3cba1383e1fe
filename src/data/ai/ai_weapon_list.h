// The AI's list of candidate weapons of one unit: up to 21 weapons rated by fixed evaluators, sorted and cut to the
// best, with a saved copy of the entries and a backup list. One instance, made on first use.
#pragma once
#include "data/ai/list_entry.h"

#include <cstdint>
#include <memory>

struct WeaponRecord;
class CAiTargetRecord;

namespace vela::mt {

class Coordinator;

inline constexpr int32_t kWeaponListCapacity = 22;  // 21 usable entries and one that ends the array

// Evaluator keys of CListWeapon::Evaluate (the value for a unit and a weapon).
enum WeaponEvaluator : int32_t {
    kEvaluateMaxRange = 1,     // low byte
    kEvaluateMinRange = 2,     // low byte
    kEvaluateAfterMove = 3,    // 1 when usable after moving
    kEvaluatePower = 4,        // 0 unless the weapon is the unit's own and the AI allows it
    kEvaluateFlagBit0 = 5,
    kEvaluateFlagBit1 = 6,
    kEvaluateCanDestroy = 7,   // 1 when it can destroy the simulated attack's target (CBattleRes::CanDestroy)
    kEvaluateNoAmmo = 9,       // 1 when it has no ammunition capacity
};

class CListWeapon {
public:
    static CListWeapon* Instance();
    static void DestroyInstance();
    CListWeapon() = default;
    virtual ~CListWeapon() = default;

    static constexpr int32_t GetCapacity() { return kWeaponListCapacity; }
    int32_t GetCount() const { return count_; }
    // Resets the current entries and the count.
    void Init();
    // The weapon of entry i (0..20) when present (non-zero power); else null.
    const WeaponRecord* GetWeapon(int32_t i) const;
    bool GetValue(int32_t i, int32_t& out) const;
    bool GetSecondaryValue(int32_t i, int32_t& out) const;
    bool SetSecondaryValue(int32_t i, int32_t value);

    // The unit's weapons that the AI marks usable now, in slot order: map weapons with `mapWeapons`, else normal
    // ones; with `afterMoveOnly` only those usable after moving, then cut to what the EN left after the AI's move
    // pays for. Each gets value 255. Whether any remains.
    bool FillUsable(Coordinator* unit, bool afterMoveOnly, bool mapWeapons);
    bool FillUsableMapWeapons(Coordinator* unit, bool afterMoveOnly);
    bool FillUsableNormalWeapons(Coordinator* unit, bool afterMoveOnly);
    // The unit's normal weapons (after-move and affordable ones once the AI's destination is decided) that reach a
    // target and whose map flag equals `mapWeapons`. Whether any remains.
    bool FillAttackWeapons(Coordinator* unit, bool mapWeapons);
    // The weapons of the record's unit (the attack list or the usable normal weapons) that the record accepts.
    bool FillForTarget(const CAiTargetRecord* record, bool useAttackList, bool afterMoveOnly);

    // Primary key of every entry with a weapon = evaluator (WeaponEvaluator); false for another key.
    bool Evaluate(int32_t evaluatorKey, Coordinator* unit);
    // Sort keys 1..6 and 8 name evaluators 4, 2, 1, 5, 6, 7 and 9. Evaluates and sorts the first n entries (-1: the
    // count); false (-1) for another key. The count form answers how many of the first n are non-zero.
    bool EvaluateAndSort(int32_t sortKey, bool ascending, Coordinator* unit, int32_t n);
    int32_t EvaluateSortCount(int32_t sortKey, bool ascending, Coordinator* unit, int32_t n);
    // Evaluates, sorts the whole list and keeps the leading ties; for a yes/no evaluator sorted larger first, the
    // list empties unless the best is a yes. The new count (the count unchanged for an unknown key).
    int32_t EvaluateSortKeep(int32_t evaluatorKey, bool ascending, Coordinator* unit);
    int32_t KeepTopByPower(bool ascending, Coordinator* unit);
    // The after-move weapons of the AI's current unit (the list empties when none is); with `affordable`, then
    // KeepAffordableAfterMove. The count, or that step's result.
    int32_t KeepFlag20(bool affordable);
    // KeepFlag20 with the affordability step, when the list is not empty and `flag` is set; the count.
    int32_t PruneByFlag20(bool flag);
    // The weapons with bit 0 of their flags (the list empties when none has it); the count.
    int32_t KeepTraitBit0();
    // The weapons whose EN cost the AI's current unit can pay after moving to the AI's destination: the count when
    // there is nothing to check (no current unit, destination or move cost); -1 (list empty) when none remains.
    int32_t KeepAffordableAfterMove();
    // The best maximum range of the list (0 for none); the best among the after-move weapons.
    int32_t GetLongestRange(Coordinator* unit);
    int32_t GetLongestFlag20Range(Coordinator* unit);
    // Adds `amount` to the value of every weapon with the trait (2 a special effect for the AI's current unit, 4
    // flag bit 0, 8 flag bit 1); how many.
    int32_t AddBonusByTrait(int32_t trait, int32_t amount);
    void ClearValues();
    void ClearSecondaryValues();
    // Keeps the entries from n on (0 <= first < n <= 21, n <= count); whether it did.
    bool DropFirst(int32_t first, int32_t n);
    // n = -1: the count; false below 1.
    bool SortByValue(bool ascending, int32_t n);
    bool SortByValueB(bool ascending, int32_t n) { return SortByValue(ascending, n); }
    bool SortBySecondaryValue(bool ascending, int32_t n);
    // The current entries and their count into (out of) the saved copy.
    void SaveEntries();
    void RestoreEntries();
    // Keeps the weapons usable after moving (KeepFlag20 without the affordability step) when the list is not empty;
    // whether entries remain.
    bool HasEntries();
    // Both entry arrays and the count into (out of) the backup list, made on first use.
    void StoreBackup();
    void LoadBackup();
    // Resets the entries from n on; the count becomes the number of weapons among the first n. False for n > 20.
    bool Truncate(int32_t n);

private:
    int32_t ResolveCount(int32_t n) const;
    void Add(const WeaponRecord* weapon, int32_t value);
    int32_t KeepYes(int32_t evaluatorKey, Coordinator* unit);
    CListWeapon& Backup();

    ListEntry current_[kWeaponListCapacity];
    ListEntry saved_[kWeaponListCapacity];
    int32_t count_ = 0;
    int32_t savedCount_ = 0;
    std::unique_ptr<CListWeapon> backup_;
};

}  // namespace vela::mt
