/*
 * Turns the keyword chunk of a scenario file into records for a chosen set of ids. SetWantedIds
 * has to run first, since HandleChunk keeps only the file records whose id a binary search finds
 * in that sorted list. HandleChunk makes two passes: the first collects the wanted records with
 * four text references each, the second fills the records once the texts have their final places.
 * Between them, when some file records were skipped, CompactKeywordTexts shrinks the joined texts
 * to those still referenced.
 */
#include "data/scenario/keyword_data.h"

#include <algorithm>
#include <cstring>

#include "base/byte_reader.h"
#include "data/master/runtime_build.h"
#include "data/scenario/scenario_bin_data.h"

namespace vela::mt {

namespace {

using namespace scenario::def;

// A reference to no text: its record reads an empty text.
constexpr int32_t kNoText = -1;

bool SameText(const KeywordData::StringRef& a, const KeywordData::StringRef& b) {
    return a.source == b.source && a.length == b.length;
}

// Length breaks ties, so texts that start at the same offset but differ in length stay separate
// entries.
bool BySource(const KeywordData::StringRef& a, const KeywordData::StringRef& b) {
    return a.source != b.source ? a.source < b.source : a.length < b.length;
}

}  // namespace

int32_t MasterKeywordCount() {
    const auto& constants = rask::mt::DataOfRuntimeBuild::Instance()->Encyclopedia().constants;
    if (constants.Size() <= 2) return 0;
    return static_cast<int32_t>(constants.begin()[2]);
}

bool KeywordData::SetWantedIds(std::span<const int32_t> ids) {
    // An empty list leaves the earlier wanted ids in place.
    if (ids.empty()) return false;
    wanted_.assign(ids.begin(), ids.end());
    std::sort(wanted_.begin(), wanted_.end());
    return true;
}

const KeywordRecord* KeywordData::FindById(int32_t id) const {
    for (const KeywordRecord& r : records_) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

bool KeywordData::IsComplete() const { return records_.size() == static_cast<std::size_t>(MasterKeywordCount()); }

void KeywordData::CompactKeywordTexts(std::vector<StringRef>& refs) {
    std::vector<StringRef> unique;
    for (const StringRef& r : refs) {
        if (r.source != kNoText) unique.push_back(r);
    }
    std::sort(unique.begin(), unique.end(), BySource);
    unique.erase(std::unique(unique.begin(), unique.end(), SameText), unique.end());
    const char* old = GetJoinedStrings();
    std::size_t total = 0;
    // Each text takes its length plus a zero byte: lengths 4 and 3 get targets 0 and 5, and the
    // total is 9.
    for (StringRef& r : unique) {
        r.target = static_cast<int32_t>(total);
        total += static_cast<std::size_t>(r.length) + 1;
    }
    std::vector<char> block(total + 2, '\0');
    for (const StringRef& r : unique) {
        std::memcpy(block.data() + r.target, old + r.source, static_cast<std::size_t>(r.length));
    }
    for (StringRef& r : refs) {
        if (r.source == kNoText) continue;
        // The search must use the same order as the sort above. Each reference that has a text
        // also has an equal entry in the sorted list, so a match is found.
        r.target = std::lower_bound(unique.begin(), unique.end(), r, BySource)->target;
    }
    // Comes last because the copying above still reads from the old block.
    TakeJoinedStrings(std::move(block));
}

int KeywordData::HandleChunk(const ScenarioBinData& reader) {
    ContainLike_KW_EXPLData links;
    if (!reader.RequestKeywordLinks(links)) return kScenarioNotApplicable;
    ContainJoinedStringData joined;
    if (!reader.RequestJoinedString(joined) || GetJoinedStrings() == nullptr) return kScenarioError;
    const std::span<const uint8_t> data = links.Data();
    // Dividing avoids a product that could overflow: 100 bytes hold 2 records of 40, so a count of
    // 3 is an error.
    if (links.count < 0 || static_cast<std::size_t>(links.count) > data.size() / kKeywordFileRecordSize) {
        return kScenarioError;
    }
    const std::size_t fileRecords = static_cast<std::size_t>(links.count);
    // The joined texts were unscrambled into this data's own block by the first handler.
    const std::size_t textSize = JoinedStringsSize();

    std::vector<std::size_t> taken;
    std::vector<StringRef> refs;
    for (std::size_t i = 0; i < fileRecords; ++i) {
        ByteReader record(data.subspan(i * kKeywordFileRecordSize, kKeywordFileRecordSize), "keyword record");
        if (!std::binary_search(wanted_.begin(), wanted_.end(), record.I32At(36, "id"))) continue;
        taken.push_back(i);
        for (std::size_t t = 0; t < 4; ++t) {
            const int32_t offset = record.I32At(t * 8, "text offset");
            const int32_t length = record.I32At(t * 8 + 4, "text length");
            // A text that does not lie inside the joined data reads as empty.
            const bool inside = offset >= 0 && length >= 0 && static_cast<std::size_t>(offset) <= textSize &&
                                static_cast<std::size_t>(length) <= textSize - static_cast<std::size_t>(offset);
            // Even a bad text adds a reference, so record k owns refs k * 4 to k * 4 + 3. The
            // target starts as the file offset, which stays right when compaction is skipped.
            refs.push_back(inside ? StringRef{offset, offset, length} : StringRef{kNoText, kNoText, 0});
        }
    }
    // No wanted id is in the file; the records of an earlier build stay untouched.
    if (refs.empty()) return kScenarioNotApplicable;
    if (taken.size() < fileRecords) CompactKeywordTexts(refs);

    // The records keep their own copy of the block: a later load that fails after replacing the joined texts
    // leaves them intact.
    recordTexts_.assign(GetJoinedStrings(), GetJoinedStrings() + JoinedStringsSize() + 2);
    const char* block = recordTexts_.data();
    const char* empty = block + JoinedStringsSize();
    records_.assign(taken.size(), KeywordRecord{});
    for (std::size_t k = 0; k < taken.size(); ++k) {
        ByteReader record(data.subspan(taken[k] * kKeywordFileRecordSize, kKeywordFileRecordSize), "keyword record");
        for (std::size_t t = 0; t < 4; ++t) {
            const StringRef& r = refs[k * 4 + t];
            records_[k].texts[t] = r.source == kNoText ? empty : block + r.target;
        }
        records_[k].value = record.I32At(32, "value");
        records_[k].id = record.I32At(36, "id");
    }
    return kScenarioDone;
}

}  // namespace vela::mt
