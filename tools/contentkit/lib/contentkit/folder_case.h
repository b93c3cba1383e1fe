// The game names its files with any letter case, and the file layer matches a path component exactly first and
// folds its case only when no exact match exists. So a folder must exist under one spelling only: with "data" and
// "DATA" side by side, "data\x" finds only what lies in "data". The demo builder writes each part under the
// spelling its own paths use and then folds the variants together.
#pragma once
#include <string>

namespace contentkit {

// Merges, at every level below `root`, the folders whose names differ only in ASCII letter case into the one whose
// name sorts first (a file of the same name is replaced). False (with a message) when a move fails.
bool FoldCaseVariantFolders(const std::string& root, std::string& error);

}  // namespace contentkit
