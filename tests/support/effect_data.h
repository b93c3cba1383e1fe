// The demo set's start-up content (effect archives, language texture packs, status images, button hints), written
// once for the test program into a folder of its own: tests that reach the title, whose effects load on demand,
// use it as their data folder.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>

namespace testsupport {

// The folder (written on first use).
const std::string& DemoEffectDataFolder();
// Makes the folder the data folder (DUN_DATA_DIR) and starts the file layer on it afresh, unless a test has made
// another folder the data folder.
void UseDemoEffectData();

// Writes the current language's texture pack under the data folder with a 16 x 16 picture for every texture of each
// image id (as many as the language's count table gives it). False with the reason in `error`.
bool WriteLanguageTestImages(const std::filesystem::path& dataDir, std::initializer_list<int> imageIds,
                             std::string& error);

// Writes the effect archives of an effect source (the content kit's effect text) and the shared effect textures
// (image 119) under the data folder. False with the reason in `error`.
bool WriteEffectArchives(const std::string& source, const std::filesystem::path& dataDir, std::string& error);

}  // namespace testsupport
