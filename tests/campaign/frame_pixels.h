// Reading the campaign road's composed frames: start-up's text steps for a world that shows texts, and the pixels
// that one drawing adds to a frame (those that change when it is left out and come back when it is drawn again).
#pragma once
#include "draw2d/draw2d_fixture.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace campaign {

// A rectangle of the frame in pixels, right and bottom excluded.
struct PixelRect {
    int32_t left, top, right, bottom;
};

// Any colour channel apart by more than 16.
bool PixelsDiffer(const draw2dtest::Pixel& a, const draw2dtest::Pixel& b);

// Pixels inside `rect` (the whole frame, `width` wide, when null) equal in the two frames drawn with something and
// different in the frame between them drawn without it (an animated pixel differs between the first two as well).
int64_t CountAddedPixels(const std::vector<draw2dtest::Pixel>& with, const std::vector<draw2dtest::Pixel>& without,
                         const std::vector<draw2dtest::Pixel>& withAgain, int32_t width, const PixelRect* rect);

// The same screen read with the prebuilt glyph atlas, without it, and with it loaded again (each read one frame).
struct AtlasFrames {
    std::vector<draw2dtest::Pixel> with, without, withAgain;
    // The glyphs' pixels inside `rect` (the whole frame when null) of a frame `width` wide.
    int64_t GlyphPixels(int32_t width, const PixelRect* rect) const {
        return CountAddedPixels(with, without, withAgain, width, rect);
    }
};
AtlasFrames ReadFramesAroundEmptyAtlas(const std::function<std::vector<draw2dtest::Pixel>()>& readFrame);

// Start-up's text steps after the fixture's skin: the language's skin text column and the system texts as the UI
// layer sets them, then the glyph atlases; all taken back when it goes.
class StartUpTexts {
public:
    StartUpTexts();
    ~StartUpTexts();
    StartUpTexts(const StartUpTexts&) = delete;
    StartUpTexts& operator=(const StartUpTexts&) = delete;
    bool Loaded() const { return loaded_; }

private:
    int32_t savedTextColumn_ = 0;
    bool loaded_ = false;
};

}  // namespace campaign
