// The drawing of the settings window: the current page's layout with its element callbacks at the slide offset.
#pragma once

class KZT_UIT_SystemWindow_Map;

void DrawSettingsPage(KZT_UIT_SystemWindow_Map& window);
