// Stand-in: the counts are what tests set (none by default); the rebuild is only counted.
#include "data/party_queries.h"
#include "data/party_queries_standin.h"

#include <algorithm>
#include <iterator>

standin::PartyQueryControl& standin::PartyQueries() {
    static PartyQueryControl control;
    return control;
}

void standin::ResetPartyQueries() { PartyQueries() = PartyQueryControl{}; }

int32_t CountTagsPerSideGroup(int32_t (&counts)[4]) {
    const standin::PartyQueryControl& control = standin::PartyQueries();
    std::copy(std::begin(control.sideGroupCounts), std::end(control.sideGroupCounts), counts);
    return static_cast<int32_t>(std::count_if(std::begin(counts), std::end(counts), [](int32_t n) { return n != 0; }));
}

int32_t CountActionableSideZeroTags() { return standin::PartyQueries().actionableSideZero; }

void BuildAllTagsVectorAndRefresh() { ++standin::PartyQueries().rebuilds; }
