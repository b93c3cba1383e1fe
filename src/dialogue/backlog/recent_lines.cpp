/*
 * Keeps the most recent dialogue lines as self-contained copies in two parallel arrays, where
 * records_[i] points into the buffers of entries_[i]. Lines come in through Append, which leaves
 * each slot write to CopyInto, where the bytes are copied and the record is repointed. The free
 * functions share one heap instance, made on demand; once DestroyRecentLines has run, records and
 * id spans handed out earlier dangle.
 */
#include "dialogue/backlog/recent_lines.h"

#include <algorithm>
#include <cstring>

#include "base/utf8.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/keywords/keyword_holder.h"

namespace vela::mt {
namespace {

BackLogDataAtDlgEv* g_recentLines = nullptr;

}  // namespace

// With sourceEntry null the line comes from outside the store; otherwise it is the next slot being
// shifted down, and its person code and ids are read from that entry.
void BackLogDataAtDlgEv::CopyInto(int32_t slot, const EvSrcRecord& source, const Entry* sourceEntry) {
    Entry& entry = entries_[static_cast<std::size_t>(slot)];
    EvSrcRecord& copy = records_[static_cast<std::size_t>(slot)];
    const char* text = source.text != nullptr ? source.text : "";
    const std::size_t length = utf8::WholeCharacterPrefix(text, std::strlen(text), kTextCapacity - 1);
    std::memmove(entry.text.data(), text, length);
    entry.text[length] = '\0';
    const char* person = sourceEntry != nullptr ? sourceEntry->personCode : CommandValueText(source, 4);
    if (person != nullptr) {
        const std::size_t personLength =
            utf8::WholeCharacterPrefix(person, std::strlen(person), kPersonCodeCapacity - 1);
        std::memmove(entry.personText.data(), person, personLength);
        entry.personText[personLength] = '\0';
        entry.personCode = entry.personText.data();
    } else {
        entry.personText[0] = '\0';
        entry.personCode = nullptr;
    }
    // A line's keyword list is copied id by id: the list it came from belongs to a script set that is trimmed long
    // before the store forgets the line.
    const std::span<const int32_t> ids = sourceEntry != nullptr
        ? std::span<const int32_t>(sourceEntry->keywordIds).first(static_cast<std::size_t>(sourceEntry->keywords.count))
        : MtA::KeywordIdsOf(&source);
    // A line with nine ids keeps the first six and gets a count of 6, so the spans built from the
    // count stay inside the array.
    const std::size_t kept = std::min(ids.size(), entry.keywordIds.size());
    std::copy_n(ids.begin(), kept, entry.keywordIds.begin());
    entry.keywords = KeywordSpan{0, static_cast<int32_t>(kept)};
    // The assignment also brings over the source's own pointers, so those that are set are
    // redirected below. After a shift they would otherwise lead into the next slot, which is
    // overwritten in turn.
    copy = source;
    copy.text = entry.text.data();
    if (CommandValueText(copy, 4) != nullptr) copy.value4.text = entry.personCode;
    copy.keywords = source.keywords != nullptr ? &entry.keywords : nullptr;
    // A copied record keeps pointing at the line it was first taken from.
    if (sourceEntry == nullptr) copy.table = &source;
}

bool BackLogDataAtDlgEv::Append(const EvSrcRecord& record) {
    if (record.text == nullptr || record.text[0] == '\0') return false;
    if (lastIndex_ == kEntryCount - 1) {
        // In a full store slots 1 to 19 move to 0 to 18. Ascending order reads each slot before it
        // is overwritten; the new line then takes slot 19 and lastIndex_ stays 19.
        for (int32_t i = 0; i + 1 < kEntryCount; ++i) {
            CopyInto(i, records_[static_cast<std::size_t>(i + 1)], &entries_[static_cast<std::size_t>(i + 1)]);
        }
    } else {
        ++lastIndex_;
    }
    CopyInto(lastIndex_, record, nullptr);
    return true;
}

void BackLogDataAtDlgEv::Clear() {
    lastIndex_ = -1;
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        entries_[i] = Entry{};
        records_[i] = EvSrcRecord{};
        // An empty slot still has a non-null text, pointing at its own empty buffer.
        records_[i].text = entries_[i].text.data();
    }
}

const BackLogDataAtDlgEv::Entry* BackLogDataAtDlgEv::OwnerOfKeywords(const KeywordSpan* keywords) const {
    for (const Entry& entry : entries_) {
        if (&entry.keywords == keywords) return &entry;
    }
    return nullptr;
}

const EvSrcRecord* BackLogDataAtDlgEv::Record(int32_t i) const {
    if (i < 0 || i > lastIndex_) return nullptr;
    return &records_[static_cast<std::size_t>(i)];
}

BackLogDataAtDlgEv& GetRecentLines() {
    if (g_recentLines == nullptr) {
        g_recentLines = new BackLogDataAtDlgEv();
        g_recentLines->Clear();
    }
    return *g_recentLines;
}

void ResetRecentLines() { GetRecentLines().Clear(); }

const EvSrcRecord* FirstRecentLine() {
    const BackLogDataAtDlgEv& store = GetRecentLines();
    const EvSrcRecord* first = store.Record(0);
    return first != nullptr && first->text != nullptr && first->text[0] != '\0' ? first : nullptr;
}

void DestroyRecentLines() {
    delete g_recentLines;
    g_recentLines = nullptr;
}

std::span<const int32_t> RecentLineKeywordIds(const KeywordSpan* keywords, bool& owned) {
    // Reads the pointer directly instead of calling GetRecentLines, so a lookup never creates the
    // store.
    const BackLogDataAtDlgEv::Entry* entry =
        g_recentLines != nullptr ? g_recentLines->OwnerOfKeywords(keywords) : nullptr;
    // Tells a copy's list without ids from a foreign list, since both give an empty span.
    owned = entry != nullptr;
    if (entry == nullptr) return {};
    return std::span<const int32_t>(entry->keywordIds).first(static_cast<std::size_t>(entry->keywords.count));
}

}  // namespace vela::mt

void ResetBackLogDataAtDlgEv() { vela::mt::ResetRecentLines(); }
void DestroyBackLogDataAtDlgEv() { vela::mt::DestroyRecentLines(); }
