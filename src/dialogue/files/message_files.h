// The message layer's files over the archive entry fetcher: pictures by id ("ID%05d.DDS" of the image package) and
// encyclopedia entries by kind and id (pilots, robots, keywords, works), one request at a time. A loaded file's
// bytes are the fetcher's copy, valid until its next request.
#pragma once
#include <cstdint>

template <class T>
class HeapSingleton;

// A file-layer buffer entered in the allocation registry.
struct LoadedBuffer {
    void* pointer = nullptr;
    uint64_t size = 0;
};
// True while no file load request is running.
bool IsFileLoadIdle();
// The same, as the persons' picture step asks it.
bool IsLoaderIdle();
// Frees a registered buffer (out of the registry, then the block); nothing for none. The caller clears the record.
void ReleaseLoadedBuffer(LoadedBuffer* buffer);

namespace MtA {

// Holds one registered buffer and frees it when released or deleted.
class ProxyFileMem {
public:
    virtual ~ProxyFileMem() { Release(); }
    void Hold(LoadedBuffer buffer);
    void Release();
    const LoadedBuffer& Buffer() const { return buffer_; }

private:
    LoadedBuffer buffer_;
};

// The forwards that both files share.
class FetchedFile {
public:
    virtual ~FetchedFile() = default;
    // The copied data's size (0 unless copied) and bytes.
    uint64_t GetSize() const;
    const uint8_t* GetData() const;
    // Moves a finished read on to ready; true when it did.
    bool AdvanceRead();
    // Copies a ready read into the fetcher's buffer; false for an empty entry.
    bool CopyData();

protected:
    ProxyFileMem proxy_;
};

class CompressFile : public FetchedFile {
public:
    // "ID%05d.DDS" of the image package; false for a negative id.
    bool RequestById(int32_t id);
};

class PackedFile : public FetchedFile {
public:
    static PackedFile* Instance();
    static void DestroyInstance();

    // The encyclopedia entry of kind 0 pilots, 1 robots, 2 keywords or 3 works at the id's encyclopedia index;
    // false for id -1, an id without an index, another kind, or while the fetcher is busy.
    bool Request(int32_t kind, int32_t id);
    // The requested entry is loaded (moved on and copied when its read has finished).
    bool IsEntryLoaded();
    // The loaded entry's bytes, or none.
    LoadedBuffer GetEntryHolder() const;
    // Frees the buffer the file holds; the fetcher's copy stays until its next request.
    void ReleaseEntry();

private:
    friend class HeapSingleton<PackedFile>;
    PackedFile() = default;
};

}  // namespace MtA
