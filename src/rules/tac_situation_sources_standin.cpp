// Stand-in: no unit or squad passes a test that a test did not set, and both counter tables are empty.
#include "rules/tac_situation_sources.h"
#include "rules/tac_situation_sources_standin.h"

standin::TacSituationSources& standin::SituationSources() {
    static TacSituationSources sources;
    return sources;
}

void standin::ResetSituationSources() { SituationSources() = TacSituationSources{}; }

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
