/*
 * Implements the squads' slot checks, map state and fixed pool. The manager hands out tags from
 * one array by party id, while the queries over squads go by occupied slots instead, so a tag
 * counts there as soon as it holds a unit. State moves both ways between a tag and the group
 * record of its slot-0 unit: it is loaded from the record, and written back for deployed tags. A
 * shared stamp rises with slot writes so that indexes over the squads can notice they are stale.
 */
#include "data/squads/tag_dun.h"

#include <cstdlib>
#include <cstring>

#include "data/crews/pilot_relation.h"
#include "data/forms/shape_change.h"
#include "data/roster/robot_servicer.h"

namespace rask::mt {

namespace {

// Slot containers keep plain pointers to these objects, so they must live as long as any tag.
// Having no fields, one of each serves all tags.
const TagImplBaseOfBaseDun kTagImplBase{};
const TagImplNormalDun kTagImplNormal{};
const TagImplForciblyDun kTagImplForcibly{};

// Indexed by group, not by side: group 1 covers sides 12 to 15, group 2 sides 4 to 7.
constexpr uint16_t kSideGroupMasks[4] = {0x000F, 0xF000, 0x00F0, 0x0F00};

struct SideGroupPair {
    int32_t side;
    int32_t group;
};
// The closing -1 entry matches any side not found before it, so it must stay last.
constexpr SideGroupPair kSideGroups[17] = {{0, 0},  {1, 0},  {2, 0},  {3, 0},  {4, 2},  {5, 2},
                                           {6, 2},  {7, 2},  {8, 3},  {9, 3},  {10, 3}, {11, 3},
                                           {12, 1}, {13, 1}, {14, 1}, {15, 1}, {-1, 0}};

TagManagerDun* g_tagManager = nullptr;
uint64_t g_squadSlotsStamp = 0;

}  // namespace

void NoteSquadSlotsChanged() { ++g_squadSlotsStamp; }
uint64_t GetSquadSlotsStamp() { return g_squadSlotsStamp; }

const TagImplBaseOfBaseDun& GetTagImplBase() { return kTagImplBase; }
const TagImplNormalDun& GetTagImplNormal() { return kTagImplNormal; }
const TagImplForciblyDun& GetTagImplForcibly() { return kTagImplForcibly; }

// The limit of 96 bytes leaves room for the terminator in the 97-byte buffer. The length is
// checked before anything is written, so a refused text leaves the old name whole.
bool TagBaseDun::SetDisplayName(const char* text) {
    if (text == nullptr) return false;
    const size_t length = std::strlen(text);
    if (length > kTagNameMaxLength) return false;
    std::memcpy(name_.data(), text, length);
    name_[length] = '\0';
    return true;
}

TagMapState BlankTagMapState() {
    TagMapState state{};
    state.carrierLink = -1;
    return state;
}

// The slot container starts with the base rule object, which reports neither normal nor forcible;
// this replaces it with the normal one.
TagDun::TagDun() : state_(BlankTagMapState()) { UseNormalRules(); }

void TagDun::SetMapXY(int16_t x, int16_t y) {
    if (Unit() == nullptr) return;
    state_.x = x;
    state_.y = y;
}

RobotGroupRecord* TagDun::GetLeadGroupRecord() const {
    const vela::mt::Coordinator* unit = Unit();
    return unit != nullptr ? unit->GetGroupRecord() : nullptr;
}

bool TagDun::ListUnits(std::vector<vela::mt::Coordinator*>& out) const {
    out.clear();
    if (Unit() != nullptr) out.push_back(Unit());
    return !out.empty();
}

// Looks at two slots at most, and SlotCount ends the loop after slot 0 for a one-slot tag.
vela::mt::Coordinator* TagDun::FindUnitByRobotObject(const RobotObject* robot) const {
    if (robot == nullptr) return nullptr;
    for (int32_t slot = 0; slot < 2 && slot < SlotCount(); ++slot) {
        vela::mt::Coordinator* unit = SlotAt(slot);
        if (unit != nullptr && unit->robot == robot) return unit;
    }
    return nullptr;
}

void TagDun::LoadStateFromGroupRecord() {
    const RobotGroupRecord* record = GetLeadGroupRecord();
    if (record == nullptr) return;
    state_.mirrored142 = record->aiCounter;
    // Bit 0 is the control bit and the mirrored value sits above it: control 1 and value 3 give 7.
    // CopySquadStateToGroupRecord splits them the same way.
    state_.aiBits = static_cast<uint8_t>((record->aiControl & 1u) | (record->mirroredValue << 1));
    state_.value140 = static_cast<int16_t>(record->aiResult);
    std::memcpy(state_.mirrored128, &record->aiValue0, 4);
    std::memcpy(state_.mirrored128 + 4, &record->aiValue1, 4);
}

// RemoveAt asks MayRemove and not MayClear, so this also empties a forcible tag, on which Clear
// does nothing. Slots emptied before a refusal stay empty.
bool TagDun::EmptySlots(TagDun* tag) {
    if (tag == nullptr) return false;
    for (int32_t slot = 0; slot < tag->SlotCount(); ++slot) {
        if (tag->SlotAt(slot) != nullptr && !tag->RemoveAt(slot)) return false;
    }
    return true;
}

TagManagerDun* TagManagerDun::Instance() {
    if (g_tagManager == nullptr) g_tagManager = new TagManagerDun();
    return g_tagManager;
}

// Tag pointers obtained earlier point into the deleted array and must not be used afterwards.
void TagManagerDun::DestroyInstance() {
    delete g_tagManager;
    g_tagManager = nullptr;
}

bool TagManagerDun::Exists() { return g_tagManager != nullptr; }

TagDun* TagManagerDun::FindById(int32_t partyId) {
    if (partyId == -1) return nullptr;
    for (auto& tag : tags_) {
        if (tag.GetPartyId() == partyId) return &tag;
    }
    return nullptr;
}

// The lowest free position wins, so a released id is given out again. Position 0 gives id 1, so 0
// is never assigned here.
TagDun* TagManagerDun::Allocate() {
    for (size_t i = 0; i < tags_.size(); ++i) {
        if (tags_[i].GetPartyId() == -1) {
            tags_[i].SetPartyId(static_cast<int32_t>(i) + 1);
            return &tags_[i];
        }
    }
    return nullptr;
}

// Compares addresses only and never reads through the pointer, so null or a tag from elsewhere
// simply gives false.
bool TagManagerDun::Contains(const TagDun* tag) const {
    for (const auto& own : tags_) {
        if (&own == tag) return true;
    }
    return false;
}

// Only the id is reset; the slot and the map state stay as they are.
void TagManagerDun::Release(TagDun* tag) {
    if (tag != nullptr && Contains(tag)) tag->SetPartyId(-1);
}

bool TagManagerDun::CollectNonEmpty(std::vector<TagDun*>& out) {
    out.clear();
    for (auto& tag : tags_) {
        if (tag.OccupiedCount() > 0) out.push_back(&tag);
    }
    return !out.empty();
}

bool CollectDamagedTags(TagListMng& list) {
    list.Clear();
    std::vector<TagDun*> tags;
    TagManagerDun::Instance()->CollectNonEmpty(tags);
    for (TagDun* tag : tags) {
        const vela::mt::RobotServicer robot(tag->Unit());
        if (tag->Unit() != nullptr && robot.GetHp() != robot.GetMaxHp()) list.Append(tag);
    }
    return list.Count() > 0;
}

// Side 5 gives group 2, whose mask 0x00F0 includes bit 5; side 20 falls through to the -1 entry
// and gives group 0.
int32_t GetSideGroup(int32_t side) {
    for (const auto& pair : kSideGroups) {
        if (pair.side == side || pair.side == -1) return pair.group;
    }
    return 0;
}

uint16_t GetSideGroupMask(int32_t group) { return group >= 0 && group < 4 ? kSideGroupMasks[group] : 0; }

// Cells (3, 5) and (6, 1) are 3 + 4 = 7 apart.
int32_t GetTagPairDistance(const TagDun* a, const TagDun* b) {
    if (a == nullptr || b == nullptr || a == b) return 0;
    return std::abs(a->State().x - b->State().x) + std::abs(a->State().y - b->State().y);
}

void CopySquadStateToGroupRecord(const TagDun& tag, RobotGroupRecord& record) {
    const TagMapState& state = tag.State();
    record.carrierLink = state.carrierLink;
    record.cellX = static_cast<uint16_t>(state.x);
    record.cellY = static_cast<uint16_t>(state.y);
    record.aiCounter = state.mirrored142;
    record.aiControl = state.aiBits & 1u;
    record.mirroredValue = static_cast<uint8_t>(state.aiBits >> 1);
    // A record holding 999 keeps it; any other value is overwritten from the squad.
    if (record.thinkId != 999) record.thinkId = state.value138;
    record.aiResult = static_cast<uint16_t>(state.value140);
    // Moves the two-bit count from bits 3-4 of the flags to bits 4-5 of the state word, leaving
    // the word's other bits alone: flags 0x10 give 2, stored as 0x20.
    const uint32_t actions = (state.stateFlags >> 3) & 3u;
    record.stateWord = (record.stateWord & ~0x30u) | (actions << 4);
    std::memcpy(&record.aiValue0, state.mirrored128, 4);
    std::memcpy(&record.aiValue1, state.mirrored128 + 4, 4);
    std::memcpy(record.lastThinkCells, state.stageBytes144, 4);
}

void SyncTagStatesToGroupRecords() {
    std::vector<TagDun*> tags;
    TagManagerDun::Instance()->CollectNonEmpty(tags);
    for (TagDun* tag : tags) {
        RobotGroupRecord* record = tag->GetLeadGroupRecord();
        if ((tag->State().stateFlags & 4u) != 0 && record != nullptr) CopySquadStateToGroupRecord(*tag, *record);
    }
}

}  // namespace rask::mt
