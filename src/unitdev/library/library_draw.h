// The drawing of the intermission's system and library window: the page layout with its element callbacks.
#pragma once

class KZT_UIT_SystemWindow_IM;

void DrawLibraryWindow(KZT_UIT_SystemWindow_IM& window);
