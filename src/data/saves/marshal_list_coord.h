// The data-model save image (19,492 bytes, little-endian, no pointers): three name fields, the records of the
// director's three unit lists, 1,024 unit records that name their parts by slot indexes of the resource tables
// and the group-record pool, the shape-change holder's state and the pilot relation table's records.
// MarshalListCoord writes and reads the unit lists; Marshal runs the whole image in its order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/director/director_of_coordinator.h"

namespace vela::mt {

inline constexpr int32_t kImageUnitRecordCount = 1024;
inline constexpr std::size_t kImageListRecordsOffset = 16;
inline constexpr std::size_t kImageUnitRecordsOffset = 52;
inline constexpr std::size_t kImageHolderOffset = 16436;
inline constexpr std::size_t kImageRelationsOffset = 16952;

using SaveImage = std::span<uint8_t, kSaveImageSize>;
using ConstSaveImage = std::span<const uint8_t, kSaveImageSize>;

// A list of the image: its id (1..3), its first unit record and how many it has.
struct MarshalListRecord {
    int32_t listId;
    int32_t firstIndex;
    int32_t count;
};
static_assert(sizeof(MarshalListRecord) == 12);

// Rebuilds the records [first, last) into list kind 1, 2 or 3; true when every record was rebuilt.
using RestoreUnitRunCallback = bool (*)(DirectorOfCoordinator* director, const SavedUnitRecord* first,
                                        const SavedUnitRecord* last, int32_t kind);

struct MarshalListSource {
    const CoordinatorListMng* list;
    int32_t kind;  // 1..3
};

class MarshalListCoord {
public:
    static MarshalListCoord* Instance();
    virtual ~MarshalListCoord() = default;

    // Writes the name fields and each non-empty list that fits whole, with its list record: 1 when no list had
    // units, 2 when a whole list was written, 3 otherwise (every list too long for the 1,024 records).
    int32_t Marshal(std::span<const MarshalListSource> lists, SaveImage image);
    // Calls back for each list record with units: 11 when none has any, 12 when a callback succeeded, 13 when none
    // did or a list record reaches outside the 1,024 unit records.
    int32_t Unmarshal(ConstSaveImage image, DirectorOfCoordinator* director, RestoreUnitRunCallback callback);

private:
    MarshalListCoord() = default;
};

void DestroyMarshalListCoord();

// One unit record per unit of the list from `firstIndex` on; true, with its list record and count, only when the
// whole list was written (a record index of 1,024 or more ends it).
bool MarshalList(const CoordinatorListMng& list, int32_t listId, int32_t firstIndex, SaveImage image,
                 MarshalListRecord& record, int32_t& count);
// Fills unit record `index` (-1 for each part that is missing); false for an index of 1,024 or more.
bool WriteUnitRecord(SaveImage image, int32_t index, const RobotObject* robot, int32_t robotSlot,
                     const PilotObject* pilot, int32_t pilotSlot, const RobotGroupRecord* group,
                     int32_t weaponTableIndex);
// The unit record at `index` as stored.
SavedUnitRecord ReadUnitRecord(ConstSaveImage image, int32_t index);

// A fresh image: the name fields' first bytes 0, the list records zero, every unit record, holder value and
// relation field -1.
void InitImage(SaveImage image);

class Marshal {
public:
    static Marshal* Instance();
    static void DestroyInstance();
    virtual ~Marshal() = default;

    // The director's lists, the relation table and the shape-change holder, in that order; false without a
    // director or when a step could not write.
    bool Save(SaveImage image);
    // The units, the relation table over them and the holder, in that order (each failing step ends the load),
    // then the enemy list rebuilt from all units.
    bool Load(ConstSaveImage image);
};

}  // namespace vela::mt
