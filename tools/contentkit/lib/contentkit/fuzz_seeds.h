// The seed corpora of the fuzz targets (fuzz/<target>/): small valid inputs of every reader, taken from the demo
// set where it holds the format (its archives, sounds, models, texts and pictures) and otherwise written with the
// same writers, so that the fuzzers start from what the game really reads and the test build can replay them.
#pragma once
#include <string>

namespace contentkit {

// Builds the demo set from `demoSourceDir` (content/demo) into a scratch folder and writes the seeds below
// `fuzzDir`, one folder per target, replacing the seed files it writes. False with a message on failure.
bool WriteFuzzSeeds(const std::string& demoSourceDir, const std::string& fuzzDir, std::string& error);

}  // namespace contentkit
