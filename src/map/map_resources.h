// Map-layer resources that depend on the language, and the map windows' unit-list cache.
#pragma once
#include <cstddef>

// Start-up: loads images 5 and 6 of the language texture pack into the map layer's two language texture groups.
void LoadLanguageImages();
// Releases the map layer's two language images and loads them again for the current language.
void ReloadLanguageImages();
void ClearMapUnitListCache();
void ClearMapUnitListCacheAlt();

// The map view's work buffer of 229376 bytes (16-byte aligned), made at start-up and kept by the map layer.
inline constexpr std::size_t kMapViewBufferSize = 229376;
void* AllocMapViewBuffer();
// Releases it (null allowed).
void FreeMapViewBuffer(void* buffer);
