/*
 * Answers questions about the keywords of the message line being held. SetRecord puts the line's
 * command record in slot 0; the getters then turn a slot and an index into a keyword id, the id
 * into a keyword record, and the record into a title or commentary behind one lock test. Words and
 * positions take another path, read from the record's text by the locator. A single holder serves
 * all callers, created on first request and kept until it is destroyed.
 */
#include "dialogue/keywords/keyword_holder.h"

#include <memory>

#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/keyword_data.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/services/story_services.h"
#include "dialogue/backlog/recent_lines.h"
#include "dialogue/encyclopedia_calls.h"
#include "dialogue/engine/scene_services.h"

namespace {

std::unique_ptr<MtA::KeywordHolderAtEvent> g_holder;

}  // namespace

namespace MtA {

std::span<const int32_t> KeywordIdsOf(const EvSrcRecord* record) {
    if (record == nullptr || record->keywords == nullptr || record->keywords->count <= 0) return {};
    bool recentLine = false;
    // The flag, not the size of the span, decides whether this answer stands, so a recent line
    // with an empty copy still ends the search here.
    const std::span<const int32_t> copied = vela::mt::RecentLineKeywordIds(record->keywords, recentLine);
    if (recentLine) return copied;
    return vela::mt::DataSetupByLuaCsFile::Instance()->GetKeywordIds(record->keywords);
}

const vela::mt::KeywordRecord* FindKeywordRecord(int32_t id) {
    const vela::mt::KeywordData* data = vela::mt::KeywordDataBuilder::Instance()->GetKeywordData();
    return data != nullptr ? data->FindById(id) : nullptr;
}

bool IsKeywordLocked(const vela::mt::KeywordRecord& keyword) {
    // With -1 no flag guards the keyword; it is tested first so that GameFlagIsSet is not called
    // with it.
    return keyword.value != -1 && !GameFlagIsSet(keyword.value);
}

KeywordHolderAtEvent* KeywordHolderAtEvent::Instance() {
    if (g_holder == nullptr) g_holder.reset(new KeywordHolderAtEvent());
    return g_holder.get();
}

void KeywordHolderAtEvent::DestroyInstance() { g_holder.reset(); }
bool KeywordHolderAtEvent::Exists() { return g_holder != nullptr; }

bool KeywordHolderAtEvent::SetRecord(const EvSrcRecord* record) {
    // The record is held even when the result is false, so Record(0) still returns it; false only
    // says that it names no keyword.
    records_.fill(nullptr);
    records_[0] = record;
    locator_.SetText(nullptr);
    return !KeywordIdsOf(record).empty();
}

const EvSrcRecord* KeywordHolderAtEvent::Record(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? records_[static_cast<std::size_t>(slot)] : nullptr;
}

int32_t KeywordHolderAtEvent::Count(int32_t slot) const { return static_cast<int32_t>(KeywordIdsOf(Record(slot)).size()); }

const vela::mt::KeywordRecord* KeywordHolderAtEvent::KeywordAt(int32_t slot, int32_t n) const {
    const std::span<const int32_t> ids = KeywordIdsOf(Record(slot));
    if (n < 0 || static_cast<std::size_t>(n) >= ids.size()) return nullptr;
    return FindKeywordRecord(ids[static_cast<std::size_t>(n)]);
}

const char* KeywordHolderAtEvent::GetTitle(int32_t slot, int32_t n) const { return GetRecordTitle(KeywordAt(slot, n)); }

const char* KeywordHolderAtEvent::GetCommentary(int32_t slot, int32_t n) const {
    return GetRecordCommentary(KeywordAt(slot, n));
}

bool KeywordHolderAtEvent::Locate(int32_t slot, int32_t n, KeywordPosition& out) {
    const EvSrcRecord* record = Record(slot);
    if (record == nullptr) return false;
    // The text is set anew on each call because one locator serves all the slots. Here n counts
    // markers in the text, while in KeywordAt it counts entries of the id list, so a word and its
    // title match only if both keep the same order.
    locator_.SetText(record->text);
    return locator_.Locate(n, out);
}

const char* KeywordHolderAtEvent::GetWord(int32_t slot, int32_t n) {
    const EvSrcRecord* record = Record(slot);
    if (record == nullptr) return nullptr;
    locator_.SetText(record->text);
    return locator_.GetWord(n);
}

const char* KeywordHolderAtEvent::GetRecordTitle(const vela::mt::KeywordRecord* keyword) {
    if (keyword == nullptr || IsKeywordLocked(*keyword)) return nullptr;
    return keyword->texts[vela::mt::kKeywordName];
}

const char* KeywordHolderAtEvent::GetRecordCommentary(const vela::mt::KeywordRecord* keyword) {
    if (keyword == nullptr || IsKeywordLocked(*keyword)) return nullptr;
    if (!IsGameEverCleared()) return keyword->texts[vela::mt::kKeywordBeforeClear];
    return ency_calls::ResolveAfterClearCommentary(*keyword);
}

}  // namespace MtA

void HoldEventKeywordRecord(const EvSrcRecord* record) { MtA::KeywordHolderAtEvent::Instance()->SetRecord(record); }
void DestroyKeywordHolderAtEvent() { MtA::KeywordHolderAtEvent::DestroyInstance(); }
