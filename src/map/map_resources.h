// Map-layer resources that depend on the language, and the map windows' unit-list cache.
#pragma once

// Releases the map layer's two language images and loads them again for the current language.
void ReloadLanguageImages();
void ClearMapUnitListCache();
void ClearMapUnitListCacheAlt();
