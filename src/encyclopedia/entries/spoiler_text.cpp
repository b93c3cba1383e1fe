/*
 * Picks the texts of a keyword page and puts the before-clear text in place of a leading spoiler
 * marker. FetchKeywordText chooses the description, has SubstituteSpoilerText resolve the marker,
 * and only then measures the length. A joined description points into g_spoilerBuffer, so it lasts
 * until the next join or ReleaseSpoilerBuffer.
 */
#include "encyclopedia/entries/spoiler_text.h"

#include <cstring>
#include <memory>
#include <new>

#include "data/scenario/keyword_data.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/services/seen_units.h"
#include "data/services/story_services.h"
#include "data/services/seen_entries.h"

namespace {

struct SpoilerBuffer {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
};
SpoilerBuffer g_spoilerBuffer;

}  // namespace

bool StartsWithSpoilerMarker(const char* text) {
    // The comparison stops at a terminator, so a text shorter than the marker simply does not
    // match.
    return text != nullptr && text[0] != '\0' && std::strncmp(text, kSpoilerMarker.data(), kSpoilerMarker.size()) == 0;
}

bool HasSpoilerMarkerLength(const char* text) {
    return text != nullptr && text[0] != '\0' && std::strlen(text) == kSpoilerMarker.size();
}

SpoilerResult SubstituteSpoilerText(bool afterClear, KeywordEntryText& record, const vela::mt::KeywordRecord& keyword) {
    if (!afterClear || !StartsWithSpoilerMarker(record.description)) return SpoilerResult::kUnchanged;
    const char* before = keyword.texts[vela::mt::kKeywordBeforeClear];
    if (before == nullptr) before = "";
    if (HasSpoilerMarkerLength(record.description)) {
        record.description = before;
        return SpoilerResult::kMarkerAlone;
    }
    const std::size_t beforeLength = std::strlen(before);
    const char* rest = record.description + kSpoilerMarker.size();
    const std::size_t restLength = std::strlen(rest);
    // Texts of 100 and 50 bytes ask for 160; the terminator takes one of the ten extra bytes.
    const std::size_t needed = beforeLength + restLength + 10;
    if (g_spoilerBuffer.capacity < needed) {
        // The old block goes before the new one is requested, and the capacity with it, so after a
        // failed allocation the next join tries again.
        g_spoilerBuffer.bytes.reset();
        g_spoilerBuffer.capacity = 0;
        g_spoilerBuffer.bytes.reset(new (std::nothrow) char[needed]);
        if (g_spoilerBuffer.bytes == nullptr) {
            record.description = before;
            return SpoilerResult::kNoMemory;
        }
        g_spoilerBuffer.capacity = needed;
    }
    char* joined = g_spoilerBuffer.bytes.get();
    std::memcpy(joined, before, beforeLength);
    std::memcpy(joined + beforeLength, rest, restLength);
    joined[beforeLength + restLength] = '\0';
    record.description = joined;
    return SpoilerResult::kJoined;
}

bool ApplySpoilerText(bool afterClear, KeywordEntryText& record, const vela::mt::KeywordRecord& keyword) {
    return SubstituteSpoilerText(afterClear, record, keyword) != SpoilerResult::kNoMemory;
}

void ReleaseSpoilerBuffer() { g_spoilerBuffer = {}; }

bool FetchKeywordText(KeywordEntryText& record, int32_t keywordId) {
    const vela::mt::KeywordData* data = vela::mt::KeywordDataBuilder::Instance()->GetKeywordData();
    if (data == nullptr || !data->IsComplete()) return false;
    const vela::mt::KeywordRecord* keyword = data->FindById(keywordId);
    if (keyword == nullptr) return false;
    // After a clear, an unseen keyword still shows its before-clear text; a negative index tests
    // as unseen.
    const bool afterClear =
        IsGameEverCleared() && IsSeenBit256(GetEncyclopediaIndexOfKind(kEntryKeyword, keywordId));
    record.description = keyword->texts[afterClear ? vela::mt::kKeywordAfterClear : vela::mt::kKeywordBeforeClear];
    // The result can be ignored: without memory the description already holds the before-clear
    // text.
    SubstituteSpoilerText(afterClear, record, *keyword);
    record.name = keyword->texts[vela::mt::kKeywordName];
    record.secondText = keyword->texts[vela::mt::kKeywordSecondText];
    record.descriptionLength = record.description != nullptr ? static_cast<int32_t>(std::strlen(record.description)) : 0;
    // The record has been filled even when this answers false, so callers must go by the result.
    return record.name != nullptr && record.secondText != nullptr && record.description != nullptr &&
           record.descriptionLength != 0;
}
