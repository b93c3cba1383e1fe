#include "data/scenario/raw_bust_data.h"

#include <cstddef>

namespace vela::mt {

namespace {

// The shared bust-image area (the person classes own its layout).
constexpr std::size_t kSharedBustImageSize = 256 * 1024;
alignas(16) unsigned char g_sharedBustImage[kSharedBustImageSize];

}  // namespace

bool RawBustData::Request(int32_t id, int32_t subId, const rask::mt::FaceRequest* request) {
    const int state = rask::mt::WrapFace::Instance()->RequestFace(id, static_cast<uint16_t>(subId), request);
    return state != 3 && state != 4;
}

bool RawBustData::IsLoaded(int32_t value) { return rask::mt::WrapFace::Instance()->PollFace(value) == 1; }

void* RawBustData::GetSharedImage() { return g_sharedBustImage; }

}  // namespace vela::mt
