#include "data/scenario/raw_bust_data.h"

#include <cstddef>

namespace vela::mt {

namespace {

// The shared bust-image area (the person classes own its layout).
constexpr std::size_t kSharedBustImageSize = 256 * 1024;
alignas(16) unsigned char g_sharedBustImage[kSharedBustImageSize];

}  // namespace

bool RawBustData::Request(int32_t id, int32_t subId, const rask::mt::FaceStyle* style) {
    if (style == nullptr) return false;
    const int state = loader_.RequestFace(id, static_cast<uint16_t>(subId), *style);
    return state != 3 && state != 4;
}

bool RawBustData::IsLoaded(int32_t value) { return loader_.PollFace(value) == 1; }

void* RawBustData::GetSharedImage() { return g_sharedBustImage; }

}  // namespace vela::mt
