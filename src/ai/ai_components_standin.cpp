// Stand-in: the objects hold nothing; clearing and resetting them does nothing.
#include "ai/ai_components.h"

void ns_Mt::CMapAttackThinker::Reset() {}
