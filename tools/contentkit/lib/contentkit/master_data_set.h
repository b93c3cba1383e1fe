// A master-data set in memory: every table of the three chunk files as rows, with helpers that keep the id indexes
// gapless, and the three file images. The demo set (demo_master_data.h) and the tests' fixtures build on it.
#pragma once
#include <cstdint>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "contentkit/master_data_writer.h"
#include "data/master/encyclopedia_tables.h"
#include "data/master/event_id_tables.h"

namespace contentkit {

struct MasterDataSet {
    MasterStrings strings;
    EncyclopediaStrings encyclopediaStrings;

    std::vector<PilotDefinition> pilots;
    std::vector<PilotNameRecord> pilotNames;
    std::vector<RobotDefinition> robots;
    std::vector<WeaponRow> weapons;
    std::vector<WeaponSet> weaponSets;  // `entries` holds the number of the set's first weapon row
    std::vector<KeyedTextRow> keyedTexts;
    std::vector<int32_t> dialogueList;
    std::vector<SkPriRow> skPri;
    std::vector<SkillRow> skills;
    std::vector<SpiritRow> spirits;
    std::vector<BrtSpRow> brtSp;
    std::vector<int32_t> brtTb;
    std::vector<int32_t> buyers;
    std::vector<DeadMessageRow> deadMessages;
    std::vector<GrowRow> grows;
    std::vector<uint8_t> growIndex;
    std::vector<ProductNameRow> productNames;
    std::vector<BoostPartRow> boostParts;
    std::vector<IdIndexPair> pilotIdIndex;
    std::vector<IdIndexPair> pilotNameIndex;
    std::vector<IdIndexPair> robotIdIndex;
    std::vector<IdIndexPair> robotWeaponIndex;

    // The encyclopedia tables, in view order.
    std::vector<mt_zukan::IdAndString> pidPronounce;
    std::vector<mt_zukan::CharaPointerOnly> productNamePilot;
    std::vector<mt_zukan::CharaPointerOnly> productNameRobot;
    std::vector<mt_zukan::CharaPointerOnly> productNameKeyword;
    std::vector<mt_zukan::CharaPointerOnly> keywordNames;
    std::vector<int32_t> robotIds;
    std::vector<int32_t> robotIdsByReading;
    std::vector<mt_zukan::IdAndIndex> robotIdToIndex;
    std::vector<int32_t> pilotIds;
    std::vector<int32_t> pilotIdsByReading;
    std::vector<mt_zukan::IdAndIndex> pilotIdToIndex;
    std::vector<mt_zukan::IdAndIndex> pilotIdToProduct;
    std::vector<mt_zukan::IdAndIndex> robotIdToProduct;
    std::vector<uint8_t> keywordToProduct;
    std::vector<int16_t> keywordsByReading;
    std::vector<int16_t> keywordToIndex;
    std::vector<int16_t> keywordsByProduct;
    std::vector<uint8_t> nameIdOrder;
    std::vector<mt_zukan::CharaPointerOnly> productItemNames;
    std::vector<uint32_t> encyclopediaConstants;

    // The event layer's id tables (data/master/event_id_tables.h): written as one chunk when any is filled.
    std::vector<int32_t> eventPilotIndex;
    std::vector<int32_t> eventRobotIndex;
    std::vector<PilotGroupPair> pilotGroups;
    std::vector<PilotRelationRow> pilotRelations;  // at most 77; written when it or the links are filled
    std::vector<PilotGroupLinkRecord> pilotGroupLinks;  // record g: the groups linked to group g (-1 none)
    std::vector<uint8_t> EventIdTablesBytes() const;

    // A text of the master texts as a text field.
    TextRef Text(std::string_view text) { return strings.Add(text); }
    // A pilot row with its name row and both index pairs (positions in adding order). `code` empty: the name and
    // " code"; the family and given names empty: the name and " (surname)", the name and " (given name)".
    PilotDefinition& AddPilot(int32_t pilotId, uint64_t flags, std::string_view name, std::string_view code = {},
                              std::string_view familyName = {}, std::string_view givenName = {});
    // A robot row with its index pair and, when `weaponSlots` is not empty, a weapon set with one weapon row per
    // slot number and its weapon-index pair (position = the robot's position). Weapon i is named `weaponNames[i]`;
    // where that is missing or empty, the robot's name, " weapon " and the slot number.
    RobotDefinition& AddRobot(int32_t robotId, uint64_t flags, std::string_view name, std::string_view code = {},
                              const std::vector<int32_t>& weaponSlots = {},
                              std::span<const std::string_view> weaponNames = {});

    // The three files. The data file holds every data table and no text block.
    std::vector<uint8_t> StringsFile() const;
    std::vector<uint8_t> DataFile() const;
    std::vector<uint8_t> EncyclopediaFile() const;
    // The chunks of each file, for fixtures that change a file.
    void AddStringChunks(ChunkFileWriter& file) const;
    void AddDataChunks(ChunkFileWriter& file) const;
    void AddEncyclopediaChunks(ChunkFileWriter& file) const;
};

}  // namespace contentkit
