// The encyclopedia opened from the title's library (kinds 1 to 4).
#pragma once

// False when it cannot be opened.
bool StartEncyclopedia(int kind);
// True when closed.
bool StepEncyclopedia();
void CloseEncyclopedia();
