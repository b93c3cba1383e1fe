// Stand-in: the rebuild of the party layer is only counted.
#include "data/party_queries.h"
#include "data/party_queries_standin.h"

standin::PartyQueryControl& standin::PartyQueries() {
    static PartyQueryControl control;
    return control;
}

void standin::ResetPartyQueries() { PartyQueries() = PartyQueryControl{}; }

void BuildAllTagsVectorAndRefresh() { ++standin::PartyQueries().rebuilds; }
