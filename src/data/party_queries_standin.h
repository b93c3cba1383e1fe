// Test control of the party-query stand-in.
#pragma once
#include <cstdint>

namespace standin {

struct PartyQueryControl {
    int32_t rebuilds = 0;  // calls of BuildAllTagsVectorAndRefresh
};
PartyQueryControl& PartyQueries();
void ResetPartyQueries();

}  // namespace standin
