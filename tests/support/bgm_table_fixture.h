// The BGM table as the game loads it: a table file written by the content kit, taken through the table's reader.
#pragma once
#include "contentkit/bgm_table_writer.h"

#include <vector>

namespace testsupport {

// False (the reader's complaint on standard error) when the rows break the file's rules.
bool UseBgmTable(const std::vector<contentkit::BgmTableSourceRow>& rows);
bool UseDemoBgmTable();

}  // namespace testsupport
