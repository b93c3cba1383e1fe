// How the custom BGM chooser and its music option dialog are drawn: the skin callback tables of their layouts and
// popups, and the parts of the user list the dialog shares (the tag icon).
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/ui_task.h"

#include <cstdint>

// A layout drawn for a window: fresh draw parameters (pulse lock while its input is off), its slide, the window as
// the callbacks' user data.
void DrawChooserPart(KZT_UITask_Wnd& window, const char* layoutKey, SkinCallbacks callbacks);

// The chooser's layouts ("KZFK_DL_Select_Sys_BGM_Naizo" and "_Robo"), the window as the user data: 1 built-in cursor
// bar, 3 header (tabs, subject, the list shown), 4 group cursor bar, 5 track cursor bar are the music selector's
// elements over the window's field record; 2 page numbers, 6 key hints.
extern const SkinCallback kCustomBgmWindowCallbacks[7];
// The two list bodies the header draws (the window's list drawings): the part of the list and the draw parameter
// moved there, the window as the user data.
void DrawBuiltInListBody(SkinRecord part, DrawParam* param);
void DrawUserListBody(SkinRecord part, DrawParam* param);
// The reload popup ("KZFK_DL_Ex_BGM_list_Update"): 1 progress text, 2 its marks.
extern const SkinCallback kReloadPopupCallbacks[3];
// The music option dialog ("KZFK_DL_Select_BGM_Option"): 1 row cursor, 2 tag cursor, 3 body, 4 frame.
extern const SkinCallback kMusicOptionCallbacks[5];

// The track popup ("KZFK_DL_Hanyo_Q_BGM_CustomList") with its cursor (0 choose, 1 music options).
void DrawTrackActionPopup(int32_t cursor);
// Image sub-part m of the part in the variant of a tag key: 0..3 for the built-in tags, 4 with the robot of the
// work's robot code (-1 without such a work) for keys 4 and up.
void DrawMusicTagIcon(KZT_Skin& skin, SkinRecord part, int m, int32_t key, DrawParam* param);
