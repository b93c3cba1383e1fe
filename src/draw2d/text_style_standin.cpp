// Stand-in: no text layer yet, so no text style to reset or restore and no glyph atlases.
#include "app/flow/standin_calls.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"

void ResetTextStyle() {}
void RestoreTextStyleBackup() { NoteStandInCall("RestoreTextStyleBackup"); }
void SetupGlyphAtlases(int) {}
