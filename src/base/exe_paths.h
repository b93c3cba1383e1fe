// The executable's folder and the paths the program builds on it.
//
// Paths are written the system's way, with '\' separators; the file layers map them onto the file system
// (plat::os::ResolvePath). The data root is the executable's folder unless DUN_DATA_DIR names another.
#pragma once
#include "base/strings.h"

#include <span>

inline constexpr int kMaxPath = 260;

// Looks the folder up and marks it known. Until then both forms read ".\".
void GetExeDirectory();
int IsExeDirectoryKnown();
const char* GetExeDirectoryA();
const WideChar* GetExeDirectoryW();

// "<data folder>\<relative>" with every '/' turned into '\'. A result that does not fit `out` ends the program
// with the load error: a truncated path would name another file.
void BuildDataPath(const char* relative, std::span<char> out);
// The wide form, bounded by out's capacity; returns false when it did not fit.
bool BuildDataPathW(const WideChar* relative, std::span<WideChar> out);

// The file and sound layers pass archive paths through here before opening them; it returns its argument.
inline const char* RedirectPath(const char* path) { return path; }
