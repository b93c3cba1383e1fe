/*
 * Keeps the TAC state inside the game progress and answers rule questions from it: a query tests
 * whether its option is obtained and returns a fixed bonus, or the neutral value if not. The
 * queries for options 7 to 9 also go through the charged test, which can set the squad's latch, so
 * asking them changes state. Battle damage builds up in one total that the money bonus is computed
 * from, so that bonus has to be read before the total is reset.
 */
#include "unitdev/rules/tac_customise.h"

#include <algorithm>
#include <cstring>

#include "app/progress/game_progress.h"
#include "data/records/pilot_data.h"
#include "data/records/tag_map_state.h"
#include "data/squads/tag_dun.h"
#include "rules/providers/text_table.h"
#include "rules/effects/effect_params.h"
#include "rules/pilots/pilot_values.h"
#include "rules/script_rules/roster_summary.h"
#include "rules/squad_queries.h"
#include "data/unlock_tracking.h"

namespace {

constexpr int32_t kChargedTension = 3;
constexpr uint8_t kSortieMark = 0x80;

bool IsInTable(int32_t i) { return i >= 0 && i < kTacOptionRows; }

// Falling back to row 0 gives the text queries a valid key for any index.
const TacOption& RowOrPlaceholder(int32_t i) { return kTacOptions[IsInTable(i) ? i : 0]; }

bool IsObtained(int32_t i) { return IsInTable(i) && GetTacState().obtained[i] != 0; }

// The charged test of option i. The order matters: only a squad that passes every test gets its latch set.
bool IsChargedFor(rask::mt::TagDun* tag, int32_t i) {
    if (!IsObtained(i)) return false;
    if (!IsTagOnMap(tag) || !IsActivePlayerTag(tag)) return false;
    TagMapState& state = tag->State();
    uint8_t& latch = state.tensionValues[0];
    if (state.tensionGauge < kChargedTension && latch == 0) return false;
    latch = 1;
    return true;
}

}  // namespace

TacState& GetTacState() { return GetGameProgress().tacState; }

int32_t GetTacStage() { return GetTacState().stage; }

void InitTacState(TacState& state) {
    state.stage = 0;
    std::memset(state.obtained, 0, sizeof state.obtained);
    state.damageTotal = 0;
}

void CopyTacState(const TacState& from, TacState& to) {
    to.stage = from.stage;
    std::memcpy(to.obtained, from.obtained, sizeof to.obtained);
    to.damageTotal = from.damageTotal;
}

void SetTacStage(TacState& state, int32_t stage) {
    // A stage outside 0..4 is dropped without a notification, and the old one stays.
    if (stage < 0 || stage > kTacTierMax) return;
    state.stage = stage;
    NotifyTacStageChanged();
}

void ResetTacDamageTotal(TacState& state) { state.damageTotal = 0; }

void AddTacDamageTotal(uint32_t amount) {
    TacState& state = GetTacState();
    // Summed in 64 bits so the cap sees the true sum instead of a wrapped one.
    const uint64_t sum = uint64_t{state.damageTotal} + amount;
    state.damageTotal = static_cast<uint32_t>(std::min<uint64_t>(sum, kTacDamageTotalMax));
}

int32_t GetTacOptionCost(int32_t i) { return IsInTable(i) ? kTacOptions[i].cost : 0; }

const char* GetTacOptionName(int32_t i) { return TextTable::GetLine(RowOrPlaceholder(i).nameKey, 0, {}); }

const char* GetTacOptionTextKey(int32_t i) { return RowOrPlaceholder(i).textKey; }

int32_t CountTacTierMissing(int32_t tier) {
    int32_t missing = 0;
    for (const TacOption& row : kTacOptions) {
        // Tiers 1 to 4 count down from 3 to 0 as options are obtained. Tier 0 would match the
        // placeholder row.
        if (row.tier == tier && !IsObtained(row.index)) ++missing;
    }
    return missing;
}

bool CanAffordTacOption(int32_t i) { return IsInTable(i) && GetChips() >= kTacOptions[i].cost; }

bool IsTacOptionOpen(int32_t i) { return IsInTable(i) && !IsObtained(i); }

int32_t GetTacSpRegenBonus() { return IsObtained(1) ? 3 : 0; }
int32_t GetTacHpEnRegenBonus() { return IsObtained(2) ? 10 : 0; }
int32_t GetTacWillRegenBonus() { return IsObtained(3) ? 2 : 0; }

int32_t GetTacMaxWillBonus(rask::mt::TagDun* tag) { return IsChargedFor(tag, 7) ? 10 : 0; }
int32_t GetCriticalMultiplier(rask::mt::TagDun* tag) { return IsChargedFor(tag, 8) ? 140 : 125; }
int32_t GetTacMoveBonus(rask::mt::TagDun* tag) { return IsChargedFor(tag, 9) ? 1 : 0; }

bool HasTacStartCounterBonus() { return IsObtained(11); }

bool IsTacOptionActiveOnTag(rask::mt::TagDun* tag, int32_t i) { return IsChargedFor(tag, i); }

int32_t GetTacMoneyBonus() {
    const uint32_t total = GetTacState().damageTotal;
    uint32_t bonus = 0;
    // With both options a total of 100000 gives 5000 + 2500 = 7500. The capped total keeps this
    // sum well inside 32 bits.
    if (IsObtained(4)) bonus += total / 20;
    if (IsObtained(6)) bonus += total / 40;
    return static_cast<int32_t>(std::min<uint32_t>(bonus, kTacMoneyBonusMax));
}

int32_t GetTacChipBonus() {
    const int32_t kills = GetStageKillTotal();
    // Options 5 and 6 add up: 8 kills give 80 + 40 = 120.
    return (IsObtained(5) ? 10 * kills : 0) + (IsObtained(6) ? 5 * kills : 0);
}

void ApplyTacSortieBonus(vela::mt::Coordinator* unit, bool skip) {
    if (skip || unit == nullptr) return;
    const bool will = IsObtained(12);
    const bool sp = IsObtained(10);
    ForEachCrewMember(unit, [&](PilotObject* pilot) {
        if (pilot->data == nullptr) return;
        // Every crew pilot with data gets the mark, whether or not an option is obtained; the OR
        // keeps the other bits of subOrder.
        pilot->data->subOrder = static_cast<uint8_t>(pilot->data->subOrder | kSortieMark);
        if (will) AddPilotWill(pilot, 10);
        if (sp) AddPilotSp(pilot, 20);
    });
}
