// The appear sequence after a placement: the placed squads that are not shown yet appear one after another, the
// camera going to each; fast-forward makes the camera jump, skip shows every remaining squad at once.
#pragma once

struct PlacedTags;

// Keeps the placed squads whose on-map byte is 0 and scrolls to the first; false (idle) when none is kept.
bool StartAppearQueue(const PlacedTags& placed);
// One frame of the sequence; true while it runs. At its end the skip input is reset and the squads released.
bool PollAppearQueue();
// The same frame for the sortie preparation, which releases the sequence itself (FreeAppearQueue).
bool PollAppearQueueKept();
void FreeAppearQueue();
bool IsAppearQueueRunning();
