// Descriptions that change once the game has been cleared. An after-clear text that begins with the spoiler marker
// continues the text shown before the first clear: the marker stands for that text. The keyword pages and the
// message layer's keyword window both go through these.
#pragma once
#include <cstdint>
#include <string_view>

namespace vela::mt {
struct KeywordRecord;
}

inline constexpr std::string_view kSpoilerMarker = "<dun-tag=before-clear-text-here>";

// A non-empty text that begins with the marker.
bool StartsWithSpoilerMarker(const char* text);
// A non-empty text exactly as long as the marker (after StartsWithSpoilerMarker: the marker alone).
bool HasSpoilerMarkerLength(const char* text);

// The texts of a keyword page: the keyword's name and second text and its description (none of them owned).
struct KeywordEntryText {
    const char* name = nullptr;
    const char* secondText = nullptr;
    const char* description = nullptr;
    int32_t descriptionLength = 0;
};

enum class SpoilerResult : int {
    kUnchanged = 1,     // before the clear, no description, or one without the marker
    kNoMemory = 2,      // the joined text could not be made: the before-clear text is shown
    kMarkerAlone = 3,   // the description is the before-clear text
    kJoined = 4,        // the before-clear text followed by the rest, in the shared spoiler buffer
};
// Resolves the marker of record.description against the keyword's before-clear text. A joined text lives in one
// process-wide buffer, reused (grown only when too small) and valid until the next substitution.
SpoilerResult SubstituteSpoilerText(bool afterClear, KeywordEntryText& record, const vela::mt::KeywordRecord& keyword);
// The same; false only for kNoMemory.
bool ApplySpoilerText(bool afterClear, KeywordEntryText& record, const vela::mt::KeywordRecord& keyword);
// Frees the shared buffer (the data model's teardown).
void ReleaseSpoilerBuffer();

// The keyword page's texts for a keyword id: its name, second text and description (the after-clear one once the
// game has been cleared and the keyword seen, the marker resolved). False when the keyword data is missing or not
// complete, the id has no keyword, or a text is missing or the description empty.
bool FetchKeywordText(KeywordEntryText& record, int32_t keywordId);
