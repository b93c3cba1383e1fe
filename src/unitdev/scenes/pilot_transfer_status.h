// The status screen the pilot transfer opens on a robot of its list, stepped by the intermission once a frame.
#pragma once

// One frame of the status screen reached from the transfer: -1 while it stays open, else its result (a list
// position of 0 or more when a unit was chosen).
int StatusFromTransfer();
