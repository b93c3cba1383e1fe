// The map dialogue's recent lines: copies of the last 20 message lines shown, laid out as a contiguous run of
// command records so the back log walks them like a scene's stream. Each copy's text, person code and keyword ids
// point into its entry's own buffers and its param8 field (`table`) to the record it was copied from (compared,
// never read). The store outlives the message layer's scenes and is deleted at layer shutdown.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "dialogue/source/ev_src_data_manager.h"

namespace vela::mt {

class BackLogDataAtDlgEv {
public:
    static constexpr int32_t kEntryCount = 20;
    static constexpr int32_t kTextCapacity = 1209;  // 1208 bytes and the terminator
    static constexpr int32_t kPersonCodeCapacity = 64;  // 63 bytes and the terminator
    static constexpr int32_t kKeywordCapacity = 6;      // keyword ids kept of a line; further ones are dropped

    // The person code is copied into the entry as the text is: the scene whose record gave it is gone long before
    // the store forgets the line. `personCode` points into `personText` (null: no person).
    struct Entry {
        std::array<char, kTextCapacity> text{};
        std::array<char, kPersonCodeCapacity> personText{};
        const char* personCode = nullptr;
        // The copy's keyword list names the first `keywords.count` ids of `keywordIds`.
        std::array<int32_t, kKeywordCapacity> keywordIds{};
        KeywordSpan keywords{};
    };

    // The last index (-1 when empty).
    int32_t LastIndex() const { return lastIndex_; }
    // Copies a line in as the newest; when the store is full the oldest line is dropped. A record without text is
    // refused (false). A longer text is cut to 1208 bytes on a character boundary.
    bool Append(const EvSrcRecord& record);
    // Empty: last index -1, every copy without text or keywords and every person code none.
    void Clear();

    // The copies, oldest first; record(i) for i in 0..LastIndex().
    const EvSrcRecord* Record(int32_t i) const;
    const Entry& EntryAt(int32_t i) const { return entries_[static_cast<std::size_t>(i)]; }
    // The ids of a keyword list that belongs to one of the copies; null when the list is none of theirs.
    const Entry* OwnerOfKeywords(const KeywordSpan* keywords) const;

private:
    void CopyInto(int32_t slot, const EvSrcRecord& source, const Entry* sourceEntry);

    int32_t lastIndex_ = -1;
    std::array<EvSrcRecord, kEntryCount> records_{};
    std::array<Entry, kEntryCount> entries_{};
};

// The store, created cleared on first use.
BackLogDataAtDlgEv& GetRecentLines();
// Creates the store if needed and empties it.
void ResetRecentLines();
// Entry 0 when the store holds lines and entry 0 has a text; else null.
const EvSrcRecord* FirstRecentLine();
// Deletes the store (layer shutdown).
void DestroyRecentLines();
// The ids a copy's keyword list names; empty when the store does not exist or the list is none of its copies'.
// The second answer: whether the list was one of theirs.
std::span<const int32_t> RecentLineKeywordIds(const KeywordSpan* keywords, bool& owned);

}  // namespace vela::mt
