/*
 * Turns live units into records at set offsets of one byte image and reads them back.
 * Marshal::Save and Marshal::Load run the whole image, handing it to the director, the relation
 * table and the shape-change holder in turn and stopping at the first failure code. On the list
 * level, MarshalListCoord::Marshal packs lists one behind the other through MarshalList and
 * WriteUnitRecord, while Unmarshal checks each list record and passes copies of its units to a
 * callback. Parts are stored as ids and table positions, with -1 for what is missing.
 */
#include "data/saves/marshal_list_coord.h"

#include <array>
#include <cstring>

#include "data/crews/pilot_relation.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change.h"
#include "data/heap_singleton.h"
#include "data/resources/resource_tables.h"
#include "data/services/enemy_unit_list.h"

namespace vela::mt {

namespace {

MarshalListCoord* g_marshalListCoord = nullptr;

struct NameField {
    std::size_t offset;
    std::size_t size;
    const char* text;
};
// The fields are packed without gaps: 0 + 7 = 7, 7 + 3 = 10 and 10 + 6 = 16, where the list
// records begin. Each text must fit its field with the closing zero; "mt" fills its 3 bytes
// exactly.
constexpr NameField kNameFields[3] = {{0, 7, "vela"}, {7, 3, "mt"}, {10, 6, "l_co"}};

// The position of an item in the half-open range, or -1 when it is null or lies outside.
template <class T>
int32_t IndexIn(const T* item, const T* begin, const T* end) {
    return item != nullptr && item >= begin && item < end ? static_cast<int32_t>(item - begin) : -1;
}

// Does not check the index; callers must keep it in 0..1023. The space from 52 to 16436 leaves 16
// bytes for each of the 1,024 records, so record 1 starts at 68.
std::size_t UnitRecordAt(int32_t index) {
    return kImageUnitRecordsOffset + static_cast<std::size_t>(index) * sizeof(SavedUnitRecord);
}

// Copies through memcpy, so the bytes need no alignment; a rest shorter than four bytes stays as
// it was.
void FillInt32(std::span<uint8_t> bytes, int32_t value) {
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) std::memcpy(bytes.data() + at, &value, 4);
}

}  // namespace

MarshalListCoord* MarshalListCoord::Instance() {
    if (g_marshalListCoord == nullptr) g_marshalListCoord = new MarshalListCoord();
    return g_marshalListCoord;
}

// Clearing the pointer lets a later Instance call build a new object instead of returning the
// deleted one.
void DestroyMarshalListCoord() {
    delete g_marshalListCoord;
    g_marshalListCoord = nullptr;
}

bool WriteUnitRecord(SaveImage image, int32_t index, const RobotObject* robot, int32_t robotSlot,
                     const PilotObject* pilot, int32_t pilotSlot, const RobotGroupRecord* group,
                     int32_t weaponTableIndex) {
    if (index < 0 || index >= kImageUnitRecordCount) return false;
    SavedUnitRecord record;
    record.robotId = robot != nullptr && robot->definition != nullptr ? robot->definition->robotId : -1;
    record.robotPosition = static_cast<int16_t>(robot != nullptr ? robotSlot : -1);
    record.weaponTablePosition = static_cast<int16_t>(weaponTableIndex);
    record.pilotId = pilot != nullptr && pilot->definition != nullptr ? pilot->definition->pilotId : -1;
    record.pilotPosition = static_cast<int16_t>(pilot != nullptr ? pilotSlot : -1);
    // The field is unsigned, so a missing group is stored as 65535, the 16-bit form of -1.
    record.groupIndex = static_cast<uint16_t>(group != nullptr ? GetRobotGroupRecordIndex(group) : -1);
    std::memcpy(image.data() + UnitRecordAt(index), &record, sizeof record);
    return true;
}

SavedUnitRecord ReadUnitRecord(ConstSaveImage image, int32_t index) {
    SavedUnitRecord record;
    // Copied out rather than cast, as the image is plain bytes. The index is not checked here, so
    // Unmarshal tests the whole run before it reads.
    std::memcpy(&record, image.data() + UnitRecordAt(index), sizeof record);
    return record;
}

bool MarshalList(const CoordinatorListMng& list, int32_t listId, int32_t firstIndex, SaveImage image,
                 MarshalListRecord& record, int32_t& count) {
    RobotObject* robots;
    RobotObject* robotsEnd;
    PilotObject* pilots;
    PilotObject* pilotsEnd;
    WeaponTable* tables;
    WeaponTable* tablesEnd;
    GetRobotSlots(robots, robotsEnd);
    GetPilotSlots(pilots, pilotsEnd);
    GetWeaponTables(tables, tablesEnd);
    int32_t written = 0;
    ListCoordIterator walk(list);
    for (Coordinator* unit = walk.Current(); unit != nullptr; unit = walk.Next()) {
        const WeaponTable* table = unit->robot != nullptr ? unit->robot->weapons : nullptr;
        // A part that lies outside its slot table gets position -1, and the unit is still written.
        if (!WriteUnitRecord(image, firstIndex + written, unit->robot, IndexIn<RobotObject>(unit->robot, robots, robotsEnd),
                             unit->pilot, IndexIn<PilotObject>(unit->pilot, pilots, pilotsEnd), unit->GetGroupRecord(),
                             IndexIn<WeaponTable>(table, tables, tablesEnd))) {
            // The records written so far stay in the image and are reported in count, but the list
            // record is left untouched.
            count = written;
            return false;
        }
        ++written;
    }
    record = {listId, firstIndex, written};
    count = written;
    return true;
}

int32_t MarshalListCoord::Marshal(std::span<const MarshalListSource> lists, SaveImage image) {
    for (const NameField& field : kNameFields) {
        std::memcpy(image.data() + field.offset, field.text, std::strlen(field.text) + 1);
    }
    // The name fields are already written at this point, so an image without lists carries them
    // too.
    if (lists.empty()) return 1;
    int32_t nextIndex = 0;
    std::size_t nextRecord = 0;
    bool anyUnits = false;
    bool anyWhole = false;
    for (const MarshalListSource& source : lists) {
        if (source.list == nullptr || source.list->Count() == 0) continue;
        anyUnits = true;
        MarshalListRecord record{};
        int32_t count = 0;
        const bool whole = MarshalList(*source.list, source.kind, nextIndex, image, record, count);
        // A list that ran out of room still uses up its records. After 1000 units, a list of 100
        // writes 24 and fails at index 1024; any further list then fails on its first unit.
        nextIndex += count;
        // There is room for three list records, 16 + 3 * 12 = 52, where the unit records begin.
        // Skipped lists leave no gap, so a list is known by its listId and not by its position.
        if (!whole || nextRecord == 3) continue;
        std::memcpy(image.data() + kImageListRecordsOffset + nextRecord * sizeof record, &record, sizeof record);
        ++nextRecord;
        anyWhole |= count > 0;
    }
    if (!anyUnits) return 1;
    return anyWhole ? 2 : 3;
}

int32_t MarshalListCoord::Unmarshal(ConstSaveImage image, DirectorOfCoordinator* director,
                                    RestoreUnitRunCallback callback) {
    bool anyUnits = false;
    bool anyRebuilt = false;
    for (std::size_t i = 0; i < 3; ++i) {
        MarshalListRecord record;
        std::memcpy(&record, image.data() + kImageListRecordsOffset + i * sizeof record, sizeof record);
        // Tested before the range, so the zeroed list records of a fresh image simply count as
        // empty.
        if (record.count == 0) continue;
        // A record that reaches outside the unit records would read past them.
        if (record.firstIndex < 0 || record.count < 0 || record.firstIndex > kImageUnitRecordCount ||
            record.count > kImageUnitRecordCount - record.firstIndex) {
            // The test subtracts instead of adding, so huge values can't overflow: firstIndex 1000
            // leaves room for 24, and a count of 30 is refused. Lists handed to the callback in
            // earlier rounds are not undone.
            return 13;
        }
        anyUnits = true;
        // A local copy gives the callback properly aligned records; it lives for this round only,
        // so the callback must not keep the pointers.
        std::array<SavedUnitRecord, kImageUnitRecordCount> records;
        for (int32_t n = 0; n < record.count; ++n) records[n] = ReadUnitRecord(image, record.firstIndex + n);
        if (callback != nullptr &&
            callback(director, records.data(), records.data() + record.count, record.listId)) {
            anyRebuilt = true;
        }
    }
    if (!anyUnits) return 11;
    // A null callback rebuilds nothing and therefore ends in 13 as well.
    return anyRebuilt ? 12 : 13;
}

void InitImage(SaveImage image) {
    // A zero first byte is enough to make each name read as an empty string.
    for (const NameField& field : kNameFields) image[field.offset] = 0;
    std::memset(image.data() + kImageListRecordsOffset, 0, 3 * sizeof(MarshalListRecord));
    for (int32_t i = 0; i < kImageUnitRecordCount; ++i) {
        // Bytes of 0xFF read as -1 in a signed field of any width, so the record's fields need no
        // separate writes.
        std::memset(image.data() + UnitRecordAt(i), 0xFF, sizeof(SavedUnitRecord));
    }
    FillInt32(image.subspan(kImageHolderOffset, ShapeChangeStateHolder::kImageSize), -1);
    FillInt32(image.subspan(kImageRelationsOffset, PilotRelationInfo::kEntryCount * PilotRelationInfo::kRecordSize),
              -1);
}

Marshal* Marshal::Instance() { return HeapSingleton<Marshal>::Get(); }
void Marshal::DestroyInstance() { HeapSingleton<Marshal>::Destroy(); }

// Each step signals failure with 3. A failure ends the save at once, with the parts written before
// it left in the image.
bool Marshal::Save(SaveImage image) {
    DirectorOfCoordinator* director = FindDirector();
    if (director == nullptr) return false;
    if (director->SaveUnitLists(image) == 3) return false;
    const std::span<uint8_t> relations =
        image.subspan(kImageRelationsOffset, PilotRelationInfo::kEntryCount * PilotRelationInfo::kRecordSize);
    if (PilotRelationInfo::Instance()->WriteSaveRecords(relations) == 3) return false;
    return ShapeChangeStateHolder::Instance()->SaveTo(image.subspan(kImageHolderOffset,
                                                                    ShapeChangeStateHolder::kImageSize)) != 3;
}

bool Marshal::Load(ConstSaveImage image) {
    // The image is applied from a copy of its own: the caller's buffer may be the file's, reused while loading.
    static std::array<uint8_t, kSaveImageSize> buffer;
    // The buffer is static and shared by all calls, so one load must finish before another starts.
    std::memcpy(buffer.data(), image.data(), kSaveImageSize);
    const ConstSaveImage copy(buffer);
    DirectorOfCoordinator* director = FindDirector();
    if (director == nullptr) return false;
    if (director->RestoreSavedUnits(copy) == 13) return false;
    // The units took their records by index: the counts follow the units that hold them.
    RecountRobotGroupRecords(director->GetCoordinatorList());
    // Needs the director's restored units, so it can't move ahead of RestoreSavedUnits.
    if (PilotRelationInfo::Instance()->LoadFromImage(copy, director->GetCoordinatorList()) == 13) return false;
    if (ShapeChangeStateHolder::Instance()->LoadFrom(
            copy.subspan(kImageHolderOffset, ShapeChangeStateHolder::kImageSize)) == 13) {
        return false;
    }
    // Here the failure code is 4; by then the units, relations and holder have already been
    // loaded.
    return EnemyUnitList::Instance()->AddList(director->GetCoordinatorList()) != 4;
}

}  // namespace vela::mt
