// Fuzzes the unit-list part of the data-model save image: the input, cut or padded with zeros to the image's size,
// is unmarshalled with a callback that reads every record it is handed (so a list record reaching past the unit
// records shows), and every unit record is read.
#include "data/saves/marshal_list_coord.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::array<uint8_t, vela::mt::kSaveImageSize> image;
    image.fill(0);
    std::memcpy(image.data(), data, std::min(size, image.size()));
    const vela::mt::ConstSaveImage view(image);
    static volatile uint32_t sink = 0;
    vela::mt::MarshalListCoord::Instance()->Unmarshal(
        view, nullptr,
        [](vela::mt::DirectorOfCoordinator*, const vela::mt::SavedUnitRecord* first,
           const vela::mt::SavedUnitRecord* last, int32_t kind) {
            for (const vela::mt::SavedUnitRecord* record = first; record != last; ++record) {
                sink = sink + static_cast<uint32_t>(record->robotId) + static_cast<uint32_t>(record->pilotId) +
                       record->groupIndex + static_cast<uint32_t>(kind);
            }
            return first != last;
        });
    for (int32_t i = 0; i < vela::mt::kImageUnitRecordCount; ++i) {
        sink = sink + static_cast<uint32_t>(vela::mt::ReadUnitRecord(view, i).robotId);
    }
    return 0;
}
