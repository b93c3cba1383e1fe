/*
 * Passes each fill straight to DrawIntermissionBgAt, the default one as step 0.
 */
#include "data/screen_fill.h"

#include "data/providers/im_resources.h"

void DrawPendingScreenFillDefault() { DrawIntermissionBgAt(0); }

void DrawPendingScreenFill(int n) { DrawIntermissionBgAt(n); }
