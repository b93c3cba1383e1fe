// Stand-in: the map phase has no spirit commands; only the spirit-information singleton is created, as the real
// tables do before they read it.
#include "map/spirit_masks.h"

#include "base/standin_calls.h"
#include "data/spirit_info_helper.h"

void BuildSpiritCommandMasks() {
    NoteStandInCall("BuildSpiritCommandMasks");
    KZT_SpiritInfoHelper::Instance();
}
