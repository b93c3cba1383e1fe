// The scene text table: one per program, holding table 0 ("LT00") of the current language, entry 0 of the archive
// "CommonData\PelkData\LanguageData\<code>\LT00_<code>.CPK", a text block in the system-text format. Keys map to
// entries of one or more lines. Lookups answer null until a table is ready, for a null or absent key and for a line
// out of range; strings point into the table's block and stay valid until the next clear or load.
//
// A load is synchronous (the language loader) or runs on a worker thread; the worker uses the file layer, so the
// main thread leaves the file layer alone until the table's state has left "loading". The state is published by the
// loader with release and read with acquire; nothing else of the table is touched while it is loading.
#pragma once
#include "base/sys_text_dictionary.h"

#include <cstdint>
#include <span>

// A found key: its line 0, the entry's first parameter (the value an ability text is shown with) and the entry.
struct TextTableRecord {
    const char* text;
    int32_t value;
    SysTextRef ref;
};

inline constexpr const char* kSceneTextFolder = "CommonData\\PelkData\\LanguageData\\";

class TextTable {
public:
    static constexpr int32_t kStateEmpty = -1;
    static constexpr int32_t kStateLoading = 1;
    static constexpr int32_t kStateReady = 0;

    // The key's record (the table's last-lookup record) with all its lines joined by "\n" into `joined` (cut after
    // the last whole character that fits); null, leaving `joined` alone, when the key has no line 0.
    static const TextTableRecord* Find(const char* key, std::span<char> joined);
    // Line `line` of the key; with a valid line `joined` gets every line of the entry. Null, leaving `joined` alone,
    // while no table is ready, for a null or absent key and for a line outside 0 .. line count - 1.
    static const char* GetLine(const char* key, int32_t line, std::span<char> joined);
    // The same for an entry already found; null for a null entry.
    static const char* GetEntryLine(const TextTableRecord* entry, int32_t line, std::span<char> joined);
    // Line 0 of "Num_d", d the last decimal digit of |n|.
    static const char* GetDigitText(int32_t n);

    // Loads folder + code + "\" + name + "_" + code + ".CPK": 0 when that table is already loaded or loading, when it
    // loaded, or when the worker took it (asynchronous); -1 while another table is loading, for a path that does not
    // fit, a missing archive or entry or a damaged block (the table is then empty), or a worker that could not start.
    static int32_t Load(const char* folder, const char* code, const char* name, bool synchronous);
    // Waits for a running worker, then empties the table (state empty, no path).
    static void Clear();
    // Waits until a running worker has ended.
    static void WaitForLoader();
    // Takes a text block (from AlignedAlloc16) as the ready table, with no path: 0, or -1 when the block fails its
    // checks (the table is then empty and the caller keeps the block). The tests' way to a table without archives.
    static int32_t AttachBlock(uint8_t* block, uint32_t size);

    static int32_t State();
    // The archive path of the loaded or loading table; empty when none.
    static const char* Path();
};

// The archive code of a language: 0 "JP", 1 "EN", 2 "KR", 3 "TW", 4 "HK"; null for another index.
const char* GetSceneTextLanguageCode(int32_t language);
// Line 0 of the terrain-adaptation mark of a rank (0 "TerrainAdaptMark_S" .. 5 "TerrainAdaptMark_E"; a rank above 5,
// taken as unsigned, reads the last).
const char* GetTerrainAdaptMarkText(int32_t rank);
