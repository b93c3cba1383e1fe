// The saver and loader of the container's unit lists: a block of the save image with the saved unit records
// (data/director/director_of_coordinator.h) of lists 1 to 3, each run tagged with its list kind.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "data/director/director_of_coordinator.h"

namespace vela::mt {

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

    // 1 when every list is empty, 2 when records were written, 3 when none could be written.
    int32_t Save(std::span<const MarshalListSource> lists, std::vector<uint8_t>& out);
    // Calls back for each run of the block that has records: 11 when there is none, 12 when at least one run was
    // rebuilt, 13 when none was.
    int32_t Restore(std::span<const uint8_t> block, DirectorOfCoordinator* director, RestoreUnitRunCallback callback);

private:
    MarshalListCoord() = default;
};

void DestroyMarshalListCoord();

}  // namespace vela::mt
