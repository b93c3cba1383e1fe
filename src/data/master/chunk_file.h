// The master-data chunk files and their reader. A file is entry 0 of an archive: a 36-byte header, the run length
// L (u32 at 36) and L bytes of chunks from byte 40. A chunk: a 16-byte prefix, an 8-byte tag (zero padded), the
// chunk length (u32 at 24, the 32 header bytes included), the data length D (u32 at 28) and D bytes of rows. The
// tag decides the database table (the dispatch table in chunk_file.cpp); a tag also matches a table whose tag
// merely begins with it, and a chunk a setter refuses goes on to the later rows it matches. The chunk tagged "ev-idtbl"
// holds the event layer's id tables (data/master/event_id_tables.h).
#pragma once
#include <cstdint>
#include <span>

namespace rask::mt {

inline constexpr uint32_t kChunkFileHeaderSize = 40;
inline constexpr uint32_t kChunkHeaderSize = 32;

class BinaryFileManager {
public:
    explicit BinaryFileManager(const char* path) : path_(path) {}
    virtual ~BinaryFileManager() = default;

    // The file the next load reads; false, keeping the previous one, for a null or empty path. The caller keeps
    // the text alive.
    bool SetFile(const char* path);
    // Fetches the file, walks its chunks into the database and runs the four post-load passes; true only when the
    // file was read and every pass succeeded (the editable-name pass counts as succeeded for the language text
    // file).
    bool LoadMasterData();
    // Fetches the file, walks its chunks and resolves the encyclopedia texts.
    void LoadEncyclopediaData();
    // The chunk walk over a run of `run.size()` bytes: false for null data or an empty run. A chunk shorter than
    // its header, longer than what is left of the run, or whose data does not fit in it ends the walk; the tables
    // set before it stay.
    static bool LoadChunks(std::span<const uint8_t> run);

private:
    // Fetches the file and walks it; false when it cannot be read or its run does not fit in it.
    bool FetchAndWalk();

    const char* path_;
    uint8_t header_[kChunkFileHeaderSize] = {};
};

// Entry 0 of the archive at `path` (ending in "cpk", any case) as one buffer of the entry fetcher, valid until its
// next request, with the entry's length. Any other path is never fetched.
bool FetchMtDataFile(const char* path, const uint8_t*& data, uint64_t& length);
// Whether the file names of two paths (after the last '\', or the last '/' when there is no '\') are equal,
// ignoring case.
bool IsSameFileName(const char* a, const char* b);

// The load sequence of the director of units: the language texts, the data file, the encyclopedia file, each under
// the current language. The results are not checked.
void LoadMasterDataFiles();

}  // namespace rask::mt
