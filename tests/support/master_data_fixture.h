// Master-data fixtures: a master-data set (contentkit/master_data_set.h) loaded into the database as the director
// of units loads it, either straight from memory or through archives in a data folder and the file layer, then
// the resource tables built from it. Later tests build their worlds on these.
#pragma once
#include "contentkit/master_data_set.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testsupport {

// Deletes the database and the entry fetcher and clears the resource tables.
void ResetMasterData();
// The data model (which a stage's entries make) and the squad lists go, as at a soft reset, and the unit slots, which
// point into its master data, go back to their program-start state.
void ReleaseDataModel();
// Walks one chunk-file image (from an exact-size copy) into the database and runs the load's passes (the
// editable-name pass unless it is the language text file); the result of the passes as the file load reports it.
bool LoadChunkFileInMemory(const std::vector<uint8_t>& file, bool languageTextFile);
// Walks an encyclopedia file into the database and runs its text pass; the pass's result.
bool LoadEncyclopediaFileInMemory(const std::vector<uint8_t>& file);
// An encyclopedia file holding only these id-to-index pairs of pilots and robots, walked into the database as the
// game loads one: the encyclopedia indexes the seen arrays are marked and read at. A list must not be empty.
void LoadEncyclopediaIndexes(const std::vector<mt_zukan::IdAndIndex>& pilots,
                             const std::vector<mt_zukan::IdAndIndex>& robots);
// The three loads in their order (texts, data, encyclopedia) from memory, then the three resource-table builds.
void LoadMasterDataInMemory(const contentkit::MasterDataSet& set);
// A set with one player-named pilot (the first protagonist's first id) and the 294 pilot value rows, row r of
// spirit kind 1 + r % 35, loaded in memory; and the spirit kinds of that pilot's definition (none without it).
void LoadNamedPilotWithValueRows();
std::vector<int> NamedPilotSpiritKinds();
// Writes the set's archives under `dir`: the same text and encyclopedia files in every language folder, and the
// data file.
bool WriteMasterDataArchives(const TempDir& dir, const contentkit::MasterDataSet& set);

// One pilot's name texts (null: no text) and name-order flag.
struct PilotNames {
    int32_t pilotId;
    const char* texts[3];
    uint8_t nameOrderFlag;
};
// Master data whose name table holds an empty first row (what unknown ids find) and these pilots' rows.
void LoadPilotNames(std::initializer_list<PilotNames> pilots);

}  // namespace testsupport
