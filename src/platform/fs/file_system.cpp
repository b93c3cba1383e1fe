/*
 * Serves file and archive reads through one background reader thread. Callers check arguments and
 * queue a job under a single lock, get an answer at once, and then poll the bind or loader status
 * until the reader has finished. Jobs run one at a time in the order queued, which is what keeps a
 * file open until the loads requested before its unbind are done. Initialize must come first;
 * handles are positions in two vectors that only grow until Finalize empties them.
 */
#include "platform/fs/file_system.h"

#include "platform/os/paths.h"
#include "platform/os/thread.h"
#include "platform/os/regular_file.h"

#include <cstring>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <atomic>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat::fs {

namespace {

constexpr uint32_t kBinderBits = 10;
// A bind id stores binder + 1 in its low 10 bits, so at most 1023 binders fit and 0 in those bits
// is never a binder.
constexpr int32_t kMaxBinderHandles = (1 << kBinderBits) - 1;
constexpr int32_t kMaxLoaderHandles = 1 << 16;
// The upper 22 bits of a bind id, giving generations 1 to 4194303.
constexpr uint32_t kMaxGeneration = (1u << (32 - kBinderBits)) - 1;

// One record serves a binder for all its successive binds; the generation tells an id from an
// earlier bind apart from the current one.
struct BinderRecord {
    uint32_t generation = 0;  // of the current (or last) bind; 0 before the first
    BindStatus status = BindStatus::kRemoved;
    bool archive = false;
    std::string path;  // as given; resolved by the reader thread
    // Owned by the reader thread from the bind job on; the main thread reads them only in kComplete, under the lock.
    int fd = -1;
    uint64_t fileSize = 0;
    ArchiveTable table;
};

// Names its binder and loader by position, with the generation of the bind it was queued for. Bind
// and unbind jobs carry -1 as loader and an empty buffer.
struct Job {
    enum class Kind { kBind, kUnbind, kLoad } kind;
    int32_t binder;
    uint32_t generation;
    int32_t loader;
    uint64_t offset;
    // Only a view: the caller's memory has to stay valid until the loader has left kLoading.
    std::span<uint8_t> buffer;
    AfterRead afterRead = nullptr;
};

// The lock guards the queue, the flags, the records and the loader statuses. settledStatuses is
// atomic because status queries read it before they take the lock.
struct FileSystemState {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::condition_variable idle;  // told when the queue is empty and no job runs
    bool running = false;          // the reader thread is in a job
    std::atomic<bool> settledStatuses{false};  // status queries wait for the reader's work first
    bool quit = false;
    bool initialized = false;
    Config config;
    std::vector<BinderRecord> binders;
    std::vector<LoaderStatus> loaders;
    os::ThreadHandle reader;
};

// Never destroyed: the game never finalises the file system, and its reader thread may wait on it at exit.
FileSystemState& State() {
    static FileSystemState& state = *new FileSystemState;
    return state;
}

Status Fail(Status status, const char* message) {
    // Every caller holds the lock, which is not recursive, so reporting an error must not lead
    // back into a function here that takes it.
    ReportKitError(message);
    return status;
}

BindId MakeBindId(int32_t binder, uint32_t generation) {
    // Binder 2 in generation 3 gives 3 * 1024 + 3 = 3075. As generations start at 1, no id is 0.
    return (generation << kBinderBits) | static_cast<uint32_t>(binder + 1);
}

// The binder a bind id names, or null for an id that was never handed out. Caller holds the lock.
BinderRecord* BinderOf(FileSystemState& s, BindId bind, uint32_t& generation) {
    // Undoes MakeBindId: 3075 has 3 in its low 10 bits, so binder 2, and 3 above them as the
    // generation. An id of 0 gives binder -1 and is refused.
    const int32_t binder = static_cast<int32_t>(bind & ((1u << kBinderBits) - 1)) - 1;
    generation = bind >> kBinderBits;
    if (binder < 0 || binder >= static_cast<int32_t>(s.binders.size()) || generation == 0) return nullptr;
    BinderRecord& record = s.binders[static_cast<std::size_t>(binder)];
    // An older generation still yields the record, so callers must compare the generation
    // themselves before treating the bind as current.
    return generation <= record.generation ? &record : nullptr;
}

bool ReadAt(int fd, uint64_t offset, std::span<uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        // One call may deliver less than asked, so the loop goes on from where it stopped. An
        // interrupted call is repeated, while reaching the end of the file before the span is full
        // counts as failure. An empty span succeeds without reading.
        const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Opens the file and, for an archive, reads and checks its table. Runs on the reader thread.
BindStatus OpenBind(const std::string& path, bool archive, int& fd, uint64_t& fileSize, ArchiveTable& table) {
    const std::string resolved = os::ResolvePath(path);
    // The descriptor is handed back even when a later step fails. RunJob stores it in the record,
    // and the unbind closes it.
    fd = os::OpenRegularFile(resolved);
    if (fd < 0) return BindStatus::kFailed;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return BindStatus::kFailed;
    fileSize = static_cast<uint64_t>(st.st_size);
    // A plain file bind needs no more than the descriptor and size; its table stays empty.
    if (!archive) return BindStatus::kComplete;

    uint8_t headerBytes[kArchiveHeaderSize];
    ArchiveHeader header;
    // kInvalid is for contents that break the format, kFailed for trouble with opening, reading or
    // memory.
    if (fileSize < kArchiveHeaderSize) return BindStatus::kInvalid;
    if (!ReadAt(fd, 0, headerBytes)) return BindStatus::kFailed;
    if (!ReadArchiveHeader(headerBytes, fileSize, header)) return BindStatus::kInvalid;
    std::vector<uint8_t, KitAllocator<uint8_t>> tableBytes;
    try {
        // The header check has already shown that the table fits in the file, so its size is
        // bounded by the file's.
        tableBytes.resize(header.tableSize);
    } catch (const std::bad_alloc&) {
        return BindStatus::kFailed;
    }
    if (!ReadAt(fd, kArchiveHeaderSize, tableBytes)) return BindStatus::kFailed;
    if (!table.Parse(header, tableBytes, fileSize)) return BindStatus::kInvalid;
    if (header.HasKeyCheck()) {
        uint8_t keyCheck[kArchiveKeyCheckSize];
        if (!ReadAt(fd, header.KeyCheckOffset(), keyCheck)) return BindStatus::kFailed;
        // Has to follow Parse, which clears any key check along with the old table.
        table.SetKeyCheck(keyCheck);
    }
    return BindStatus::kComplete;
}

// Carries out one job on the reader thread. The lock is taken only to copy state out and put
// results back, never across disk access, so callers polling a status are not held up by the disk.
void RunJob(FileSystemState& s, const Job& job) {
    switch (job.kind) {
    case Job::Kind::kBind: {
        std::string path;
        bool archive = false;
        {
            std::lock_guard guard(s.lock);
            const BinderRecord& record = s.binders[static_cast<std::size_t>(job.binder)];
            path = record.path;
            archive = record.archive;
        }
        int fd = -1;
        uint64_t fileSize = 0;
        ArchiveTable table;
        // Works on locals, so nobody sees a half-filled record; the results are moved in together
        // under the lock below.
        BindStatus result = OpenBind(path, archive, fd, fileSize, table);
        if (result != BindStatus::kComplete) ReportKitError("bind failed");
        std::lock_guard guard(s.lock);
        BinderRecord& record = s.binders[static_cast<std::size_t>(job.binder)];
        // Stored whatever the outcome, so that the unbind of a failed bind still finds the
        // descriptor to close.
        record.fd = fd;
        record.fileSize = fileSize;
        record.table = std::move(table);
        // An unbind requested meanwhile stays requested; its job follows this one.
        if (record.status == BindStatus::kBinding) record.status = result;
        break;
    }
    case Job::Kind::kUnbind: {
        int fd = -1;
        ArchiveTable table;
        {
            std::lock_guard guard(s.lock);
            BinderRecord& record = s.binders[static_cast<std::size_t>(job.binder)];
            fd = record.fd;
            record.fd = -1;
            record.fileSize = 0;
            // Taken out under the lock but freed when this block ends, after the lock has been
            // released.
            table = std::move(record.table);
            // Moving leaves the source's key check flag set, so Clear is still needed to reset it.
            record.table.Clear();
            // From here the binder can be bound again. The new bind's job runs on this same
            // thread, so it cannot start before the close below.
            record.status = BindStatus::kRemoved;
        }
        if (fd >= 0) ::close(fd);
        break;
    }
    case Job::Kind::kLoad: {
        int fd = -1;
        {
            std::lock_guard guard(s.lock);
            const BinderRecord& record = s.binders[static_cast<std::size_t>(job.binder)];
            // A load reads only through the bind it was queued for. If the record holds another
            // generation, fd stays -1 and the load ends in kError.
            if (record.generation == job.generation) fd = record.fd;
        }
        // Reading without the lock works because descriptors are closed only by this thread, or by
        // Finalize once this thread has ended.
        const bool ok = fd >= 0 && ReadAt(fd, job.offset, job.buffer);
        if (!ok) ReportKitError("read failed");
        // Runs on the reader thread, without the lock and only after a full read. It comes before
        // the status change, so a caller that sees kComplete also sees the processed buffer.
        if (ok && job.afterRead != nullptr) job.afterRead(job.buffer);
        std::lock_guard guard(s.lock);
        s.loaders[static_cast<std::size_t>(job.loader)] = ok ? LoaderStatus::kComplete : LoaderStatus::kError;
        break;
    }
    }
}

uint32_t ReaderThread(void* parameter) {
    auto& s = *static_cast<FileSystemState*>(parameter);
    for (;;) {
        Job job;
        {
            std::unique_lock guard(s.lock);
            s.wake.wait(guard, [&] { return s.quit || !s.jobs.empty(); });
            // Quitting takes precedence over the queue: jobs still waiting are dropped.
            if (s.quit) return 0;
            job = s.jobs.front();
            s.jobs.pop_front();
            // Set under the same lock as the pop. Otherwise a waiter could find the queue empty
            // while this job had yet to run and take the reader for idle.
            s.running = true;
        }
        RunJob(s, job);
        std::lock_guard guard(s.lock);
        s.running = false;
        if (s.jobs.empty()) s.idle.notify_all();
    }
}

// The caller holds the lock, so the reader cannot see the job before the matching status has been
// set.
void Queue(FileSystemState& s, const Job& job) {
    s.jobs.push_back(job);
    s.wake.notify_one();
}

Status StartBind(BinderHandle binder, std::string_view path, bool archive, BindId& out) {
    FileSystemState& s = State();
    std::lock_guard guard(s.lock);
    if (!s.initialized) return Status::kNotInitialized;
    if (binder < 0 || binder >= static_cast<int32_t>(s.binders.size()) || path.empty()) {
        return Fail(Status::kInvalidArgument, "bind: bad binder or empty path");
    }
    BinderRecord& record = s.binders[static_cast<std::size_t>(binder)];
    // A bind that ended in kFailed or kInvalid still occupies its binder and must be unbound
    // before the binder can be used again.
    if (record.status != BindStatus::kRemoved) return Fail(Status::kError, "bind: binder is bound");
    // Wraps to 1, since 0 stands for a binder that has never been bound.
    record.generation = record.generation >= kMaxGeneration ? 1 : record.generation + 1;
    record.status = BindStatus::kBinding;
    record.archive = archive;
    record.path.assign(path);
    Queue(s, {Job::Kind::kBind, binder, record.generation, -1, 0, {}});
    out = MakeBindId(binder, record.generation);
    return Status::kOk;
}

// The current, completed bind behind an id; null (with `status` set) otherwise. Caller holds the lock.
BinderRecord* CompletedBind(FileSystemState& s, BindId bind, Status& status) {
    uint32_t generation = 0;
    BinderRecord* record = s.initialized ? BinderOf(s, bind, generation) : nullptr;
    if (record == nullptr) {
        // Calling before Initialize is answered without an error report; an id that was never
        // handed out is reported.
        status = s.initialized ? Fail(Status::kInvalidArgument, "unknown bind") : Status::kNotInitialized;
        return nullptr;
    }
    // Refuses ids of earlier binds as well as the current one while it is still binding, is being
    // unbound or has failed.
    if (generation != record->generation || record->status != BindStatus::kComplete) {
        status = Fail(Status::kError, "bind is not complete");
        return nullptr;
    }
    return record;
}

Status StartLoad(FileSystemState& s, LoaderHandle loader, const BinderRecord& record, uint64_t offset,
                 std::span<uint8_t> buffer, AfterRead afterRead = nullptr) {
    if (loader < 0 || loader >= static_cast<int32_t>(s.loaders.size())) {
        return Fail(Status::kInvalidArgument, "unknown loader");
    }
    LoaderStatus& status = s.loaders[static_cast<std::size_t>(loader)];
    // One loader handles one load at a time. After kComplete or kError it can be used again at
    // once, and the old result is overwritten.
    if (status == LoaderStatus::kLoading) return Fail(Status::kError, "loader is busy");
    status = LoaderStatus::kLoading;
    // Position by pointer difference, which requires the record to be an element of s.binders and
    // not a copy.
    const auto binder = static_cast<int32_t>(&record - s.binders.data());
    Queue(s, {Job::Kind::kLoad, binder, record.generation, loader, offset, buffer, afterRead});
    return Status::kOk;
}

template <typename Lookup>
Status Find(BindId bind, EntryInfo& out, bool& exists, Lookup lookup) {
    FileSystemState& s = State();
    std::lock_guard guard(s.lock);
    // With kOk and exists false the archive simply lacks the entry; any other status means the
    // bind could not be searched.
    exists = false;
    Status status = Status::kOk;
    BinderRecord* record = CompletedBind(s, bind, status);
    if (record == nullptr) return status;
    if (!record->archive) return Fail(Status::kError, "look-up in a file bind");
    if (const EntryInfo* e = lookup(record->table)) {
        // Copied while the lock is held, because the pointer leads into a table that the reader
        // empties on unbind.
        out = *e;
        exists = true;
    }
    return Status::kOk;
}

}  // namespace

Status Initialize(const Config& config) {
    FileSystemState& s = State();
    std::lock_guard guard(s.lock);
    if (s.initialized) return Status::kError;
    if (config.maxBinders < 0 || config.maxBinders > kMaxBinderHandles || config.maxLoaders < 0 ||
        config.maxLoaders > kMaxLoaderHandles) {
        return Status::kInvalidArgument;
    }
    // Still true from an earlier Finalize; left so, the new reader would leave at once.
    s.quit = false;
    s.jobs.clear();
    s.config = config;
    s.binders.clear();
    s.loaders.clear();
    // Reserving the configured maximum means that creating handles later does not reallocate.
    s.binders.reserve(static_cast<std::size_t>(config.maxBinders));
    s.loaders.reserve(static_cast<std::size_t>(config.maxLoaders));
    // The new thread needs the lock held here, so it cannot look at the state before this function
    // returns.
    s.reader = os::StartThread(ReaderThread, &s, "DUN_FS_READER", 64 * 1024);
    if (!s.reader.Valid()) return Status::kError;
    // Set last, so that a thread that failed to start leaves the system uninitialised and
    // Initialize can be tried again.
    s.initialized = true;
    return Status::kOk;
}

void SetSettledStatuses(bool on) { State().settledStatuses = on; }

void WaitReaderIdle() {
    FileSystemState& s = State();
    std::unique_lock guard(s.lock);
    if (!s.initialized) return;
    // Must not be reached from an AfterRead callback: the reader would be waiting for its own job
    // to end. The quit test lets waiters go when Finalize drops the queue.
    s.idle.wait(guard, [&] { return s.quit || (s.jobs.empty() && !s.running); });
}

void Finalize() {
    FileSystemState& s = State();
    {
        std::lock_guard guard(s.lock);
        if (!s.initialized) return;
        s.quit = true;
        s.wake.notify_all();
        s.idle.notify_all();
    }
    // Waits without the lock, because the reader needs it to store its last result and to notice
    // quit.
    s.reader.Wait();
    std::lock_guard guard(s.lock);
    for (BinderRecord& record : s.binders) {
        // Closes files whose unbind was never requested or was still in the queue when the reader
        // stopped.
        if (record.fd >= 0) ::close(record.fd);
    }
    s.binders.clear();
    s.loaders.clear();
    s.jobs.clear();
    s.reader = {};
    s.initialized = false;
}

bool IsInitialized() {
    FileSystemState& s = State();
    std::lock_guard guard(s.lock);
    return s.initialized;
}

Status CreateBinder(BinderHandle& out) {
    FileSystemState& s = State();
    std::lock_guard guard(s.lock);
    if (!s.initialized) return Status::kNotInitialized;
    if (static_cast<int32_t>(s.binders.size()) >= s.config.maxBinders) return Fail(Status::kNoResource, "no binder");
    s.binders.emplace_back();
    // Handles are positions counted from 0, and a binder is never given back singly, so a handle
    // stays valid until Finalize.
    out = static_cast<BinderHandle>(s.binders.size() - 1);
    return Status::kOk;
}

Status CreateLoader(LoaderHandle& out) {
    FileSystemState& s = State();
    std::lock_guard guard(s.lock);
    if (!s.initialized) return Status::kNotInitialized;
    if (static_cast<int32_t>(s.loaders.size()) >= s.config.maxLoaders) return Fail(Status::kNoResource, "no loader");
    // A new loader reads as kStop until its first load is queued.
    s.loaders.push_back(LoaderStatus::kStop);
    out = static_cast<LoaderHandle>(s.loaders.size() - 1);
    return Status::kOk;
}

Status BindArchive(BinderHandle binder, std::string_view path, BindId& out) {
    return StartBind(binder, path, true, out);
}

Status BindFile(BinderHandle binder, std::string_view path, BindId& out) {
    return StartBind(binder, path, false, out);
}

Status GetBindStatus(BindId bind, BindStatus& out) {
    FileSystemState& s = State();
    // Comes before the guard because WaitReaderIdle takes the same non-recursive lock.
    if (s.settledStatuses) WaitReaderIdle();
    std::lock_guard guard(s.lock);
    if (!s.initialized) return Status::kNotInitialized;
    uint32_t generation = 0;
    const BinderRecord* record = BinderOf(s, bind, generation);
    if (record == nullptr) return Fail(Status::kInvalidArgument, "unknown bind");
    // An id from an earlier bind reads as removed, even while its binder serves a newer one.
    out = generation == record->generation ? record->status : BindStatus::kRemoved;
    return Status::kOk;
}

Status Unbind(BindId bind) {
    FileSystemState& s = State();
    std::lock_guard guard(s.lock);
    if (!s.initialized) return Status::kNotInitialized;
    uint32_t generation = 0;
    BinderRecord* record = BinderOf(s, bind, generation);
    if (record == nullptr) return Fail(Status::kInvalidArgument, "unknown bind");
    // A bind may be cancelled while it is still binding, and a failed one has to be unbound too;
    // only a bind already removed or on its way out is refused.
    if (generation != record->generation || record->status == BindStatus::kUnbinding ||
        record->status == BindStatus::kRemoved) {
        return Fail(Status::kError, "unbind: not bound");
    }
    // Changed at once, so look-ups and new loads are refused from now on, while loads already
    // queued run before the unbind job.
    record->status = BindStatus::kUnbinding;
    Queue(s, {Job::Kind::kUnbind, static_cast<int32_t>(record - s.binders.data()), generation, -1, 0, {}});
    return Status::kOk;
}

Status FindEntryByIndex(BindId bind, int32_t index, EntryInfo& out, bool& exists) {
    return Find(bind, out, exists, [&](const ArchiveTable& t) { return t.FindByIndex(index); });
}

Status FindEntryByName(BindId bind, std::string_view name, EntryInfo& out, bool& exists) {
    return Find(bind, out, exists, [&](const ArchiveTable& t) { return t.FindByName(name); });
}

Status GetKeyCheck(BindId bind, std::span<uint8_t, kArchiveKeyCheckSize> out, bool& present) {
    FileSystemState& s = State();
    std::lock_guard guard(s.lock);
    present = false;
    Status status = Status::kOk;
    const BinderRecord* record = CompletedBind(s, bind, status);
    if (record == nullptr) return status;
    // A file bind or a version 1 archive returns kOk with present false and leaves the caller's
    // bytes alone.
    if (record->archive && record->table.HasKeyCheck()) {
        std::memcpy(out.data(), record->table.KeyCheck(), kArchiveKeyCheckSize);
        present = true;
    }
    return Status::kOk;
}

Status LoadEntry(LoaderHandle loader, BindId bind, int32_t entryIndex, std::span<uint8_t> buffer,
                 AfterRead afterRead) {
    FileSystemState& s = State();
    std::lock_guard guard(s.lock);
    Status status = Status::kOk;
    const BinderRecord* record = CompletedBind(s, bind, status);
    if (record == nullptr) return status;
    // A file bind has no entries, so it is refused here like an unknown index.
    const EntryInfo* entry = record->archive ? record->table.FindByIndex(entryIndex) : nullptr;
    if (entry == nullptr) return Fail(Status::kInvalidArgument, "load: no such entry");
    // A null buffer is accepted only for an entry with no bytes.
    if (buffer.size() < entry->storedSize || (entry->storedSize > 0 && buffer.data() == nullptr)) {
        return Fail(Status::kInvalidArgument, "load: buffer too small");
    }
    // Cut to the entry's length: for 100 stored bytes in a buffer of 128, the read and the
    // callback see the first 100 and the rest is untouched.
    return StartLoad(s, loader, *record, entry->offset, buffer.first(entry->storedSize), afterRead);
}

Status LoadRange(LoaderHandle loader, BindId bind, uint64_t offset, std::span<uint8_t> buffer) {
    FileSystemState& s = State();
    std::lock_guard guard(s.lock);
    Status status = Status::kOk;
    const BinderRecord* record = CompletedBind(s, bind, status);
    if (record == nullptr) return status;
    // Written as a subtraction so that offset plus size cannot wrap. In a file of 100 bytes,
    // offset 90 allows 10 bytes but not 11, and an empty range at 100 passes.
    if (offset > record->fileSize || buffer.size() > record->fileSize - offset ||
        (!buffer.empty() && buffer.data() == nullptr)) {
        return Fail(Status::kInvalidArgument, "load: range outside the file");
    }
    return StartLoad(s, loader, *record, offset, buffer);
}

Status GetLoaderStatus(LoaderHandle loader, LoaderStatus& out) {
    FileSystemState& s = State();
    if (s.settledStatuses) WaitReaderIdle();
    std::lock_guard guard(s.lock);
    if (!s.initialized) return Status::kNotInitialized;
    if (loader < 0 || loader >= static_cast<int32_t>(s.loaders.size())) {
        return Fail(Status::kInvalidArgument, "unknown loader");
    }
    // A finished load keeps its result here until the loader is given the next one, so it can be
    // polled repeatedly.
    out = s.loaders[static_cast<std::size_t>(loader)];
    return Status::kOk;
}

}  // namespace plat::fs
