// The battle archives of the demo set under "DATA\BTLC": robots, weapon animations, cut-ins, destruction and barrier
// effects, backgrounds, quote records and each language folder's common window animations and texts, every data
// archive with its "_PC" texture archive.
#pragma once
#include "contentkit/archive_writer.h"
#include "contentkit/demo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentkit {

// Robot packages of the demo set: entry n is robot model n. Entry 0 carries the header parameters (shadow 60 x 36,
// flag 1, home at 240), entry 1 none.
inline constexpr int kDemoRobotModels = 4;
// The colour (RGBA) of robot model n's one image, so that a drawn robot is told apart.
uint32_t DemoRobotColour(int model);

// The WP00 entry that no demo weapon names: its attack (sequence 0, 40 frames, then holding its last frame) pans
// the stage camera by a camera track, x 0 to 120 over frames 0 to 30, and a stage layer draws the background by it; a group layer at (48, -16) lands the hit on its first target at frame 10;
// a blur layer blurs the screen on frames 20 to 25 (command 1, two passes of spread 1.0); two render-target layers
// draw the picture into off-screen target 1 instead of the screen on frames 32 to 35; a movie layer starts movie
// kDemoStagedMovie on frame 0 and stops it on frame 30.
inline constexpr int kDemoStagedWeaponEntry = 2;
inline constexpr uint8_t kDemoStagedMovie = 0;

// Adds to `data` and `textures` the package `package` as entry `entry`, its texture sub-entries' images (one
// `images`-long list of pictures per sub-entry) under the names the loader asks for.
void AddAnimPackage(ArchiveWriter& data, ArchiveWriter& textures, int entry, const std::vector<uint8_t>& package,
                    const std::vector<std::vector<std::vector<uint8_t>>>& images);

// Writes the demo set's battle archives.
bool WriteDemoBattleArchives(const DemoOptions& options, std::string& error);

}  // namespace contentkit
