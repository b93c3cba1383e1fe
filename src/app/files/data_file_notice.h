// The one line on standard error for a data file the game goes on without: a file that is missing or damaged where
// the game can do without it (a font sheet, the layout, a sound configuration, ...) is named once, with the reason,
// so that a broken install never passes in silence.
#pragma once

// "<file as found on disk>: <why>; going on without it", at most once for each file in the program's life. `path` is
// the game's path under the data folder ("DATA\\KZTDATA\\EN\\FontInfo.cpk"); nothing for a null path.
void NoteUnusableDataFile(const char* path, const char* why);

// The same for one entry of an archive, named "<archive>\\<entry>".
void NoteUnusableArchiveEntry(const char* archive, const char* entry, const char* why);

// The same for a file whose reader refused it: when there is no readable file at the path the reason says why (no
// such file, a folder, ...), else it is `damaged`.
void NoteRefusedDataFile(const char* path, const char* damaged);

// Forgets which files were named (tests).
void ResetDataFileNotices();
