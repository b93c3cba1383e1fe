// Whole-file reads with a size bound, and whole-file writes that never leave a torn file behind.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat::store {

// The file's bytes; nothing when it does not exist, cannot be read or is larger than maxBytes.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Writes `bytes` to "<path>.tmp", flushes it to the disk and renames it over `path`, so a crash leaves either the
// old file or the new one. The temporary file is removed on failure. True on success.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Test seam over every step that changes the save disk (a file created, written, renamed, linked or removed, a
// folder made or removed): the hook is asked before the step with the step's name and the path it changes, on the
// thread that takes it, and a step it answers false fails as the disk would fail it. Null (the default) lets every
// step go.
using StoreStepHook = bool (*)(const char* step, const std::string& path);
void SetStoreStepHook(StoreStepHook hook);
// Whether the hook lets the step go (true without a hook).
bool StoreStepAllowed(const char* step, const std::string& path);

}  // namespace plat::store
