// The demo set's start-up content (effect archives, language texture packs, status images, button hints), written
// once for the test program into a folder of its own: tests that reach the title, whose effects load on demand,
// use it as their data folder.
#pragma once
#include <string>

namespace testsupport {

// The folder (written on first use).
const std::string& DemoEffectDataFolder();
// Makes the folder the data folder (DUN_DATA_DIR) and starts the file layer on it afresh, unless a test has made
// another folder the data folder.
void UseDemoEffectData();

}  // namespace testsupport
