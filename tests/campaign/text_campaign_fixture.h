// The campaign fixture with start-up's text steps taken (the language's skin text column and system texts as the UI
// layer sets them, then the glyph atlases) at a size where text can be read back: a screen's texts are the pixels
// that change when the same frame is drawn with the prebuilt atlas emptied and come back when it is loaded again.
#pragma once
#include "campaign/campaign_fixture.h"

#include <cstdint>
#include <vector>

namespace campaign {

// A rectangle of the frame in pixels, right and bottom excluded.
struct PixelRect {
    int32_t left, top, right, bottom;
};

// The same screen drawn with the prebuilt atlas, without it, and with it loaded again.
struct AtlasFrames {
    int32_t width = 0;
    std::vector<draw2dtest::Pixel> with, without, withAgain;
    // Glyph pixels inside `rect` (the whole frame when null): equal in the two frames drawn with the atlas,
    // different in the frame between them drawn without it (an animated pixel differs between the first two too).
    int64_t GlyphPixels(const PixelRect* rect) const;
};

class TextCampaignFixture : public CampaignFixture {
public:
    static constexpr int32_t kShotWidth = 960;
    static constexpr int32_t kShotHeight = 540;

protected:
    TextCampaignFixture() {
        clientWidth_ = kShotWidth;
        clientHeight_ = kShotHeight;
    }
    void SetUp() override;
    void TearDown() override;

    AtlasFrames ReadFramesAroundEmptyAtlas();

private:
    int32_t savedTextColumn_ = 0;
    bool textsLoaded_ = false;
};

}  // namespace campaign
