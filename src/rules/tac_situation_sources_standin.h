// Test control of the tactical situation's sources stand-in.
#pragma once
#include "rules/tac_situation_sources.h"

namespace standin {

struct TacSituationSources {
    bool (*countedUnit)(vela::mt::Coordinator*) = nullptr;  // null: no unit passes
    bool (*tagA)(rask::mt::TagDun*) = nullptr;
    bool (*tagB)(rask::mt::TagDun*) = nullptr;
    TacSituationCounterTable tables[2] = {};  // every row empty
};
TacSituationSources& SituationSources();
void ResetSituationSources();

}  // namespace standin
