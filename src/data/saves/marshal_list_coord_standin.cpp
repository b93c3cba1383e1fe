// Stand-in: no unit record is written or read. Saving lists that hold units answers "none could be written", and
// every block holds no run.
#include "data/saves/marshal_list_coord.h"

namespace vela::mt {

namespace {
MarshalListCoord* g_marshalListCoord = nullptr;
}

MarshalListCoord* MarshalListCoord::Instance() {
    if (g_marshalListCoord == nullptr) g_marshalListCoord = new MarshalListCoord();
    return g_marshalListCoord;
}

void DestroyMarshalListCoord() {
    delete g_marshalListCoord;
    g_marshalListCoord = nullptr;
}

int32_t MarshalListCoord::Save(std::span<const MarshalListSource> lists, std::vector<uint8_t>&) {
    for (const MarshalListSource& source : lists) {
        if (source.list != nullptr && source.list->Count() > 0) return 3;
    }
    return 1;
}

int32_t MarshalListCoord::Restore(std::span<const uint8_t>, DirectorOfCoordinator*, RestoreUnitRunCallback) {
    return 11;
}

}  // namespace vela::mt
