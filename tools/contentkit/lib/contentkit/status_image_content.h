// The demo set's status pictures: the set list and one set file naming a face and a whole-picture archive for every
// demo pilot's picture number, the default pictures, and the robot picture table with one small picture for every
// demo robot's picture number. Pictures are small (at most 256 pixels a side) with DIFs that describe them.
#pragma once
#include "contentkit/demo.h"

#include <string>

namespace contentkit {

// The picture numbers the demo master data gives pilot name record k and robot k (k from 0).
int32_t DemoPilotPictureNumber(std::size_t k);
int32_t DemoRobotPictureNumber(std::size_t k);

bool WriteDemoStatusPictures(const DemoOptions& options, std::string& error);
// The four protagonist pictures of the name entry ("DATA\\corvan\\default.cpk", entries 0 to 3): canvases from
// the screen's origin, transparent but for the protagonist's figure, since the screens draw them there as they are.
bool WriteDemoNameEntryPictures(const DemoOptions& options, std::string& error);

}  // namespace contentkit
