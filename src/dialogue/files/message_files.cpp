/*
 * Passes the message layer's file requests to one shared fetcher and frees file-layer buffers. An
 * encyclopedia entry is requested, then polled until its data has been copied, and only then are
 * its bytes handed out. The file objects share that fetcher's state, so a new request affects what
 * the others read.
 */
#include "dialogue/files/message_files.h"

#include "app/files/file_loader.h"
#include "base/memory.h"
#include "data/heap_singleton.h"
#include "data/master/data_from_file.h"
#include "data/services/seen_units.h"

namespace {

rask::mt::DataFromFile& Fetcher() { return *rask::mt::DataFromFile::Instance(); }

// Kind 1: the fetcher reads asynchronously.
constexpr int32_t kAsyncRead = 1;

}  // namespace

bool IsFileLoadIdle() { return IsFileLoadBusy() == 0; }
bool IsLoaderIdle() { return IsFileLoadIdle(); }

void ReleaseLoadedBuffer(LoadedBuffer* buffer) {
    if (buffer == nullptr || buffer->pointer == nullptr) return;
    UnregisterAllocation(buffer->pointer);
    AlignedFree(buffer->pointer);
}

namespace MtA {

void ProxyFileMem::Hold(LoadedBuffer buffer) {
    // The old buffer is freed first, so the new one must not be the block already held.
    Release();
    buffer_ = buffer;
}

void ProxyFileMem::Release() {
    ReleaseLoadedBuffer(&buffer_);
    // ReleaseLoadedBuffer leaves the record as it was; unless emptied here, the destructor would
    // free the same block again.
    buffer_ = {};
}

uint64_t FetchedFile::GetSize() const { return Fetcher().GetLoadedSize(); }
const uint8_t* FetchedFile::GetData() const { return Fetcher().GetLoadedData(); }
bool FetchedFile::AdvanceRead() { return Fetcher().PollRequested(); }
bool FetchedFile::CopyData() { return Fetcher().CopyLoadedData(); }

bool CompressFile::RequestById(int32_t id) { return id >= 0 && Fetcher().RequestById(id, kAsyncRead); }

PackedFile* PackedFile::Instance() { return HeapSingleton<PackedFile>::Get(); }

void PackedFile::DestroyInstance() { HeapSingleton<PackedFile>::Destroy(); }

bool PackedFile::Request(int32_t kind, int32_t id) {
    if (id == -1) return false;
    const int32_t index = GetEncyclopediaIndexOfKind(kind, id);
    if (index < 0 || !Fetcher().IsIdle()) return false;
    return Fetcher().RequestEncyclopediaEntry(kind, index, kAsyncRead);
}

bool PackedFile::IsEntryLoaded() {
    rask::mt::DataFromFile& fetcher = Fetcher();
    // Two separate tests, not an else: a poll that reaches ready is followed by the copy in the
    // same call. Callers repeat the call until it gives true.
    if (fetcher.GetState() == rask::mt::DataFromFile::kRequested) fetcher.PollRequested();
    if (fetcher.GetState() == rask::mt::DataFromFile::kReady) fetcher.CopyLoadedData();
    return fetcher.GetState() == rask::mt::DataFromFile::kCopied;
}

LoadedBuffer PackedFile::GetEntryHolder() const {
    const rask::mt::DataFromFile& fetcher = Fetcher();
    if (fetcher.GetState() != rask::mt::DataFromFile::kCopied) return {};
    // The bytes still belong to the fetcher, so this record must not go to Hold or
    // ReleaseLoadedBuffer.
    return {const_cast<uint8_t*>(fetcher.GetLoadedData()), fetcher.GetLoadedLength()};
}

void PackedFile::ReleaseEntry() { proxy_.Release(); }

}  // namespace MtA
