// A map windows' world run beside a drawing fixture, which the test's own set-up and tear-down start and stop. The
// world's set-up gives the 2D layer an empty shader set; the draws need the drawing fixture's, which come back.
#pragma once
#include "data/squads/tag_dun.h"
#include "draw2d/glib.h"
#include "draw2d/shader_set.h"

namespace mapwindowtest {

template <typename World>
class DrawnWindowWorld : public World {
public:
    void Start() {
        ShaderSet* drawing = GetGLib()->shaders;
        this->SetUp();
        GetGLib()->shaders = drawing;
    }
    void Stop() { this->TearDown(); }
    // A squad of the player's side on cell (3, 3).
    rask::mt::TagDun* Squad() { return this->Mover(0, 3, 3); }

private:
    void TestBody() override {}
};

}  // namespace mapwindowtest
