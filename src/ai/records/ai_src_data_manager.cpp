/*
 * Picks the list of think records for a key and answers questions about the one in force. Load
 * takes the list from ChooseThinkData and makes its first record current; SwitchRecordIfDue can
 * later move current_ to another record of that list, and the getters follow at once. GetMoveOrder
 * feeds the area and state tests, and IsOrderReached in turn drives the arrival switch. Some of
 * these tests read the current unit of the AI's work state, so it must be set before they are
 * asked.
 */
#include "ai/records/ai_src_data_manager.h"

#include "data/ai/ai_save_data_manager.h"
#include "data/ai/ai_services.h"
#include "ai/turn/ai_work.h"
#include "data/ai/ai_by_lua.h"
#include "data/ai/ai_think_data.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/roster/unit_servicer.h"
#include "data/services/story_services.h"

namespace {

using rask::mt::AiThinkData;
using Byte = AiThinkData::ThinkByte;

// One record shared by every unit that falls back to it, and rewritten in place at each
// ChooseThinkData call, so changes made to it do not last.
AiThinkData g_defaultRecord;
AiThinkData* g_defaultList[2] = {&g_defaultRecord, nullptr};

// Flags 15 (strike while waiting, carry on, map weapons, within reach only); no ids, order or area; class rule 125;
// turn gate 0 (never moves); map weapons aimed at 3 hostile squads or more and no other; responses counter-attack.
void RebuildDefaultRecord() {
    AiThinkData& r = g_defaultRecord;
    r.first = 15;
    for (int i = 0; i < 3; ++i) r.SetLabel(i, {});
    for (uint32_t& v : r.values) v = 0xFFFFFFFFu;
    for (int i = 0; i < 6; ++i) r.shorts[i] = 0xFFFF;
    r.shorts[6] = 28672;
    r.unsetByte = 0;
    for (uint8_t& b : r.bytes) b = 0;
    r.bytes[Byte::kClassRule] = 125;
    r.bytes[Byte::kMapWeaponMinHostile] = 3;
    // A limit of 1 admits no other squad, because IsAcceptableMapAttack asks for fewer than the
    // limit; 0 would lift the limit.
    r.bytes[Byte::kMapWeaponOthersLimit] = 1;
    r.bytes[Byte::kResponseMode] = 1;
}

// Stops at the closing null or after five records, so a null list counts as 0 and a sixth record
// is out of reach of FindRecordByKind.
int32_t CountRecords(AiThinkData* const* records) {
    int32_t n = 0;
    while (records != nullptr && n < kAiMaxThinkRecords && records[n] != nullptr) ++n;
    return n;
}

}  // namespace

AiThinkData* const* ChooseThinkData(int32_t key) {
    rask::mt::AI_ByLua* lua = rask::mt::AI_ByLua::Instance();
    AiThinkData* const* found = nullptr;
    if (lua->Load(key)) found = lua->GetThinkRecordList();
    // A successful load can still give a null list, so the test is on the list and not on the
    // load; key 0 is tried in both cases.
    if (found == nullptr && lua->LoadWithFixedKey(0)) found = lua->GetThinkRecordList();
    RebuildDefaultRecord();
    return found != nullptr ? found : g_defaultList;
}

CAiSrcDataManager* CAiSrcDataManager::Instance() {
    return HeapSingleton<CAiSrcDataManager>::Exists() ? HeapSingleton<CAiSrcDataManager>::Get() : nullptr;
}
void CAiSrcDataManager::DestroyInstance() { HeapSingleton<CAiSrcDataManager>::Destroy(); }
CAiSrcDataManager* GetCAiSrcDataManager() { return HeapSingleton<CAiSrcDataManager>::Get(); }

bool CAiSrcDataManager::Load(int32_t /*value*/, int32_t key) {
    hasAlternatives_ = false;
    records_ = ChooseThinkData(key);
    current_ = records_[0];
    hasAlternatives_ = CountRecords(records_) >= 2;
    return true;
}

bool CAiSrcDataManager::SelectRecord(const AiThinkData* record) {
    if (record == nullptr) return false;
    current_ = record;
    return true;
}

// Kinds above 4, such as the 10 that GetSwitchKind gives without a record, are answered before the
// search; with duplicates the earlier record wins.
const AiThinkData* CAiSrcDataManager::FindRecordByKind(int32_t kind) const {
    if (kind > kSwitchArrived) return nullptr;
    const int32_t n = CountRecords(records_);
    for (int32_t i = 0; i < n; ++i) {
        if (records_[i]->Byte(Byte::kSwitchKind) == kind) return records_[i];
    }
    return nullptr;
}

// The four conditions are tried in a fixed order and the first that holds ends the call, so a set
// flag wins over an elapsed count. Skipping the current record's own kind keeps it from being
// selected again on every call.
bool CAiSrcDataManager::SwitchRecordIfDue() {
    const int32_t kind = GetSwitchKind();
    if (kind != kSwitchByFlag) {
        const AiThinkData* r = FindRecordByKind(kSwitchByFlag);
        if (r != nullptr && r->SwitchFlag() <= kLastSwitchFlag && GameFlagIsSet(r->SwitchFlag())) {
            return SelectRecord(r);
        }
    }
    if (kind != kSwitchThruTurn) {
        const AiThinkData* r = FindRecordByKind(kSwitchThruTurn);
        vela::mt::Coordinator* unit = GetAiWork().currentUnit;
        CAiSaveDataManager* saved = CAiSaveDataManager::Instance();
        // The count is reached at equality: a threshold of 3 switches at a think count of 3. An
        // exempt unit's count is read one lower, so it switches when the stored counter is 4.
        if (r != nullptr && unit != nullptr && saved != nullptr &&
            saved->GetThinkCount(unit) >= r->Byte(Byte::kSwitchCount)) {
            return SelectRecord(r);
        }
    }
    if (kind != kSwitchNotExist) {
        const AiThinkData* r = FindRecordByKind(kSwitchNotExist);
        // An id of -1 names no target and must not pass for a target that is gone.
        if (r != nullptr && r->FixedTargetId() != -1 && FindUnitByPilotId(r->FixedTargetId()) == nullptr) {
            return SelectRecord(r);
        }
    }
    if (kind != kSwitchArrived) {
        const AiThinkData* r = FindRecordByKind(kSwitchArrived);
        // This asks about the order of the record still in force, so it has to run before the
        // selection replaces that order.
        if (r != nullptr && IsOrderReached()) {
            SelectRecord(r);
            SetAiWorkFlag(kAiStayThisTurn, true);
            return true;
        }
    }
    return false;
}

uint32_t CAiSrcDataManager::GetFlags() const { return current_ != nullptr ? current_->Flags() : 0; }
int32_t CAiSrcDataManager::GetEscortId() const { return current_ != nullptr ? current_->EscortId() : -1; }
int32_t CAiSrcDataManager::GetFixedTargetId() const { return current_ != nullptr ? current_->FixedTargetId() : -1; }
int32_t CAiSrcDataManager::GetProtectedId() const { return current_ != nullptr ? current_->ProtectedId() : -1; }
int32_t CAiSrcDataManager::GetOrderKind() const { return current_ != nullptr ? current_->OrderKind() : -1; }
int32_t CAiSrcDataManager::GetOrderY() const { return current_ != nullptr ? current_->OrderY() : 0; }
int32_t CAiSrcDataManager::GetSwitchFlag() const { return current_ != nullptr ? current_->SwitchFlag() : 0; }

namespace {
int32_t ByteOr(const AiThinkData* record, Byte field, int32_t none) {
    return record != nullptr ? record->Byte(field) : none;
}
}  // namespace

int32_t CAiSrcDataManager::GetClassRule() const { return ByteOr(current_, Byte::kClassRule, 0); }
int32_t CAiSrcDataManager::GetSwitchKind() const { return ByteOr(current_, Byte::kSwitchKind, 10); }
int32_t CAiSrcDataManager::GetSwitchCount() const { return ByteOr(current_, Byte::kSwitchCount, 0); }
int32_t CAiSrcDataManager::GetTurnGate() const { return ByteOr(current_, Byte::kTurnGate, 1); }
int32_t CAiSrcDataManager::GetMapWeaponMinHostile() const { return ByteOr(current_, Byte::kMapWeaponMinHostile, -1); }
int32_t CAiSrcDataManager::GetMapWeaponOthersLimit() const {
    return ByteOr(current_, Byte::kMapWeaponOthersLimit, -1);
}
int32_t CAiSrcDataManager::GetFocusGroup() const { return ByteOr(current_, Byte::kFocusGroup, 0); }
int32_t CAiSrcDataManager::GetReachLevel() const { return ByteOr(current_, Byte::kReachLevel, 0); }
int32_t CAiSrcDataManager::GetResponseMode() const { return ByteOr(current_, Byte::kResponseMode, 0); }
int32_t CAiSrcDataManager::GetResponseSpread() const { return ByteOr(current_, Byte::kResponseSpread, 4); }
int32_t CAiSrcDataManager::GetAiMode() const { return ByteOr(current_, Byte::kAiMode, 0); }
int32_t CAiSrcDataManager::GetPreferMode() const { return ByteOr(current_, Byte::kPreferMode, 0); }
int32_t CAiSrcDataManager::GetRobotChoice() const { return ByteOr(current_, Byte::kRobotChoice, 0); }
int32_t CAiSrcDataManager::GetAttackTag() const { return ByteOr(current_, Byte::kAttackTag, 0); }

bool CAiSrcDataManager::GetMoveOrder(int32_t& kind, int32_t& y, int32_t& x1, int32_t& y1, int32_t& x2,
                                     int32_t& y2) const {
    if (current_ == nullptr || current_->OrderKind() == -1) return false;
    kind = current_->OrderKind();
    y = current_->OrderY();
    x1 = current_->OrderRect(0);
    y1 = current_->OrderRect(1);
    x2 = current_->OrderRect(2);
    y2 = current_->OrderRect(3);
    return true;
}

bool CAiSrcDataManager::GetOrderArea(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const {
    int32_t kind = 0;
    int32_t y = 0;
    int32_t a = 0, b = 0, c = 0, d = 0;
    // Reads into locals so the caller's values stay as they were on failure; 0 is a valid
    // coordinate.
    if (!GetMoveOrder(kind, y, a, b, c, d) || a < 0 || b < 0 || c < 0 || d < 0) return false;
    x1 = a;
    y1 = b;
    x2 = c;
    y2 = d;
    return true;
}

bool CAiSrcDataManager::IsEdgeOrder() const {
    const int32_t kind = GetOrderKind();
    return kind >= kOrderLeaveTop && kind <= kOrderLeaveLeft;
}

bool CAiSrcDataManager::IsEscortOrder() const { return GetOrderKind() == kOrderApproachEscort; }

// The kind doubles as the target's x: kind 12 with y 7 is a cell order, while 101 to 105 are taken
// as edge and escort orders whatever y holds.
bool CAiSrcDataManager::IsCellOrder() const {
    const int32_t kind = GetOrderKind();
    return current_ != nullptr && kind != -1 && GetOrderY() != -1 &&
           !(kind >= kOrderLeaveTop && kind <= kOrderApproachEscort);
}

int32_t CAiSrcDataManager::GetMoveOrderState() const {
    vela::mt::Coordinator* unit = GetAiWork().currentUnit;
    if (unit == nullptr || current_ == nullptr) return -2;
    int32_t kind = 0, y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!GetMoveOrder(kind, y, x1, y1, x2, y2)) return -1;
    if (kind == kOrderApproachEscort) return 0;
    const int32_t ux = vela::mt::GetMapCellX(unit);
    const int32_t uy = vela::mt::GetMapCellY(unit);
    switch (kind) {
        case 101: if (uy == 0) return 2; break;
        case 102: if (ux == GetMapWidth() - 1) return 2; break;
        case 103: if (uy == GetMapHeight() - 1) return 2; break;
        case 104: if (ux == 0) return 2; break;
        default: break;
    }
    int32_t ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
    // The bounds are inclusive, and the area is tested before the target cell, so a unit standing
    // on a target inside the area gets 3 and not 1. An edge order with an area can also end here
    // before the unit is at its edge.
    if (GetOrderArea(ax1, ay1, ax2, ay2) && ux >= ax1 && ux <= ax2 && uy >= ay1 && uy <= ay2) return 3;
    if (ux == kind && uy == y) return 1;
    return 0;
}

bool CAiSrcDataManager::IsOrderReached() const {
    const int32_t state = GetMoveOrderState();
    return state >= 1 && state <= 3;
}

// Counts each unit walked over, so the index is the place in the iterator's order: a match on the
// third unit gives 2. -1 means either no protected id or no such unit on the map.
int32_t CAiSrcDataManager::GetUnitIndex() const {
    const int32_t id = GetProtectedId();
    if (id == -1) return -1;
    vela::mt::ListCoordIterator it(vela::mt::GetUnitListOnMap());
    int32_t index = 0;
    for (vela::mt::Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next(), ++index) {
        if (vela::mt::Coordinator::GetPilotId(unit) == id) return index;
    }
    return -1;
}
