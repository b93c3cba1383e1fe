/*
 * Passes rows through the kit's writer and the game's reader in memory; the demo table goes the
 * same way.
 */
#include "support/bgm_table_fixture.h"

#include "data/providers/bgm_table.h"

namespace testsupport {

bool UseBgmTable(const std::vector<contentkit::BgmTableSourceRow>& rows) {
    return ApplyBgmTableFile(contentkit::BuildBgmTable(rows));
}

bool UseDemoBgmTable() { return UseBgmTable(contentkit::DemoBgmTable()); }

}  // namespace testsupport
