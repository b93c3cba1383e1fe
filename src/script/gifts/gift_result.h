// What one gift table hands out once its conditions have been tested: the totals and item lists that are applied
// when the gift window has closed, and what the window shows.
#pragma once
#include <cstdint>
#include <span>

#include "script/gifts/gift_records.h"

inline constexpr int kGiftListSize = 16;
inline constexpr int kGiftShownPartCount = 4;
inline constexpr int kGiftMessageCount = 16;
inline constexpr int kGiftMessageLines = 4;
inline constexpr int kGiftLineSize = 256;

struct GiftItem {
    int16_t id = -1;  // -1 empty
    uint8_t amount = 0;
    uint8_t hidden = 0;
};

struct GiftShownPart {
    const char* name = nullptr;
    int32_t displayValue = 0;
    int32_t amount = 0;
};

struct GiftMessage {
    char lines[kGiftMessageLines][kGiftLineSize] = {};
    int32_t lineCount = 0;
};

struct GiftResult {
    int32_t money = 0;
    int32_t chips = 0;
    GiftItem parts[kGiftListSize];
    GiftItem partsWithCount[kGiftListSize];
    GiftItem gameFlags[kGiftListSize];
    GiftItem skillPrograms[kGiftListSize];
    int32_t shownMoney = 0;
    int32_t shownChips = 0;
    GiftShownPart shownParts[kGiftShownPartCount];
    int32_t shownPartCount = 0;
    GiftMessage messages[kGiftMessageCount];
    int32_t messageCount = 0;
    uint8_t somethingToShow = 0;
    uint8_t messagesPresent = 0;
    uint8_t windowOpen = 0;
};

// Tests each gift's eight conditions and its difficulty condition, writes its game flag, and gathers what it hands
// out into the result (reset first). Full lists and more than 16 messages drop the extra entries; a game flag gift
// outside flags 0 to 1158 is dropped.
void BuildGiftResult(std::span<const GiftRecord> gifts, GiftResult& result);
// Adds the money and chips totals (when above 0), the parts, parts with count, game flags and skill programs.
void ApplyGiftResult(const GiftResult& result);
