// The campaign fixture with start-up's text steps taken (the language's skin text column, system texts and scene
// texts as the UI layer and the intermission's start-up set them, then the glyph atlases) at a size where text can
// be read back: a screen's texts are the pixels that change when the same frame is drawn with the prebuilt atlas
// emptied and come back when it is loaded again.
// The steps go over any campaign fixture (WithStartupTexts), so a fixture with its own walks can read texts too.
#pragma once
#include "campaign/campaign_fixture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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
    // Whether pixel i (row by row) is a glyph pixel as GlyphPixels counts it.
    bool IsGlyphPixel(std::size_t i) const;
};

// Start-up's text steps over a world that is set up, undone before the world is taken down.
class StartupTexts {
public:
    void Take();
    void Undo();

private:
    int32_t savedTextColumn_ = 0;
    bool loaded_ = false;
};

// Three frames read with `readFrame` (`width` pixels wide) around the prebuilt atlas emptied and loaded again.
AtlasFrames ReadFramesAroundEmptyAtlas(const std::function<std::vector<draw2dtest::Pixel>()>& readFrame,
                                       int32_t width);

template <typename Fixture>
class WithStartupTexts : public Fixture {
public:
    static constexpr int32_t kShotWidth = 960;
    static constexpr int32_t kShotHeight = 540;

protected:
    WithStartupTexts() {
        this->clientWidth_ = kShotWidth;
        this->clientHeight_ = kShotHeight;
    }
    void SetUp() override {
        Fixture::SetUp();
        if (this->HasFatalFailure()) return;
        texts_.Take();
    }
    void TearDown() override {
        texts_.Undo();
        Fixture::TearDown();
    }

    AtlasFrames ReadFramesAroundEmptyAtlas() {
        return campaign::ReadFramesAroundEmptyAtlas([this] { return this->ReadFrame(); }, this->clientWidth_);
    }

private:
    StartupTexts texts_;
};

using TextCampaignFixture = WithStartupTexts<CampaignFixture>;

}  // namespace campaign
