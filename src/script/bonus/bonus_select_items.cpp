/*
 * Turns the bonus scenario records into display items and works out, for the current lap, which
 * are listed and in what state. The list is built once and kept until it is released. Package
 * states and slot data have to be filled in before a refresh, because the refresh derives codes,
 * marks and texts from those fields. A lap count of 0 is the first lap; it changes both the story
 * lock and the meaning of taken.
 */
#include "script/bonus/bonus_select_items.h"

#include "app/progress/game_progress.h"
#include "base/ui_strings.h"
#include "data/scenario/scenario_table.h"
#include "rules/script_rules/name_lookups.h"
#include "script/bonus/bonus_slots.h"
#include "data/providers/message_text.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr int32_t kUnlockedStoryThreshold = 100;
constexpr int32_t kDescriptionPartNames = 3;
constexpr const char* kNameJoin = "\uFF0F";                    // ／
constexpr const char* kMoreParts = "\uFF0Fetc...";             // ／etc...
constexpr const char* kUnlockedLabel = "\uFF2F\uFF2B";          // ＯＫ

std::optional<BonusItemList> g_list;

int32_t LapCount() { return GetGameProgress().playthroughCount; }

void BuildDescription(BonusListItem& item) {
    const BonusScenarioRecord& r = *item.record;
    char* out = item.description;
    const std::size_t size = sizeof item.description;
    // An item is rebuilt at every refresh, so the buffer is emptied first; otherwise the new text
    // would be appended to the old one.
    out[0] = '\0';
    const char* description = r.description != nullptr ? r.description : "";
    StrAppendSafe(out, description, size);
    StrAppendSafe(out, "\n", size);
    // A one-line description gets a second line break, so the parts text starts on the third line
    // after one-line and two-line descriptions alike.
    if (std::strchr(description, '\n') == nullptr) StrAppendSafe(out, "\n", size);
    // The clamp keeps the index inside clearParts and turns a negative count into 0. With 5 parts,
    // three names are joined and the "etc..." tail follows; with 3 there is no tail.
    const int32_t parts = std::clamp(r.partsCount, 0, kBonusRecordPartListSize);
    if (parts == 0) {
        char text[256];
        StrAppendSafe(out, GetMessageText("TBT_APPUI_DLC_NO_BONUS", text, sizeof text), size);
        return;
    }
    for (int32_t i = 0; i < std::min(parts, kDescriptionPartNames); ++i) {
        if (i != 0) StrAppendSafe(out, kNameJoin, size);
        StrAppendSafe(out, GetPartName(r.clearParts[i]), size);
    }
    if (parts > kDescriptionPartNames) StrAppendSafe(out, kMoreParts, size);
}

// Reads labelKind, so the refresh must have set it before this call.
void BuildLabel(BonusListItem& item) {
    if (item.labelKind == 1) {
        FormatMessageTextInt("TBT_APPUI_BS_CLEAR_CONDITION_mS", "[STORY_NO]", item.record->storyNumber, item.label,
                             sizeof item.label);
    } else {
        StrCopyBounded(item.label, kUnlockedLabel, sizeof item.label);
    }
}

}  // namespace

// The items are sized once, before any pointer to them is taken: `listed` points into `items`,
// which must not grow afterwards. The refresh made here lists nothing, as no item is known yet.
BonusItemList& GetBonusItemList() {
    if (g_list) return *g_list;
    BonusItemList& list = g_list.emplace();
    const std::span<const BonusScenarioRecord> records = GetBonusScenarioRecords();
    list.items.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        list.items[i].record = &records[i];
        StrCopyBounded(list.items[i].packageCode, records[i].packageCode, sizeof list.items[i].packageCode);
    }
    RefreshBonusItemStates(list);
    return list;
}

void ReleaseBonusItemList() { g_list.reset(); }

void ReadBonusItemSlots(BonusItemList& list) {
    for (BonusListItem& item : list.items) {
        if (item.record == nullptr) continue;
        const BonusSlot* slot = FindBonusSlot(item.record->id);
        // Without a slot the item keeps its former values, which are 0 in a new list.
        if (slot == nullptr) continue;
        item.cleared = (slot->flags & kBonusSlotCleared) != 0 ? 1 : 0;
        if (LapCount() != 0) {
            const BonusScenarioRecord& r = *item.record;
            // In a later lap a record with 0 money, 0 TacP and 0 parts counts as taken, so once
            // cleared it gets the rewards-taken code and no payment is offered.
            const bool nothingToTake = r.clearMoney < 1 && r.clearTacP < 1 && r.partsCount < 1;
            item.taken = (slot->flags & kBonusSlotTakenThisLap) != 0 || nothingToTake ? 1 : 0;
        } else {
            item.taken = (slot->flags & kBonusSlotPartsGiven) != 0 ? 1 : 0;
        }
    }
}

void RefreshBonusItemStates(BonusItemList& list) {
    list.listed.clear();
    // In the first lap the current scenario number is the limit, in later laps 100. At number 12,
    // a record with story number 12 is open and one with 13 is locked.
    const int32_t threshold = LapCount() != 0 ? kUnlockedStoryThreshold : GetScenarioNumber("_now_");
    for (BonusListItem& item : list.items) {
        item.listed = 0;
        // Cleared before the early exits below, so a skipped item keeps no code from an earlier
        // refresh.
        item.stateCode = item.mark = item.labelKind = 0;
        if (item.record == nullptr) continue;
        const BonusScenarioRecord& r = *item.record;
        if (r.packCode[0] != '\0') {
            item.stateCode = kBonusItemPackOfScenarios;
            continue;
        }
        if (item.known == 0) continue;
        const bool locked = threshold < r.storyNumber;
        item.mark = item.cleared == 0 ? 2 : (item.taken != 0 ? 4 : 3);
        item.labelKind = locked ? 1 : 2;
        // The order decides: a failed package hides the lock, and the lock hides the cleared
        // state. Mark and label kind are set regardless of this choice.
        if (item.present == 0) {
            item.stateCode = kBonusItemFailed;
        } else if (locked) {
            item.stateCode = kBonusItemLocked;
        } else if (item.cleared != 0) {
            // In the first lap a cleared item can always be replayed; taken then shows only in the
            // mark.
            item.stateCode = LapCount() == 0 ? kBonusItemReplay
                                             : (item.taken != 0 ? kBonusItemRewardsTaken : kBonusItemRewardsToTake);
        } else {
            item.stateCode = kBonusItemPlayable;
        }
        StrCopyBounded(item.title, GetBonusScenarioTitle(r.id), sizeof item.title);
        BuildDescription(item);
        BuildLabel(item);
        // The list holds 100 items; later ones are not listed.
        if (static_cast<int32_t>(list.listed.size()) >= kBonusListMaxItems) continue;
        // Items past the hundredth still have their state and texts; they only miss the listing.
        item.listed = 1;
        list.listed.push_back(&item);
    }
}
