/*
 * Records where each drawn keyword landed and works back from such an entry to its keyword record.
 * Add takes whatever source record CGetKeywordSrcData holds at that moment, so the holder has to
 * be set before a record's words are drawn. Entries are freed only all together, by Clear, so they
 * fill from number 0 without gaps and in drawing order. GetKeywordRecord relies on that order when
 * it counts neighbours with the same source.
 */
#include "dialogue/keywords/save_keyword_pos.h"

#include <cstring>
#include <span>

#include "data/scenario/keyword_data.h"
#include "dialogue/keywords/keyword_holder.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/keywords/keyword_locator.h"
#include "draw2d/text/text_style.h"

namespace {

std::unique_ptr<MtA::CGetKeywordSrcData> g_sourceData;
std::unique_ptr<MtA::CSaveKeywordPos> g_store;

class SaveKeywordPosInstance : public MtA::CSaveKeywordPos {};

}  // namespace

namespace MtA {

CGetKeywordSrcData* CGetKeywordSrcData::Instance() {
    if (g_sourceData == nullptr) g_sourceData.reset(new CGetKeywordSrcData());
    return g_sourceData.get();
}

void CGetKeywordSrcData::DestroyInstance() { g_sourceData.reset(); }

CSaveKeywordPos* CSaveKeywordPos::Instance() {
    if (g_store == nullptr) g_store = std::make_unique<SaveKeywordPosInstance>();
    return g_store.get();
}

void CSaveKeywordPos::DestroyInstance() { g_store.reset(); }

// Allocated blocks are searched before a new one is made, so after Clear filling restarts at entry
// 0. With one block allocated and its 16 entries used, the second block is created and entry 16
// returned.
SavedKeywordPos* CSaveKeywordPos::FreeEntry() {
    for (const std::unique_ptr<Block>& block : blocks_) {
        if (block == nullptr) continue;
        for (SavedKeywordPos& entry : *block) {
            if (entry.used == 0) return &entry;
        }
    }
    for (std::unique_ptr<Block>& block : blocks_) {
        if (block != nullptr) continue;
        block = std::make_unique<Block>();
        return &(*block)[0];
    }
    return nullptr;
}

int32_t CSaveKeywordPos::Add(const char* word, const MessageTextStyle& style, int32_t x, int32_t y) {
    if (locked_) return kLocked;
    if (word == nullptr || word[0] == '\0') return kNoWord;
    SavedKeywordPos* entry = FreeEntry();
    if (entry == nullptr) return kFull;
    int32_t characters = 0;
    CountUtf8Characters(word, std::strlen(word), characters);
    *entry = {};
    entry->used = 1;
    entry->x = static_cast<int16_t>(x);
    entry->y = static_cast<int16_t>(y);
    entry->length = static_cast<uint8_t>(characters * 2);
    entry->charSpacing = static_cast<int8_t>(style.Spacing1());
    entry->linePitch = static_cast<int8_t>(style.Pitch1());
    // Only the pointer is kept, and GetKeywordRecord compares it as the record's identity, so the
    // record must stay in place while the entry is used.
    entry->source = CGetKeywordSrcData::Instance()->Get();
    entry->width = MeasureTextWidth(word);
    const std::span<const int32_t> ids = KeywordIdsOf(entry->source);
    // With one keyword or none there is nothing to choose and the index stays 0, as it does when
    // no title equals the word.
    if (ids.size() > 1) {
        for (std::size_t p = 0; p < ids.size(); ++p) {
            const vela::mt::KeywordRecord* keyword = FindKeywordRecord(ids[p]);
            const char* title = keyword != nullptr ? keyword->texts[vela::mt::kKeywordName] : nullptr;
            if (title != nullptr && std::strcmp(title, word) == 0) {
                entry->keywordIndex = static_cast<int32_t>(p);
                break;
            }
        }
    }
    return kStored;
}

void CSaveKeywordPos::Clear() {
    for (const std::unique_ptr<Block>& block : blocks_) {
        if (block != nullptr) block->fill({});
    }
}

int32_t CSaveKeywordPos::Count() const {
    int32_t count = 0;
    for (const std::unique_ptr<Block>& block : blocks_) {
        if (block == nullptr) continue;
        for (const SavedKeywordPos& entry : *block) count += entry.used != 0 ? 1 : 0;
    }
    return count;
}

const SavedKeywordPos* CSaveKeywordPos::Get(int32_t n) const {
    if (n < 0 || n >= kCapacity) return nullptr;
    const std::unique_ptr<Block>& block = blocks_[static_cast<std::size_t>(n / kBlockSize)];
    if (block == nullptr) return nullptr;
    const SavedKeywordPos& entry = (*block)[static_cast<std::size_t>(n % kBlockSize)];
    return entry.used != 0 ? &entry : nullptr;
}

const vela::mt::KeywordRecord* CSaveKeywordPos::GetKeywordRecord(int32_t n) const {
    const SavedKeywordPos* entry = Get(n);
    if (entry == nullptr || entry->source == nullptr) return nullptr;
    const std::span<const int32_t> ids = KeywordIdsOf(entry->source);
    if (ids.empty()) return nullptr;
    const auto count = static_cast<int32_t>(ids.size());
    int32_t position = -1;
    if (count == 1) {
        position = 0;
    } else if (n == 0) {
        // Entry 0 has no earlier neighbour to count, so the title match made by Add decides; an
        // index outside the list becomes 0.
        position = entry->keywordIndex >= 0 && entry->keywordIndex < count ? entry->keywordIndex : 0;
    } else {
        // The words of one record are stored one after another: the steps back to the first entry of another
        // record (or past entry 0) tell this word's place in the list.
        int32_t steps = 0;
        // Example: entries 0 and 1 belong to one record, 2 to 4 to another with three keywords.
        // For n = 4 the loop passes 3 and 2, meets the other source at 1 and gives position 2. If
        // the steps reach the list's size first, the position stays -1 and the answer is null.
        for (int32_t k = n - 1; k >= 0 && steps < count; --k) {
            const SavedKeywordPos* earlier = Get(k);
            if (earlier != nullptr && earlier->source != entry->source) {
                position = steps;
                break;
            }
            // Entry 0 shares the source here and counts too: n = 2 with one record throughout
            // gives 1 + 1 = 2.
            if (k == 0 && earlier != nullptr) {
                position = steps + 1;
                break;
            }
            ++steps;
        }
    }
    if (position < 0 || position >= count) return nullptr;
    return FindKeywordRecord(ids[static_cast<std::size_t>(position)]);
}

}  // namespace MtA

void DestroyGetKeywordSrcData() { MtA::CGetKeywordSrcData::DestroyInstance(); }
