// Map-layer resources that depend on the language, and the map windows' unit-list cache.
#pragma once
#include <cstddef>

// The map layer's two language texture groups, images 5 and 6 of the language texture pack (the status-icon sheets),
// are held from the first map view's creation on, not from start-up: the title never draws them.
// Loads them for the current language unless both are held: the map view's creation, before the map's first frame.
void LoadLanguageImages();
// Releases the map layer's language images; those held load again for the current language, those not held yet wait
// for the first map view.
void ReloadLanguageImages();
void ClearMapUnitListCache();
void ClearMapUnitListCacheAlt();

// The map view's grid vertex buffer of 229376 bytes (16-byte aligned: 1024 cells x 8 vertices of the 2D layer's
// format), made at start-up and kept for the program's life; the first block made is the one the map view fills.
inline constexpr std::size_t kMapViewBufferSize = 229376;
void* AllocMapViewBuffer();
// Releases it (null allowed).
void FreeMapViewBuffer(void* buffer);
