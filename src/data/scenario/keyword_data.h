// The keywords of the story and encyclopedia texts: up to four texts, a value and an id each, built from the
// keyword chunk ("kwrb") of the keyword definition file. Only the wanted ids are kept; their texts lie in one
// compact text block.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "data/scenario/scenario_data.h"

namespace vela::mt {

// One keyword file record ("lkke"): four {offset, length} texts in the joined string data, value, id.
inline constexpr std::size_t kKeywordFileRecordSize = 40;

// The four texts of a keyword: its name, a second text (its reading), the commentary shown before the game's first
// clear and the one shown after it.
enum KeywordText : int { kKeywordName = 0, kKeywordSecondText = 1, kKeywordBeforeClear = 2, kKeywordAfterClear = 3 };

struct KeywordRecord {
    const char* texts[4] = {};  // indexed by KeywordText
    int32_t value = 0;
    int32_t id = 0;
};

class KeywordData : public ScenarioData {
public:
    // The ids to keep -> false when there are none.
    bool SetWantedIds(std::span<const int32_t> ids);
    // The first record with `id`; null when none or before a build.
    const KeywordRecord* FindById(int32_t id) const;
    // Whether there is one record per keyword of the master data.
    bool IsComplete() const;
    std::span<const KeywordRecord> Records() const { return records_; }

    // One text of a file record: where it is in the joined data and where it goes in the compact block.
    struct StringRef {
        int32_t source = 0;
        int32_t target = 0;
        int32_t length = 0;
    };
    // Packs the referenced texts, in ascending order of their source offsets, each followed by a zero byte, with two
    // zero bytes at the end; equal references share one copy. The block replaces the joined texts; each reference
    // gets its target offset.
    void CompactKeywordTexts(std::vector<StringRef>& refs);

protected:
    // Builds the records of the wanted ids from "lkke" and "jstr" -> 1 done, 2 error, 3 nothing to build.
    int HandleChunk(const ScenarioBinData& reader) override;

private:
    std::vector<int32_t> wanted_;  // sorted
    std::vector<KeywordRecord> records_;
    std::vector<char> recordTexts_;  // the block the records' texts point into
};

// The master data's total keyword count (value 2 of the encyclopedia constants; 0 without them).
int32_t MasterKeywordCount();

}  // namespace vela::mt
