// Stand-in: no unit rules yet. The collections append the units a test lists, no unit or squad passes a test that
// a test did not set, and both counter tables are empty.
#include "rules/tac_situation_sources.h"
#include "rules/tac_situation_sources_standin.h"

#include "data/lists/unit_list_mng.h"

namespace {

void AppendAll(const CoordinatorListMng* source, CoordinatorListMng& list) {
    if (source != nullptr) source->CopyTo(list);
}

}  // namespace

standin::TacSituationSources& standin::SituationSources() {
    static TacSituationSources sources;
    return sources;
}

void standin::ResetSituationSources() { SituationSources() = TacSituationSources{}; }

void CollectUnitsWithMask800(CoordinatorListMng& list) { AppendAll(standin::SituationSources().mask800Units, list); }

int32_t CoordinatorListMng::CollectByDefaultMask() {
    const int32_t before = Count();
    AppendAll(standin::SituationSources().defaultMaskUnits, *this);
    return Count() - before;
}

bool IsSituationCountedUnit(vela::mt::Coordinator* unit) {
    const auto test = standin::SituationSources().countedUnit;
    return test != nullptr && test(unit);
}

bool IsSituationTagA(rask::mt::TagDun* tag) {
    const auto test = standin::SituationSources().tagA;
    return test != nullptr && test(tag);
}

bool IsSituationTagB(rask::mt::TagDun* tag) {
    const auto test = standin::SituationSources().tagB;
    return test != nullptr && test(tag);
}

const TacSituationCounterTable& TacSituationCounterTables(int which) {
    return standin::SituationSources().tables[which == 0 ? 0 : 1];
}
