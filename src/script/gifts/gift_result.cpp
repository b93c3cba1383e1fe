/*
 * Decides what a gift table hands out and later applies it. BuildGiftResult filters the records by
 * their conditions and sorts the survivors into totals, item lists and messages, then derives what
 * the window displays. ApplyGiftResult adds the totals and lists to the player's holdings. The two
 * steps are apart so that the window can run between them, but game flags to write are already set
 * during the build.
 */
#include "script/gifts/gift_result.h"

#include <cstring>

#include "app/progress/game_progress.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/part_bonus.h"
#include "rules/script_rules/game_mode.h"
#include "rules/script_rules/name_lookups.h"
#include "script/commands/value_commands.h"
#include "script/entry/flag_conditions.h"
#include "script/gifts/skill_program_stock.h"

namespace {

constexpr int32_t kShown = 1;
constexpr int32_t kGiftSkillProgramFlag = 1;

// The first empty slot of the list takes the item; a full list drops it.
void AddItem(GiftItem (&list)[kGiftListSize], int32_t id, int32_t amount, bool hidden) {
    // Slots are not merged: the same part given twice takes two slots and is added twice on
    // applying.
    for (GiftItem& item : list) {
        if (item.id != -1) continue;
        // The slot is narrower than the record: the id is kept in 16 signed bits and the amount in
        // 8, so amounts have to lie in 0 to 255.
        item = {static_cast<int16_t>(id), static_cast<uint8_t>(amount), static_cast<uint8_t>(hidden ? 1 : 0)};
        return;
    }
}

// The prepared text split at its line feeds into at most four lines of at most 255 bytes.
void AddMessage(GiftResult& result, const char* text) {
    if (result.messageCount >= kGiftMessageCount) return;
    GiftMessage& message = result.messages[result.messageCount++];
    const char* line = text;
    while (message.lineCount < kGiftMessageLines) {
        const char* end = std::strchr(line, '\n');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - line) : std::strlen(line);
        // Leaves a byte for the terminator. The rest of a longer line is dropped, not wrapped: of
        // 300 bytes, the first 255 stay.
        const std::size_t kept = length < kGiftLineSize - 1 ? length : kGiftLineSize - 1;
        std::memcpy(message.lines[message.lineCount], line, kept);
        message.lines[message.lineCount][kept] = '\0';
        ++message.lineCount;
        // The last piece has no line feed after it. "A\nB" gives two lines, and an empty text
        // still gives one empty line.
        if (end == nullptr) break;
        line = end + 1;
    }
}

// Up to four shown parts from the list, up to its first empty slot.
void CollectShownParts(GiftResult& result, const GiftItem (&list)[kGiftListSize]) {
    for (const GiftItem& item : list) {
        // AddItem fills from the front, so nothing can follow the first empty slot.
        if (item.id == -1) return;
        if (item.hidden != 0 || result.shownPartCount >= kGiftShownPartCount) continue;
        const BoostPartRow* row = GetPartMasterRow(item.id);
        // Only the name's pointer is stored, so it must stay valid until the window formats its
        // items page.
        result.shownParts[result.shownPartCount++] = {GetPartName(item.id), row != nullptr ? row->displayValue : 0,
                                                      item.amount};
    }
}

// Hidden gifts count in what is applied but not in what is displayed: 500 shown and 200 hidden
// give total 700, shown 500.
void AddTotal(int32_t& total, int32_t& shownTotal, const GiftRecord& gift) {
    total += gift.amount;
    if (gift.shown == kShown) shownTotal += gift.amount;
}

}  // namespace

void BuildGiftResult(std::span<const GiftRecord> gifts, GiftResult& result) {
    // The defaults set each list id to -1; zero-filled slots would count as item 0.
    result = GiftResult{};
    for (const GiftRecord& gift : gifts) {
        if (!AreFlagConditionsMet(gift.conditionFlags, gift.conditionValues, kGiftConditionCount)) continue;
        if (!IsGameModeKind(gift.difficulty)) continue;
        // Written before the next gift is tested and before any window opens, whatever the kind,
        // so the order of gifts in a table can matter.
        if (gift.flagToWrite >= 0) SetGameFlagValue(gift.flagToWrite, gift.flagValue);
        const bool hidden = gift.shown != kShown;
        switch (gift.kind) {
        case kGiftMoney: AddTotal(result.money, result.shownMoney, gift); break;
        case kGiftChips:
        case kGiftRecordChips: AddTotal(result.chips, result.shownChips, gift); break;
        case kGiftParts: AddItem(result.parts, gift.itemId, gift.amount, hidden); break;
        case kGiftPartsWithCount: AddItem(result.partsWithCount, gift.itemId, gift.amount, hidden); break;
        case kGiftSkillProgram: AddItem(result.skillPrograms, gift.itemId, gift.amount, hidden); break;
        case kGiftGameFlag:
            if (gift.itemId >= 0 && gift.itemId < kScriptGameFlagCount) {
                AddItem(result.gameFlags, gift.itemId, 0, hidden);
            }
            break;
        default:
            if (IsMessageGift(gift.kind)) AddMessage(result, gift.prepared);
            break;
        }
    }
    // Both lists share the four display slots, and plain parts go first: three shown there leave
    // one for the parts with count.
    CollectShownParts(result, result.parts);
    CollectShownParts(result, result.partsWithCount);
    // Skill programs, game flags and hidden gifts do not count here. If this and messagesPresent
    // are both 0, StartGiftRun applies the result at once without a window.
    result.somethingToShow = result.shownMoney != 0 || result.shownChips != 0 || result.shownPartCount > 0 ? 1 : 0;
    result.messagesPresent = result.messageCount > 0 ? 1 : 0;
}

// Keeps no record of having run, so a second call would add everything again; PollGiftRun guards
// against that with its applied flag.
void ApplyGiftResult(const GiftResult& result) {
    if (result.money > 0) AddMoney(result.money, 0);
    if (result.chips > 0) AddChips(result.chips, 0);
    for (const GiftItem& item : result.parts) {
        if (item.id != -1) AddPartStock(item.id, item.amount);
    }
    for (const GiftItem& item : result.partsWithCount) {
        if (item.id != -1) AddPartStockBoth(item.id, item.amount);
    }
    for (const GiftItem& item : result.gameFlags) {
        if (item.id != -1) GameFlagSet(item.id);
    }
    for (const GiftItem& item : result.skillPrograms) {
        if (item.id != -1) AddSkillProgramStock(item.id, item.amount, kGiftSkillProgramFlag == 1);
    }
}
