// The dialogue layer's state between sequences.
#pragma once

// Resets name-replacement macros, message windows, backlog and text state.
void ResetDialogueLayer();
