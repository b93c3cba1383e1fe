/*
 * Builds and posts the message for an item of the bonus list. The item's state selects the message
 * kind and text; states that list rewards pass either the clear or the repeat amounts to one text
 * builder. That builder appends piece by piece to a bounded buffer, in a fixed order: title,
 * heading, money, TacP, parts, then the closing text.
 */
#include "script/bonus/bonus_reward_text.h"

#include "app/boot/system_message.h"
#include "base/text_utils.h"
#include "base/ui_strings.h"
#include "rules/script_rules/name_lookups.h"
#include "data/providers/message_text.h"

#include <algorithm>

namespace {

constexpr const char* kIdeographicSpace = "\u3000";
constexpr const char* kPartSeparator = "\uFF0F";  // ／
constexpr int32_t kSeparatorLanguages = 5;

// Label separators by language index.
constexpr const char* kMoneySeparators[kSeparatorLanguages] = {"\u3000\u3000\u3000\uFF1A", "\uFF1A", "\uFF1A",
                                                               "\u3000\u3000\u3000\uFF1A", "\u3000\u3000\u3000\uFF1A"};
constexpr const char* kTacPSeparators[kSeparatorLanguages] = {"\u3000\uFF1A", "\uFF1A", "\uFF1A", "\u3000\uFF1A",
                                                              "\u3000\uFF1A"};
constexpr const char* kPartsSeparators[kSeparatorLanguages] = {"\uFF1A", "\uFF1A", "\uFF1A", "\u3000\uFF1A",
                                                               "\u3000\uFF1A"};

// An index outside 0 to 4 gives an empty separator, so the label then runs straight into its
// value.
const char* SeparatorOf(const char* const (&table)[kSeparatorLanguages], int32_t languageIndex) {
    return languageIndex >= 0 && languageIndex < kSeparatorLanguages ? table[languageIndex] : "";
}

void AppendMessage(char* buffer, std::size_t size, const char* key) {
    char text[1024];
    // Appends the pointer GetMessageText returns, not the local array directly.
    StrAppendSafe(buffer, GetMessageText(key, text, sizeof text), size);
}

// An ideographic space, the label of the key, its separator, then the amount in full-width digits and a newline.
void AppendAmountLine(char* buffer, std::size_t size, const char* key, const char* separator, int32_t amount) {
    char digits[64];
    StrAppendSafe(buffer, kIdeographicSpace, size);
    AppendMessage(buffer, size, key);
    StrAppendSafe(buffer, separator, size);
    // The cast to unsigned loses nothing because the callers pass only amounts above 0.
    StrAppendSafe(buffer, NumberToFullWidth(static_cast<uint32_t>(amount), digits, sizeof digits), size);
    StrAppendSafe(buffer, "\n", size);
}

}  // namespace

// The span points into the record, which must outlive the result. The clamp keeps a count outside
// the list's size from reaching past the array.
BonusRewardAmounts ClearRewardsOf(const BonusScenarioRecord& record) {
    const int32_t count = std::clamp(record.partsCount, 0, kBonusRecordPartListSize);
    return {record.clearMoney, record.clearTacP,
            std::span<const int32_t>(record.clearParts, static_cast<std::size_t>(count))};
}

// The empty parts span matches what a repeat pays, as StartBonusRecordScenario copies no parts for
// a cleared slot.
BonusRewardAmounts RepeatRewardsOf(const BonusScenarioRecord& record) {
    return {record.repeatMoney, record.repeatTacP, {}};
}

// Appends to what the buffer already holds, so the caller must pass a zero-ended string, and an
// empty one for a fresh text.
void BuildBonusRewardText(char* buffer, std::size_t size, const BonusScenarioRecord& record,
                          const BonusRewardAmounts& rewards, const char* tail, int32_t languageIndex) {
    if (buffer == nullptr || size == 0) return;
    StrAppendSafe(buffer, "\u300E", size);  // 『
    StrAppendSafe(buffer, GetBonusScenarioTitle(record.id), size);
    StrAppendSafe(buffer, "\u300F\n", size);  // 』
    AppendMessage(buffer, size, "TBT_SCEDLG_BS_SCENARIO_CLEAR_BONUS");
    StrAppendSafe(buffer, "\n", size);
    // Needed for the no-bonus line, which appears only when money, TacP and parts are all missing.
    // Money 500 alone gives just the money line; 0, 0 and no parts give the no-bonus line. A
    // negative amount counts as missing.
    bool anyAmount = false;
    if (rewards.money > 0) {
        AppendAmountLine(buffer, size, "TBT_SCEDLG_BS_BONUS_TYPE_MONEY", SeparatorOf(kMoneySeparators, languageIndex),
                         rewards.money);
        anyAmount = true;
    }
    if (rewards.tacP > 0) {
        AppendAmountLine(buffer, size, "TBT_SCEDLG_BS_BONUS_TYPE_TACP", SeparatorOf(kTacPSeparators, languageIndex),
                         rewards.tacP);
        anyAmount = true;
    }
    if (!rewards.parts.empty()) {
        StrAppendSafe(buffer, kIdeographicSpace, size);
        AppendMessage(buffer, size, "TBT_SCEDLG_BS_BONUS_TYPE_PARTS");
        StrAppendSafe(buffer, SeparatorOf(kPartsSeparators, languageIndex), size);
        for (std::size_t i = 0; i < rewards.parts.size(); ++i) {
            // Written before each part but the first, so three parts get two separators.
            if (i != 0) StrAppendSafe(buffer, kPartSeparator, size);
            StrAppendSafe(buffer, GetPartName(rewards.parts[i]), size);
        }
        StrAppendSafe(buffer, "\n", size);
    } else if (!anyAmount) {
        StrAppendSafe(buffer, kIdeographicSpace, size);
        AppendMessage(buffer, size, "TBT_APPUI_DLC_NO_BONUS");
        StrAppendSafe(buffer, "\n", size);
    }
    StrAppendSafe(buffer, tail, size);
}

void ShowBonusItemMessage(const BonusListItem& item, int32_t languageIndex) {
    constexpr int32_t kNotice = 3;
    constexpr int32_t kQuestion = 1;
    constexpr int32_t kError = 4;
    SystemMessageRequest request;
    // The default for the four states that list rewards; the other cases replace it.
    request.kind = kQuestion;
    char tail[1024];
    const BonusScenarioRecord* record = item.record;
    // The closing text is fetched into tail before the builder runs, because it is an argument of
    // that call. The record is dereferenced here, so only cases reached with a record may use
    // this.
    const auto rewards = [&](const BonusRewardAmounts& amounts, const char* key) {
        BuildBonusRewardText(request.text, sizeof request.text, *record, amounts,
                             GetMessageText(key, tail, sizeof tail), languageIndex);
    };
    // An item without a record is switched on 0 instead of its own state code, since the reward
    // cases and the locked case read the record.
    switch (record != nullptr ? item.stateCode : 0) {
    case kBonusItemFailed:
        request.kind = kNotice;
        GetMessageText("TBT_SCEDLG_BS_EXIST_NO_EXEC", request.text, sizeof request.text);
        break;
    case kBonusItemLocked:
        request.kind = kNotice;
        // The story number takes the place of the [STORY_NO] mark in the message.
        FormatMessageTextInt("TBT_SCEDLG_BS_EXIST_NO_CONDITION_mD", "[STORY_NO]", record->storyNumber, request.text,
                             sizeof request.text);
        break;
    case kBonusItemPlayable:
        rewards(ClearRewardsOf(*record), "TBT_SCEDLG_BS_EXIST_NO_CLEAR");
        break;
    case kBonusItemReplay:
        rewards(RepeatRewardsOf(*record), "TBT_SCEDLG_BS_EXIST_CLEARED");
        break;
    case kBonusItemRewardsToTake:
        // Lists the clear rewards with their parts, as for a first play, whereas the taken state
        // below lists the repeat amounts.
        rewards(ClearRewardsOf(*record), "TBT_SCEDLG_BS_EXIST_SECOND_LAPS");
        break;
    case kBonusItemRewardsTaken:
        rewards(RepeatRewardsOf(*record), "TBT_SCEDLG_BS_EXIST_SECOND_ALREADY");
        break;
    default:
        request.kind = kError;
        // A fixed text, not one from the message table, for a state code that no case handles.
        StrCopyBounded(request.text, "\uFF25\uFF32\uFF32\uFF2F\uFF32\uFF1A\u5B9F\u88C5\u4E0A\u306E\u30DF\u30B9",
                       sizeof request.text);
        break;
    }
    request.value = 0;
    SystemMessageRequest::Post(request);
}
