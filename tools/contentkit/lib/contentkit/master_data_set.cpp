/*
 * Collects master-data rows in memory and turns them into the images of three chunk files. Adding
 * a pilot or robot appends its texts to the shared strings, its row to a table and its position to
 * an index; the chunk functions then write each table under its tag. Rows refer to texts by number
 * and to other rows by position, so a row removed or moved after adding leaves those references
 * pointing at the wrong place. The file functions take the set as it stands at the call, so the
 * strings and data files belong together only when built from the same state.
 */
#include "contentkit/master_data_set.h"

namespace contentkit {

namespace {

template <class Row>
void AddTable(ChunkFileWriter& file, std::string_view tag, const std::vector<Row>& rows) {
    // An empty table leaves no chunk at all, rather than a chunk of length zero.
    if (rows.empty()) return;
    file.Add(tag, RowBytes(rows));
}

}  // namespace

// The returned reference points into the `pilots` vector, so a later AddPilot can invalidate it:
// finish changing the row first. Changing its id through the reference would leave the name row
// and both index pairs on the old id. Ids are not checked for duplicates; a repeated id simply
// gets further rows and pairs.
PilotDefinition& MasterDataSet::AddPilot(int32_t pilotId, uint64_t flags, std::string_view name,
                                         std::string_view code, std::string_view familyName,
                                         std::string_view givenName) {
    PilotDefinition pilot{};
    pilot.flags = flags;
    pilot.pilotId = pilotId;
    // The size before the push is the position the new row will get: 0 for the first pilot.
    pilotIdIndex.push_back({pilotId, static_cast<int32_t>(pilots.size())});
    pilots.push_back(pilot);

    PilotNameRecord names{};
    const std::string nameText(name);
    // The text fields are pointers in type but hold string numbers, so they must not be
    // dereferenced. In a fresh set, a pilot "A" with no other names gets 0 for "A", 1 for "A
    // (surname)", 2 for "A (given name)" and 3 for "A code".
    names.texts[0] = NameTextNumber(strings.Add(nameText));
    const std::string family = familyName.empty() ? nameText + " (surname)" : std::string(familyName);
    const std::string given = givenName.empty() ? nameText + " (given name)" : std::string(givenName);
    names.texts[1] = NameTextNumber(strings.Add(family));
    names.texts[2] = NameTextNumber(strings.Add(given));
    names.texts[3] = NameTextNumber(strings.Add(code.empty() ? nameText + " code" : std::string(code)));
    names.pilotId = pilotId;
    pilotNameIndex.push_back({pilotId, static_cast<int32_t>(pilotNames.size())});
    pilotNames.push_back(names);
    return pilots.back();
}

// As with pilots, the reference lasts only until `robots` grows again.
RobotDefinition& MasterDataSet::AddRobot(int32_t robotId, uint64_t flags, std::string_view name,
                                         std::string_view code, const std::vector<int32_t>& weaponSlots,
                                         std::span<const std::string_view> weaponNames) {
    RobotDefinition robot{};
    robot.flags = flags;
    robot.robotId = robotId;
    robot.name = strings.Add(name);
    robot.text2 = strings.Add(std::string(name) + " (reading)");
    robot.codeText = code.empty() ? strings.Add(std::string(name) + " code") : strings.Add(code);
    // Taken before the robot is pushed at the end, so it is the new row's own position for both
    // index pairs.
    const auto position = static_cast<int32_t>(robots.size());
    robotIdIndex.push_back({robotId, position});
    if (!weaponSlots.empty()) {
        WeaponSet set{};
        set.robotId = robotId;
        set.count = static_cast<int32_t>(weaponSlots.size());
        // Must be read before the loop appends rows. With 3 weapon rows already present and two
        // slots given, the set stores 3 and covers rows 3 and 4.
        set.entries = reinterpret_cast<WeaponRow*>(static_cast<uintptr_t>(weapons.size()));
        for (std::size_t i = 0; i < weaponSlots.size(); ++i) {
            const int32_t slot = weaponSlots[i];
            const std::string weaponName = i < weaponNames.size() && !weaponNames[i].empty()
                                               ? std::string(weaponNames[i])
                                               : std::string(name) + " weapon " + std::to_string(slot);
            WeaponRow row{};
            row.slotNumber = slot;
            row.record.slotNumber = static_cast<uint8_t>(slot);
            // The figures follow from the slot number: slot 7 gets power 1700 and range 1 to 3,
            // slot 5 power 1500 and range 1 to 1. The record keeps only the low 8 bits of the
            // slot, and the power passes 16 bits from slot 646 on.
            row.record.basePower = static_cast<uint16_t>(1000 + 100 * slot);
            row.record.maxRange = static_cast<uint8_t>(1 + slot % 5);
            row.record.minRange = 1;
            row.record.text2 = strings.Add(weaponName + " (reading)");
            row.record.displayName = strings.Add(weaponName);
            weapons.push_back(row);
        }
        weaponSets.push_back(set);
        // This is the position of the robot, not of the set. Robots without weapons add no set, so
        // the two numbers can differ.
        robotWeaponIndex.push_back({robotId, position});
    }
    robots.push_back(robot);
    return robots.back();
}

// Both chunks are written even when no text was added. The index holds offsets into the joined
// texts, so the two must come from the same strings.
void MasterDataSet::AddStringChunks(ChunkFileWriter& file) const {
    file.Add("j-string", strings.JoinedBytes());
    file.Add("jstr-i2i", strings.IndexBytes());
}

void MasterDataSet::AddDataChunks(ChunkFileWriter& file) const {
    AddTable(file, "pilot", pilots);
    AddTable(file, "pilot-nw", pilotNames);
    AddTable(file, "12345678", keyedTexts);
    AddTable(file, "p-dlgonl", dialogueList);
    AddTable(file, "robot", robots);
    AddTable(file, "weapon", weapons);
    AddTable(file, "wpn-1r", weaponSets);
    AddTable(file, "spirit", spirits);
    AddTable(file, "sk-pri", skPri);
    AddTable(file, "skill", skills);
    AddTable(file, "brt-sp", brtSp);
    AddTable(file, "brt-tb", brtTb);
    AddTable(file, "buyer", buyers);
    AddTable(file, "grow", grows);
    AddTable(file, "grow-idx", growIndex);
    AddTable(file, "deadmsg", deadMessages);
    AddTable(file, "pro-name", productNames);
    AddTable(file, "boost-p", boostParts);
    AddTable(file, "pidividx", pilotIdIndex);
    AddTable(file, "pidnmidx", pilotNameIndex);
    AddTable(file, "ridividx", robotIdIndex);
    AddTable(file, "ridwpidx", robotWeaponIndex);
    // Five tables share this one chunk, so rows in any of them are enough to write it.
    if (!eventPilotIndex.empty() || !eventRobotIndex.empty() || !pilotGroups.empty() || !pilotRelations.empty() ||
        !pilotGroupLinks.empty()) {
        file.Add(kEventIdTablesTag, EventIdTablesBytes());
    }
}

// Lays the tables end to end, each behind its 32-bit row count. No offsets are stored, so a
// table's place follows from the counts before it: two pilot ids and one robot id put the group
// count at byte 20.
std::vector<uint8_t> MasterDataSet::EventIdTablesBytes() const {
    std::vector<uint8_t> bytes;
    // Copies values in the machine's own byte order. Rows go through it field by field, which
    // keeps struct padding out of the file.
    auto put = [&bytes](const void* value, std::size_t size) {
        const auto* p = static_cast<const uint8_t*>(value);
        bytes.insert(bytes.end(), p, p + size);
    };
    for (const std::vector<int32_t>* ids : {&eventPilotIndex, &eventRobotIndex}) {
        const auto count = static_cast<uint32_t>(ids->size());
        put(&count, sizeof count);
        for (const int32_t id : *ids) put(&id, sizeof id);
    }
    const auto pairs = static_cast<uint32_t>(pilotGroups.size());
    put(&pairs, sizeof pairs);
    for (const PilotGroupPair& pair : pilotGroups) {
        // Two zero bytes close each pair.
        const uint16_t zero = 0;
        put(&pair.pilotId, sizeof pair.pilotId);
        put(&pair.group, sizeof pair.group);
        put(&zero, sizeof zero);
    }
    // The relation count is written, as 0 if need be, whenever links follow; without it the link
    // count would stand in its place. With neither filled, the bytes end after the group pairs.
    if (!pilotRelations.empty() || !pilotGroupLinks.empty()) {
        const auto rows = static_cast<uint32_t>(pilotRelations.size());
        put(&rows, sizeof rows);
        for (const PilotRelationRow& row : pilotRelations) {
            put(&row.pilotId, sizeof row.pilotId);
            put(&row.kind, sizeof row.kind);
            put(&row.reserved, sizeof row.reserved);
            put(&row.value, sizeof row.value);
        }
    }
    if (!pilotGroupLinks.empty()) {
        const auto links = static_cast<uint32_t>(pilotGroupLinks.size());
        put(&links, sizeof links);
        for (const PilotGroupLinkRecord& link : pilotGroupLinks) {
            for (const int32_t group : {link.firstGroup, link.secondGroup}) {
                // A negative group becomes 0xFF, the mark for none; other values keep their low 8
                // bits, so group 255 would look the same as none.
                const auto byte = static_cast<uint8_t>(group < 0 ? 0xFF : group);
                put(&byte, sizeof byte);
            }
        }
    }
    return bytes;
}

void MasterDataSet::AddEncyclopediaChunks(ChunkFileWriter& file) const {
    AddTable(file, "constzkn", encyclopediaConstants);
    AddTable(file, "pid_prs", pidPronounce);
    AddTable(file, "prdnm_p", productNamePilot);
    AddTable(file, "prdnm_r", productNameRobot);
    AddTable(file, "prdnm_kw", productNameKeyword);
    AddTable(file, "kw_name", keywordNames);
    AddTable(file, "kid2pdid", keywordToProduct);
    AddTable(file, "kid_pro", keywordsByReading);
    AddTable(file, "kid2idx", keywordToIndex);
    AddTable(file, "kid_ord", keywordsByProduct);
    AddTable(file, "rid2idx", robotIdToIndex);
    AddTable(file, "pid2idx", pilotIdToIndex);
    AddTable(file, "pid2pdid", pilotIdToProduct);
    AddTable(file, "rid2pdid", robotIdToProduct);
    AddTable(file, "pid_ency", pilotIds);
    AddTable(file, "pid_pro", pilotIdsByReading);
    AddTable(file, "rid_ency", robotIds);
    AddTable(file, "rid_pro", robotIdsByReading);
    AddTable(file, "nmid_ord", nameIdOrder);
    AddTable(file, "prdnm2id", productItemNames);
    // The text block goes through the same helper as rows of one byte, so it too is left out when
    // empty, unlike "j-string".
    AddTable(file, "jstr-zkn", encyclopediaStrings.Bytes());
}

std::vector<uint8_t> MasterDataSet::StringsFile() const {
    ChunkFileWriter file;
    AddStringChunks(file);
    return file.Build();
}

std::vector<uint8_t> MasterDataSet::DataFile() const {
    ChunkFileWriter file;
    AddDataChunks(file);
    return file.Build();
}

std::vector<uint8_t> MasterDataSet::EncyclopediaFile() const {
    ChunkFileWriter file;
    AddEncyclopediaChunks(file);
    return file.Build();
}

}  // namespace contentkit
