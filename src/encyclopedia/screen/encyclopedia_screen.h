// The encyclopedia's entry points. A caller starts it in a mode (kind, type, argument); after a false start it closes
// at once, else it steps once a frame until the step says the screen has ended, then closes.
// Kinds: 1 the title's library (types 1 characters, 2 robots, 3 keywords, 4 works), 2 a status screen's entry
// (types 1 to 3, the argument the entry), 3 the intermission library (types 1 to 3), 4 the characters named in the
// message on screen (type 1).
#pragma once

// False for a mode that does not exist or a page that could not be opened.
bool StartEncyclopedia(int kind, int type, int argument);
// True once the screen has ended (and on every call after).
bool StepEncyclopedia();
void CloseEncyclopedia();
// The soft reset's teardown: drops the page and the screen's singletons without the rest of the closing work.
void AbortEncyclopedia();

// The kind (1 to 4) of the last successful start; 0 when none since the last start or abort.
int GetEncyclopediaOpenKind();
