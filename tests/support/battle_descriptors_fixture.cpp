/*
 * Joins the kit's descriptor writer to the game's reader in memory and passes on the reader's
 * result.
 */
#include "support/battle_descriptors_fixture.h"

#include "battleanim/resources/battle_attribute_tables.h"
#include "contentkit/battle_descriptor_writer.h"

namespace testsupport {

bool UseDemoBattleDescriptors() {
    return ApplyBattleDescriptorFile(contentkit::BuildBattleDescriptorFile(contentkit::DemoBattleDescriptors()));
}

}  // namespace testsupport
