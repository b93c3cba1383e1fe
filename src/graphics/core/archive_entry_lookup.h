// Whether an archive under the data folder holds an entry, asked before a load.
//
// The file-loading layer ends the program when a requested entry is missing. The model loader's shader pack, model
// shaders and model textures treat a missing entry as "nothing there" (an empty built-in entry, a program or
// texture cached as null), so they look the name up first. The look-up reads the archive's entry table directly
// from the file; it changes nothing in the file layer and never fails fatally.
#pragma once
#include <cstdint>

namespace sce::SampleUtil::Graphics::Collada::Internal {

// False when either name is null, the archive cannot be opened or breaks the container format, or no entry has
// the name (letter case and slash kind ignored, as the file layer looks names up).
bool ArchiveHoldsEntry(const char* archivePath, const char* entryName);
// The same by entry index (the language files are loaded by index); false for a null path or a missing index.
bool ArchiveHoldsEntry(const char* archivePath, int32_t entryIndex);
// The reason ArchiveEntryProblem gives for a readable archive without the entry (compared by address).
inline constexpr const char* kArchiveLacksEntry = "the archive lacks an entry the game needs";
// Why the look-up fails, in words for a message (the file is missing, a folder, not an archive, or holds no such
// entry); null when the archive holds the entry.
const char* ArchiveEntryProblem(const char* archivePath, const char* entryName);
const char* ArchiveEntryProblem(const char* archivePath, int32_t entryIndex);

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
