// The prologue screen as the UI layer's reset sees it (the screen itself: ui/prologue/prologue_manager.h).
#pragma once

// Deletes the prologue manager (its pictures and data) and clears its pointer; nothing when none exists.
void ClosePrologue();
