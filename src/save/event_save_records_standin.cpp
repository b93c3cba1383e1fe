// Stand-in of the unit the map state record names for the map to centre on after a load: none.
#include "save/event_save_records.h"

vela::mt::Coordinator* FindMapStateCentreUnit() { return nullptr; }
