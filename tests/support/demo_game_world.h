// The game's world on the demo content set as the build makes it, in this process: what start-up makes for the map
// (the graphics context of the test program's window, the 2D library's targets at a small client size, the model
// loader, the grid vertex buffer, the sound manager with the BGM bank and table, the preloaded Lua chunks) and a
// fresh main sequence with scripted services; all given back as found when it goes. The test program defines
// draw2dtest::DrawingContext (tests/draw2d/draw2d_fixture.cpp).
#pragma once
#include "support/data_folder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace testsupport {

class DemoGameWorld {
public:
    DemoGameWorld() = default;
    ~DemoGameWorld();
    DemoGameWorld(const DemoGameWorld&) = delete;
    DemoGameWorld& operator=(const DemoGameWorld&) = delete;

    // Starts it on the demo set in `folder` with the client size given; false (with what failed) when the drawing
    // context or the model loader cannot be had.
    bool Start(const std::string& folder, int32_t clientWidth, int32_t clientHeight, std::string& error);

    // One frame of the main sequence inside the 2D layer's frame brackets, as the game's frame pass runs it.
    static void Frame();

private:
    bool started_ = false;
    std::optional<DataFolder> data_;
    void* gridBlock_ = nullptr;
    bool savedHidden_ = true;
    uint32_t savedBarFlags_ = 0;
    int32_t savedWidth_ = 0;
    int32_t savedHeight_ = 0;
};

}  // namespace testsupport
