// Where the message text engine reports the speaker name it has just drawn: the encyclopedia layer's table of the
// character names on screen (defined beside that table, encyclopedia/links/character_name_runtime_info.cpp, because the
// encyclopedia sits above this folder).
#pragma once

// The name text, its position and its glyph width, height, character spacing and line height.
void RegisterDrawnSpeakerName(const char* name, float x, float y, float glyphWidth, float glyphHeight, float spacing,
                              float lineHeight);
