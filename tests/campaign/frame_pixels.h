// Reading back the campaign tests' frames: a pixel of a frame read at the text fixture's size, and how near two
// colours are.
#pragma once
#include "campaign/text_campaign_fixture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace campaign {

// Every colour channel of the two within `limit` (alpha not compared).
inline bool PixelNear(const draw2dtest::Pixel& a, const draw2dtest::Pixel& b, int limit) {
    for (std::size_t c = 0; c < 3; ++c) {
        if (std::abs(int{a[c]} - int{b[c]}) > limit) return false;
    }
    return true;
}

// The pixel at (x, y) of a frame read back at kShotWidth x kShotHeight.
inline const draw2dtest::Pixel& ShotPixel(const std::vector<draw2dtest::Pixel>& frame, int32_t x, int32_t y) {
    return frame[static_cast<std::size_t>(y) * TextCampaignFixture::kShotWidth + static_cast<std::size_t>(x)];
}

}  // namespace campaign
