// The prologue screen as the UI layer's reset sees it.
#pragma once

// Deletes the prologue manager (its pictures and data) and clears its pointer; nothing when none exists.
void ClosePrologue();
