/*
 * Sends person lookups and the indicator placement through function pointers, so callers need not
 * know which kind of persons is talking. SetMode fills all three pointers together and has to run
 * first; until then the lookups answer null and the placement is empty.
 */
#include "dialogue/state/global_stuff.h"

#include "data/heap_singleton.h"
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/persons/person.h"

namespace MtA {
GlobalStuff* GlobalStuff::Instance() { return HeapSingleton<GlobalStuff>::Get(); }

void GlobalStuff::DestroyInstance() { HeapSingleton<GlobalStuff>::Destroy(); }

// The stored mode already starts as story demo while the pointers are null, so GetMode does not
// tell whether this has run.
void GlobalStuff::SetMode(int32_t mode) {
    mode_ = mode;
    if (mode == kPersonModeSDemo) {
        getOrCreatePerson_ = &PersonSDemo::GetOrCreate;
        getPerson_ = &PersonSDemo::Get;
        placement_ = &GetAutoRunIndicatorPlacementB;
    } else {
        getOrCreatePerson_ = &PersonMapEv::GetOrCreate;
        getPerson_ = &PersonMapEv::Get;
        placement_ = &GetAutoRunIndicatorPlacementA;
    }
}

vela::mt::Person* GlobalStuff::GetOrCreatePerson(int32_t n) const {
    return getOrCreatePerson_ != nullptr ? getOrCreatePerson_(n) : nullptr;
}

vela::mt::Person* GlobalStuff::GetPerson(int32_t n) const { return getPerson_ != nullptr ? getPerson_(n) : nullptr; }

std::optional<AutoRunIndicatorPlacement> GlobalStuff::GetIndicatorPlacement() const {
    if (placement_ == nullptr) return std::nullopt;
    return placement_();
}

}  // namespace MtA

bool GetKeywordSlotPosition(int32_t slot, float& out) {
    // Cleared first, so a failed lookup leaves 0; only the return value tells that from a placed x
    // of 0.
    out = 0;
    rask::mt::KeywordPositionEntry placed;
    if (!rask::mt::KeywordExec::Instance()->GetKeywordPosition(slot, placed)) return false;
    if (placed.free == 1) return false;
    out = static_cast<float>(placed.x);
    return true;
}
