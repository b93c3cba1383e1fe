// The demo stage on a World: the content kit's demo cells in the map grid and its squads of the demo roster placed
// with their sides, computer flags and act orders, in the content kit's order. While a DemoStage lives the map
// sequence's effects are silent and end at once, so its phases run without the effect player.
#pragma once
#include "support/world_fixture.h"

#include <string>
#include <vector>

namespace testsupport {

class DemoStage {
public:
    DemoStage();
    ~DemoStage();
    DemoStage(const DemoStage&) = delete;
    DemoStage& operator=(const DemoStage&) = delete;

    // Loads the cells and places the squads; false (with what failed) when the cell file does not read back or a
    // unit or squad cannot be made.
    bool Place(World& world, std::string& error);

    std::vector<rask::mt::TagDun*> squads;
};

}  // namespace testsupport
