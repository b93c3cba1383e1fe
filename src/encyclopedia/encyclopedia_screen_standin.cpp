// Stand-in: there is no encyclopedia data, so it cannot be opened.
#include "encyclopedia/encyclopedia_screen.h"

bool StartEncyclopedia(int) { return false; }
bool StepEncyclopedia() { return true; }
void CloseEncyclopedia() {}
