// The store menu of the intermission's top scene: the layout "KZFK_DL_Hanyo_StoreMenu" with a cursor over the store
// entries, stepped once a frame until Cancel or Ok ends it.
#pragma once
#include <cstdint>

inline constexpr const char* kStoreMenuLayout = "KZFK_DL_Hanyo_StoreMenu";
// The entries the cursor moves over: the top scene turns entry a into its phase 30 + a, and phases 30 and 31 are
// the store's.
inline constexpr int32_t kStoreMenuEntries = 2;

// One frame of the menu (argument as the top scene passes it, 1): draws the layout and reads the input; -1 while
// open, -2 on Cancel, the cursor's entry on Ok. The menu opens at entry 0 on the first frame after it ended.
int32_t RunStoreMenu(int32_t argument);
// The cursor's entry (0 while closed), for the layout's drawing and for tests.
int32_t GetStoreMenuCursor();
