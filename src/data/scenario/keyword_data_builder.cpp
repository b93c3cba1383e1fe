/*
 * Collects wanted keyword ids in a fixed list of slots, then hands the filled front part to one
 * KeywordData that loads the file, so ids have to be added before Build.
 */
#include "data/scenario/keyword_data_builder.h"

#include <algorithm>

#include "data/heap_singleton.h"
#include "data/scenario/keyword_data.h"
#include "data/scenario/scenario_bin_data.h"

namespace vela::mt {

KeywordDataBuilder* KeywordDataBuilder::Instance() { return HeapSingleton<KeywordDataBuilder>::Get(); }
void KeywordDataBuilder::DestroyInstance() { HeapSingleton<KeywordDataBuilder>::Destroy(); }

KeywordDataBuilder::KeywordDataBuilder() : wanted_(static_cast<std::size_t>(MasterKeywordCount()), -1) {}
KeywordDataBuilder::~KeywordDataBuilder() = default;

bool KeywordDataBuilder::AddWantedId(int32_t id) {
    // This value marks a free slot and cannot be stored as an id.
    if (id == -1) return false;
    const auto free = std::find(wanted_.begin(), wanted_.end(), -1);
    // Looks before the full check, so an id already listed still succeeds when no slot is left.
    if (std::find(wanted_.begin(), free, id) != free) return true;
    if (free == wanted_.end()) return false;
    *free = id;
    return true;
}

int KeywordDataBuilder::Build(const uint8_t* file, std::size_t size) {
    if (file == nullptr) return 5;  // no image
    const auto free = std::find(wanted_.begin(), wanted_.end(), -1);
    if (free == wanted_.begin()) return kScenarioNotApplicable;
    // Later builds reuse the same object.
    if (data_ == nullptr) data_ = std::make_unique<KeywordData>();
    if (!data_->SetWantedIds(std::span<const int32_t>(wanted_.data(), static_cast<std::size_t>(free - wanted_.begin())))) return kScenarioError;
    return data_->Load(file, size, kScenarioKeyword);
}

}  // namespace vela::mt
