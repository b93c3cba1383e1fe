/*
 * Holds the single work block that the AI code shares for the unit now thinking. Its flag word is
 * changed through SetAiWorkFlag or the reference from GetAiFlagWord, and several setters store
 * data and raise the matching flag together, so readers test the flag first.
 */
#include "ai/turn/ai_work.h"

#include "data/ai/ai_flag_word.h"

namespace {

AiWork g_aiWork;

bool IsPairInUse(const int8_t (&pair)[2]) { return pair[0] >= 0 && pair[1] >= 0; }

}  // namespace

AiWork& GetAiWork() { return g_aiWork; }

// Bits outside the mask survive: flags 1011 with a mask of 0011 would leave 1000.
void ResetAiWork() {
    const uint32_t kept = g_aiWork.flags & ~kAiWorkResetMask;
    g_aiWork = AiWork{};
    g_aiWork.flags = kept;
}

bool HasAiWorkFlag(uint32_t flag) { return (g_aiWork.flags & flag) != 0; }

void SetAiWorkFlag(uint32_t flag, bool on) {
    if (on) {
        g_aiWork.flags |= flag;
    } else {
        g_aiWork.flags &= ~flag;
    }
}

bool IsMovingAllowed() { return (g_aiWork.flags & kAiNoMoveMask) == 0; }

void SetMapWeaponAttack(const AiMapWeaponRecord& record) {
    g_aiWork.mapWeaponRecord = record;
    SetAiWorkFlag(kAiMapWeaponReady, true);
}

void SetOrderTargeting(bool cell, bool area, bool reach, bool goal) {
    SetAiWorkFlag(kAiOrderByCell, cell);
    SetAiWorkFlag(kAiOrderByArea, area);
    SetAiWorkFlag(kAiOrderByReach, reach);
    SetAiWorkFlag(kAiOrderByGoal, goal);
    SetAiWorkFlag(kAiOrderTargetingArmed, true);
}

// Fills the first free pair; false when none is left. Coordinates must lie in 0 to 127, as a
// negative half marks a pair free.
bool AddPathCell(int32_t x, int32_t y) {
    for (auto& pair : g_aiWork.pathCells) {
        if (IsPairInUse(pair)) continue;
        pair[0] = static_cast<int8_t>(x);
        pair[1] = static_cast<int8_t>(y);
        SetAiWorkFlag(kAiPathCellsPresent, true);
        return true;
    }
    return false;
}

// Removing the last cell leaves the flag set, so the next call answers 0, not -1.
int32_t PopPathCell(int32_t& x, int32_t& y) {
    if (!HasAiWorkFlag(kAiPathCellsPresent)) return -1;
    for (auto& pair : g_aiWork.pathCells) {
        if (!IsPairInUse(pair)) continue;
        x = pair[0];
        y = pair[1];
        pair[0] = pair[1] = -1;
        return 1;
    }
    return 0;
}

int32_t CountPathCells() {
    if (!HasAiWorkFlag(kAiPathCellsPresent)) return 0;
    int32_t n = 0;
    for (const auto& pair : g_aiWork.pathCells) n += IsPairInUse(pair) ? 1 : 0;
    return n;
}

uint32_t& GetAiFlagWord() { return g_aiWork.flags; }

bool IsAiDestinationDecided() { return HasAiWorkFlag(kAiDestinationDecided); }
