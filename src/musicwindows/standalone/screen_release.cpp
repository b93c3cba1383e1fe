// The soft reset's release of the stand-alone screens that hold objects of their own outside the UI tasks.
#include "music/screens/mode_selection.h"
#include "music/screens/sound_select.h"

#include "map/providers/easy_battle.h"
#include "intermission/nameentry/name_filter.h"
#include "intermission/protagonist_entry.h"
#include "script/providers/world_map.h"
#include "map/plates/map_plates.h"

void ReleaseSoundSelectObjects() {
    ReleaseNameEntryScenes();
    ReleaseEasyBattle();
    ReleaseMapPlatesOnReset();
    DestroyWorldMap();
    DestroySoundSelectManager();
    CloseModeSelection();
    NameEntry::ClearWordLists();
}
