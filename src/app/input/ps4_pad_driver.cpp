/*
 * Reads up to four pads over HID, by cable, by Bluetooth or behind a wireless adaptor, and offers
 * them to callers through handles. A connection thread enumerates device paths, creates a record
 * for each usable device and starts a reader thread for it. Readers check and parse reports and
 * store them in the slot of their pad, where callers read the newest one. Records belong to the
 * device lock and slots to the slot lock; where both are needed, the slot lock is taken first.
 * Stopping ends the connection thread before the readers, since it is the one that starts them.
 */
#include "app/input/ps4_pad_driver.h"

#include "base/byte_reader.h"
#include "platform/os/clock.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

using plat::input::HidBackend;
using plat::input::HidCaps;
using plat::input::HidDevice;
using plat::input::HidStrings;

constexpr int kPadSlotCount = 4;
// Room for the four pads and four adaptors that CreateRecord allows; a record's key is its index
// plus one.
constexpr int kPadDeviceRecordCount = 8;
constexpr int kMaxPadRecords = 4;
constexpr int kMaxAdaptorRecords = 4;
constexpr int kSparePathCount = 4;
constexpr int kPendingAdaptorCount = 4;
constexpr int kPadReportRingSize = 64;
constexpr int kPadReportsPerRead = 32;
constexpr uint16_t kPadMinimumFirmware = 0x3100;
constexpr uint32_t kPadReaderSleepMs = 2;
constexpr std::size_t kPadThreadStack = 256 * 1024;

using PadAddress = std::array<uint8_t, 6>;
constexpr PadAddress kBluetoothMarkerAddress = {0xFF, 0, 0, 0, 0, 0};

// Light-bar colours of users 1 to 4: blue, red, green, pink.
constexpr std::array<std::array<uint8_t, 3>, 4> kPadUserColours = {{{0, 0, 64}, {64, 0, 0}, {0, 64, 0}, {32, 0, 32}}};

// A slot joins two sides that come and go independently: the pad (open, deviceKey, ring), set by
// RegisterPad and ClosePadSlot, and the user (handle, user, colour), set by Open and Close. Either
// side may arrive first. The slot lock guards all of it.
struct PadSlot {
    bool open = false;       // a pad feeds the slot
    uint32_t deviceKey = 0;  // record key of that pad
    int32_t handle = 0;      // 0: no user holds the slot
    uint8_t user = 0;
    uint16_t version = 0;
    PadAddress address{};
    bool bluetooth = false;
    std::array<uint8_t, 41> calibration{};
    std::array<PadState, kPadReportRingSize> ring{};
    int writeIndex = 0;
    int fillCount = 0;
    // Index of the newest report in the ring, or -1 when the present pad has delivered none yet.
    int latest = -1;
    // Goes up each time a pad newly takes the slot, so a caller can notice a reconnection between
    // two reads; Close sets it back to 0.
    uint8_t connectedCount = 0;
    std::array<uint8_t, 3> colour{};
};

// One opened device path, or a pad that is reached through an adaptor and shares the adaptor's
// device object. The device lock guards the records; a reader works on its own shared pointer, so
// the device outlives a freed record until the reader lets go.
struct HidDeviceRecord {
    bool inUse = false;
    std::string path;
    uint32_t key = 0;
    std::shared_ptr<HidDevice> device;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;  // decimal
    bool adaptor = false;
    bool bluetooth = false;
    uint16_t outputReportLength = 0;
    PadAddress address{};
    bool duplicate = false;
    HidStrings strings;
    std::array<uint8_t, 49> firmware{};
};

// Another path to a pad that is being read already, such as its cable while it also plays through
// the adaptor. It is kept so that the pad can change over without losing its slot.
struct SparePath {
    std::string path;
    PadAddress address{};
    // Set when a connection pass meets the path and cleared at the start of the next one; a path
    // still unmarked at that point has gone.
    bool seen = false;
};

// What a reader learns about its pad before it registers it in a slot.
struct PadSetup {
    uint16_t version = 0;
    PadAddress address{};
    bool bluetooth = false;
    std::array<uint8_t, 41> calibration{};
};

// Callers use the public functions from outside; the connection thread runs ConnectionPass, and
// every reader thread runs one of the two Run functions for its record. Both mutexes are
// non-recursive, so a function that takes a lock itself must not be called with that lock held.
class Ps4PadDriver {
public:
    int32_t Init();
    int32_t Open(int32_t user, int32_t type, int32_t index);
    int32_t ReadState(int32_t handle, PadState* state);
    int32_t GetInfo(int32_t handle, PadControllerInfo* info);
    int32_t Close(int32_t handle);
    // The driver's threads read the options without a lock, so they have to be set before Init.
    void SetOptions(const PadDriverOptions& options) { options_ = options; }
    void Reset();

private:
    static uint32_t ConnectionThreadMain(void* self);
    static uint32_t PadReaderMain(void* parameter);
    static uint32_t AdaptorReaderMain(void* parameter);

    HidBackend& Backend() { return options_.backend != nullptr ? *options_.backend : plat::input::SdlHidBackend(); }
    void ConnectionPass(bool firstPass);
    void DropUnseenSpares();
    bool StartReader(uint32_t key, bool adaptor);
    uint32_t CreateRecord(const std::string& path, std::shared_ptr<HidDevice> device, bool adaptor, bool bluetooth,
                          uint16_t version, const PadAddress& address, uint16_t outputReportLength);
    void FreeRecord(uint32_t key);
    std::shared_ptr<HidDevice> DeviceOf(uint32_t key, HidDeviceRecord* copy = nullptr);
    bool AddressTaken(const PadAddress& address, uint32_t exceptKey);

    void RunPadReader(uint32_t key);
    void RunAdaptorReader(uint32_t key);
    bool PreparePad(HidDevice& device, uint16_t version, PadSetup& setup, std::array<uint8_t, 49>& firmware);
    bool SetUpPadBehindAdaptor(uint32_t adaptorKey, HidDevice& adaptor, uint32_t& padKey);
    void ReleasePadBehindAdaptor(uint32_t padKey);
    void RemovePendingAdaptor(uint32_t key);

    bool RegisterPad(uint32_t key, const PadSetup& setup);
    void ClosePadSlot(uint32_t key);
    void StoreReports(uint32_t key, std::span<const PadState> states);
    bool WriteOutputReport(uint32_t key, const Ps4OutputPayload& payload);
    PadSlot* SlotOfHandle(int32_t handle);

    PadDriverOptions options_;
    std::atomic<bool> running_{false};
    bool initialised_ = false;
    plat::os::ManualResetEvent stop_;
    plat::os::ThreadHandle connectionThread_;

    std::mutex deviceLock_;
    std::array<HidDeviceRecord, kPadDeviceRecordCount> records_;
    std::array<SparePath, kSparePathCount> spares_;
    // Keys of adaptors found in the first pass that have not reported yet. While one is listed,
    // the connection thread makes no further pass.
    std::array<uint32_t, kPendingAdaptorCount> pendingAdaptors_{};
    // Paths that are not opened again until Reset: other kinds of device, and devices for which no
    // record or reader could be made.
    std::set<std::string> rejected_;
    std::vector<plat::os::ThreadHandle> readers_;
    std::vector<std::string> paths_;

    // Open, Close and RegisterPad write to the pad while holding this lock, and writing takes the
    // device lock. Taking this one with the device lock held could therefore deadlock.
    std::mutex slotLock_;
    std::array<PadSlot, kPadSlotCount> slots_;
    uint8_t sequence_ = 1;
};

// Never destroyed: the driver's threads run until the process ends.
Ps4PadDriver& PadDriverInstance() {
    static Ps4PadDriver* driver = new Ps4PadDriver;
    return *driver;
}

// Carries the key to a new reader thread, which owns and deletes the block.
struct PadReaderStart {
    Ps4PadDriver* driver;
    uint32_t key;
};

// Finds a feature field by usage, report id (negative for any) and count. The count leaves out the
// report id byte: a count of 48 belongs to a report that is read into 49 bytes.
bool HasFeatureValueCap(const HidCaps& caps, uint16_t usagePage, uint16_t usage, int reportId, uint16_t reportCount) {
    for (int i = 0; i < caps.featureValueCapCount; ++i) {
        const plat::input::HidValueCap& cap = caps.featureValueCaps[static_cast<std::size_t>(i)];
        if (cap.usagePage == usagePage && cap.usage == usage && cap.reportCount == reportCount &&
            (reportId < 0 || cap.reportId == reportId)) {
            return true;
        }
    }
    return false;
}

// Bytes `first`..`first + 5` of a feature report in reverse order.
PadAddress ReversedPadAddress(std::span<const uint8_t> report, std::size_t first) {
    PadAddress address{};
    // With `first` 1, address[0] is report byte 6 and address[5] is byte 1, so the report must
    // hold at least first + 6 bytes.
    for (std::size_t i = 0; i < address.size(); ++i) address[i] = report[first + address.size() - 1 - i];
    return address;
}

bool IsZeroPadAddress(const PadAddress& address) {
    return std::all_of(address.begin(), address.end(), [](uint8_t b) { return b == 0; });
}

uint16_t PadFirmwareVersion(std::span<const uint8_t> firmware) {
    return ByteReader(firmware, "pad firmware report").U16At(35, "version");
}

// Timestamps of `count` reports read together: spread evenly from the previous read to now, or `gapMicros` apart
// ending at now when there was no previous read.
uint64_t PadReportTimestamp(uint64_t previous, uint64_t now, int index, int count, uint64_t gapMicros) {
    // Four reports 4000 apart read at 100000 get 88000, 92000, 96000 and 100000.
    if (previous == 0 || previous >= now) {
        return now - static_cast<uint64_t>(count - 1 - index) * gapMicros;
    }
    // With a previous read at 1000 and two reports at 9000, the stamps are 5000 and 9000; the last
    // report always gets the time of the read.
    return previous + (now - previous) * static_cast<uint64_t>(index + 1) / static_cast<uint64_t>(count);
}

uint64_t PadNowMicros() { return static_cast<uint64_t>(plat::os::MonotonicMicros()); }

// ---------------------------------------------------------------------------------------------------------------
// Interface

int32_t Ps4PadDriver::Init() {
    if (initialised_) return 0;
    stop_.Reset();
    // Set before the thread starts, because its loop tests the flag at once and would end.
    running_ = true;
    connectionThread_ = plat::os::StartThread(ConnectionThreadMain, this, "PadConnection", kPadThreadStack);
    if (!connectionThread_.Valid()) {
        running_ = false;
        return kPadErrorFatal;
    }
    initialised_ = true;
    return 0;
}

PadSlot* Ps4PadDriver::SlotOfHandle(int32_t handle) {
    // Zero marks a slot without a user, so it must not match one. Callers hold the slot lock.
    if (handle == 0) return nullptr;
    for (PadSlot& slot : slots_) {
        if (slot.handle == handle) return &slot;
    }
    return nullptr;
}

int32_t Ps4PadDriver::Open(int32_t user, int32_t type, int32_t index) {
    if (!initialised_) return kPadErrorNotInitialized;
    // Only type 0 and index 0 are accepted, and users are numbered from 1 to 4.
    if (type != 0 || index != 0 || user < 1 || user > 4) return kPadErrorInvalidArgument;
    std::lock_guard lock(slotLock_);
    for (const PadSlot& slot : slots_) {
        if (slot.handle != 0 && slot.user == user) return kPadErrorAlreadyOpened;
    }
    PadSlot* chosen = nullptr;
    // A slot that already has a pad is preferred. Without one, Open still succeeds with an empty
    // slot, and the handle starts to deliver input when a pad is registered there.
    for (PadSlot& slot : slots_) {
        if (slot.open && slot.handle == 0) {
            chosen = &slot;
            break;
        }
    }
    if (chosen == nullptr) {
        for (PadSlot& slot : slots_) {
            if (slot.handle == 0) {
                chosen = &slot;
                break;
            }
        }
    }
    if (chosen == nullptr) return kPadErrorFatal;
    // The sequence number keeps an old handle from matching a later opening: user 2 gets 258 from
    // sequence 1 and 514 from sequence 2. It runs from 1 to 255 and then starts again at 1.
    chosen->handle = sequence_ * 256 + user;
    if (++sequence_ == 0) sequence_ = 1;
    chosen->user = static_cast<uint8_t>(user);
    chosen->colour = kPadUserColours[static_cast<std::size_t>(user - 1)];
    // A pad that is already there gets the user's colour now; one that arrives later gets it from
    // RegisterPad.
    if (chosen->open) {
        WriteOutputReport(chosen->deviceKey, Ps4RumbleOffPayload());
        const std::array<uint8_t, 3>& c = chosen->colour;
        WriteOutputReport(chosen->deviceKey, Ps4LightBarPayload(c[0], c[1], c[2]));
    }
    return chosen->handle;
}

int32_t Ps4PadDriver::ReadState(int32_t handle, PadState* state) {
    if (!initialised_) return kPadErrorNotInitialized;
    if (state == nullptr) return kPadErrorInvalidArgument;
    std::lock_guard lock(slotLock_);
    const PadSlot* slot = SlotOfHandle(handle);
    if (slot == nullptr) return kPadErrorInvalidHandle;
    *state = PadState{};
    // Without a pad, or before its first report, the call still returns 0 and leaves a cleared
    // state, so callers have to look at `connected`. The Share and PS buttons are not passed on.
    if (slot->open && slot->latest >= 0) {
        const PadState& latest = slot->ring[static_cast<std::size_t>(slot->latest)];
        state->buttons = latest.buttons & ~(kPadButtonShare | kPadButtonPs);
        state->leftX = latest.leftX;
        state->leftY = latest.leftY;
        state->rightX = latest.rightX;
        state->rightY = latest.rightY;
        state->analogL2 = latest.analogL2;
        state->analogR2 = latest.analogR2;
        state->connected = 1;
        state->connectedCount = slot->connectedCount;
        state->timestamp = latest.timestamp;
    }
    return 0;
}

int32_t Ps4PadDriver::GetInfo(int32_t handle, PadControllerInfo* info) {
    if (!initialised_) return kPadErrorNotInitialized;
    if (info == nullptr) return kPadErrorInvalidArgument;
    std::lock_guard lock(slotLock_);
    const PadSlot* slot = SlotOfHandle(handle);
    if (slot == nullptr) return kPadErrorInvalidHandle;
    *info = PadControllerInfo{};
    // The pad's touch pad: 1920 x 943 points at 44.86 points per millimetre.
    info->touchPadPixelDensity = 44.86f;
    info->touchPadResolutionX = 1920;
    info->touchPadResolutionY = 943;
    info->deadZoneLeft = 13;
    info->deadZoneRight = 13;
    info->connectionType = slot->bluetooth ? 1 : 0;
    info->connectedCount = slot->connectedCount;
    // True as soon as a pad is registered, which can be before its first report, when ReadState
    // still says not connected.
    info->connected = slot->open ? 1 : 0;
    return 0;
}

int32_t Ps4PadDriver::Close(int32_t handle) {
    if (!initialised_) return kPadErrorNotInitialized;
    std::lock_guard lock(slotLock_);
    PadSlot* slot = SlotOfHandle(handle);
    if (slot == nullptr) return kPadErrorInvalidHandle;
    if (slot->open) WriteOutputReport(slot->deviceKey, Ps4ClosePayload());
    // Only the user's side is given up. The pad stays open and its reader goes on, so the next
    // Open can take the slot with its pad at once.
    slot->user = 0;
    slot->handle = 0;
    slot->connectedCount = 0;
    return 0;
}

void Ps4PadDriver::Reset() {
    running_ = false;
    stop_.Set();
    // The connection thread goes first, since it could start more readers while they are being
    // waited for.
    if (connectionThread_.Valid()) connectionThread_.Wait();
    connectionThread_ = {};
    // Readers end within one read timeout; a reader handing over to a spare path may start one more.
    for (;;) {
        std::vector<plat::os::ThreadHandle> waiting;
        {
            std::lock_guard lock(deviceLock_);
            // The list is taken out under the lock and waited for without it, because the readers
            // need that lock to finish. A reader that starts another adds it to the list before it
            // ends, so an empty list means that none is left.
            waiting.swap(readers_);
        }
        if (waiting.empty()) break;
        for (const plat::os::ThreadHandle& t : waiting) t.Wait();
    }
    {
        std::lock_guard lock(deviceLock_);
        records_ = {};
        spares_ = {};
        pendingAdaptors_ = {};
        rejected_.clear();
        paths_.clear();
    }
    {
        std::lock_guard lock(slotLock_);
        slots_ = {};
        sequence_ = 1;
    }
    // The options go back to their defaults, so a custom backend or timeout has to be set again
    // before the next Init.
    options_ = PadDriverOptions{};
    initialised_ = false;
    stop_.Reset();
}

// ---------------------------------------------------------------------------------------------------------------
// Device records

std::shared_ptr<HidDevice> Ps4PadDriver::DeviceOf(uint32_t key, HidDeviceRecord* copy) {
    // The shared pointer lets the caller use the device without the lock, even after the record is
    // freed. `copy` receives a snapshot that later changes to the record do not reach.
    std::lock_guard lock(deviceLock_);
    if (key == 0 || key > kPadDeviceRecordCount) return nullptr;
    const HidDeviceRecord& record = records_[key - 1];
    if (!record.inUse) return nullptr;
    if (copy != nullptr) *copy = record;
    return record.device;
}

// Returns the key of the new record, or 0 when four pads or four adaptors are in use already. The
// two limits add up to the table size, so a record within its limit finds a free entry.
uint32_t Ps4PadDriver::CreateRecord(const std::string& path, std::shared_ptr<HidDevice> device, bool adaptor,
                                    bool bluetooth, uint16_t version, const PadAddress& address,
                                    uint16_t outputReportLength) {
    // Called with the device lock held.
    int pads = 0;
    int adaptors = 0;
    for (const HidDeviceRecord& r : records_) {
        if (!r.inUse) continue;
        (r.adaptor ? adaptors : pads)++;
    }
    if ((adaptor && adaptors >= kMaxAdaptorRecords) || (!adaptor && pads >= kMaxPadRecords)) return 0;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        HidDeviceRecord& r = records_[i];
        if (r.inUse) continue;
        r = HidDeviceRecord{};
        r.inUse = true;
        r.key = static_cast<uint32_t>(i + 1);
        r.path = path;
        r.adaptor = adaptor;
        r.bluetooth = bluetooth;
        r.version = version;
        r.address = address;
        r.outputReportLength = outputReportLength;
        if (device != nullptr) {
            const plat::input::HidAttributes attributes = device->Attributes();
            r.vendorId = attributes.vendorId;
            r.productId = attributes.productId;
            r.strings = device->Strings();
        }
        r.device = std::move(device);
        return r.key;
    }
    return 0;
}

// Takes the device lock itself, so code that holds it clears the entry directly. Afterwards the
// key can be given to another device, so everything that refers to it has to be undone first.
void Ps4PadDriver::FreeRecord(uint32_t key) {
    std::lock_guard lock(deviceLock_);
    if (key == 0 || key > kPadDeviceRecordCount) return;
    records_[key - 1] = HidDeviceRecord{};
}

bool Ps4PadDriver::AddressTaken(const PadAddress& address, uint32_t exceptKey) {
    // Called with the device lock held.
    if (IsZeroPadAddress(address)) return false;
    for (const HidDeviceRecord& r : records_) {
        if (r.inUse && !r.adaptor && r.key != exceptKey && r.address == address) return true;
    }
    return false;
}

bool Ps4PadDriver::StartReader(uint32_t key, bool adaptor) {
    // Called with the device lock held. The parameter block is owned by the new thread.
    auto* start = new PadReaderStart{this, key};
    plat::os::ThreadHandle thread = plat::os::StartThread(adaptor ? AdaptorReaderMain : PadReaderMain, start,
                                                          adaptor ? "PadAdaptorRead" : "PadRead", kPadThreadStack);
    if (!thread.Valid()) {
        // No thread has taken the block over, so it is deleted here.
        delete start;
        return false;
    }
    // Handles of readers that have ended are dropped here, which keeps the list from growing with
    // each reconnection.
    std::erase_if(readers_, [](const plat::os::ThreadHandle& t) { return t.Wait(0); });
    readers_.push_back(std::move(thread));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Connection thread

uint32_t Ps4PadDriver::ConnectionThreadMain(void* self) {
    auto* driver = static_cast<Ps4PadDriver*>(self);
    bool firstPass = true;
    while (driver->running_) {
        bool adaptorPending = false;
        {
            std::lock_guard lock(driver->deviceLock_);
            for (uint32_t key : driver->pendingAdaptors_) adaptorPending |= key != 0;
        }
        // The first pass starts the adaptors. Later passes wait until each of these has reported
        // or its reader has ended, so that a pad behind an adaptor is known before its cable path
        // is looked at.
        if (firstPass || !adaptorPending) {
            driver->ConnectionPass(firstPass);
            firstPass = false;
        }
        // Waits on the stop event instead of sleeping, so Reset need not sit out the interval.
        driver->stop_.Wait(static_cast<int32_t>(driver->options_.connectionIntervalMs));
    }
    return 0;
}

void Ps4PadDriver::DropUnseenSpares() {
    // Called with the device lock held.
    for (SparePath& spare : spares_) {
        if (spare.path.empty()) continue;
        // The pass has not met this path since the last call, so it is unplugged. The others lose
        // their mark and have to be met again in the coming pass.
        if (!spare.seen) {
            for (HidDeviceRecord& r : records_) {
                if (r.inUse && !r.adaptor && r.address == spare.address) r.duplicate = false;
            }
            spare = SparePath{};
        } else {
            spare.seen = false;
        }
    }
}

void Ps4PadDriver::ConnectionPass(bool firstPass) {
    if (!firstPass) {
        std::lock_guard lock(deviceLock_);
        DropUnseenSpares();
    }
    Backend().Enumerate(paths_);
    for (const std::string& path : paths_) {
        if (!running_) return;
        {
            std::lock_guard lock(deviceLock_);
            bool held = false;
            for (const HidDeviceRecord& r : records_) held |= r.inUse && r.path == path;
            SparePath* spare = nullptr;
            for (SparePath& s : spares_) {
                if (!s.path.empty() && s.path == path) spare = &s;
            }
            if (spare != nullptr) {
                // A known spare is only marked as present and not opened again.
                if (!held) spare->seen = true;
                continue;
            }
            if (held || rejected_.count(path) != 0) continue;
        }
        // Opening and querying happen without the lock, so readers and callers are not held up by
        // a slow device.
        std::shared_ptr<HidDevice> device = Backend().Open(path);
        if (device == nullptr) continue;
        const plat::input::HidAttributes attributes = device->Attributes();
        const uint16_t version = DecimalVersionNumber(attributes.versionNumber);
        const Ps4DeviceKind kind = IdentifyPs4Device(attributes.vendorId, attributes.productId, version);
        if (kind == Ps4DeviceKind::Other) {
            std::lock_guard lock(deviceLock_);
            rejected_.insert(path);
            continue;
        }
        HidCaps caps;
        // A failure here does not put the path on the rejected list, so the next pass tries it
        // again.
        if (!device->Caps(caps)) continue;
        PadAddress address{};
        bool bluetooth = false;
        if (kind == Ps4DeviceKind::Pad) {
            // Pads are taken from the second pass on, after the adaptors have named the pads behind them.
            if (firstPass) continue;
            // Input reports longer than the USB size mean Bluetooth. Such a pad gets the fixed
            // marker address; a pad on a cable is asked for its own.
            if (caps.inputReportLength > kPs4UsbReportSize) {
                bluetooth = true;
                address = kBluetoothMarkerAddress;
            } else {
                std::array<uint8_t, 16> report{0x12};
                if (!device->GetFeature(report)) continue;
                address = ReversedPadAddress(report, 1);
            }
        }
        // Held to the end of the round, so that the address check, the new record and the start of
        // its reader are one step for the other threads.
        std::lock_guard lock(deviceLock_);
        if (kind == Ps4DeviceKind::Pad && AddressTaken(address, 0)) {
            // A second path to a pad that is read already: kept in reserve.
            for (HidDeviceRecord& r : records_) {
                if (r.inUse && !r.adaptor && r.address == address) r.duplicate = true;
            }
            for (SparePath& s : spares_) {
                if (s.path.empty()) {
                    // Stored as seen, or the next pass would drop it at its start.
                    s = SparePath{path, address, true};
                    break;
                }
            }
            continue;
        }
        const bool adaptor = kind == Ps4DeviceKind::Adaptor;
        const uint32_t key =
            CreateRecord(path, std::move(device), adaptor, bluetooth, version, address, caps.outputReportLength);
        if (key == 0 || !StartReader(key, adaptor)) {
            // FreeRecord would lock the device mutex a second time, so the entry is cleared in
            // place.
            if (key != 0) records_[key - 1] = HidDeviceRecord{};
            rejected_.insert(path);
            continue;
        }
        // The reader is running already but cannot remove its key before it is entered here, since
        // removal needs the lock held by this round.
        if (adaptor && firstPass) {
            for (uint32_t& pending : pendingAdaptors_) {
                if (pending == 0) {
                    pending = key;
                    break;
                }
            }
        }
    }
}

void Ps4PadDriver::RemovePendingAdaptor(uint32_t key) {
    std::lock_guard lock(deviceLock_);
    // Does nothing for a key that is not listed, so the adaptor reader may call it after each
    // batch.
    for (uint32_t& pending : pendingAdaptors_) {
        if (pending == key) pending = 0;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Slots

bool Ps4PadDriver::RegisterPad(uint32_t key, const PadSetup& setup) {
    std::lock_guard lock(slotLock_);
    PadSlot* chosen = nullptr;
    for (PadSlot& slot : slots_) {
        // A pad that changes over from an adaptor to its cable keeps its record key and so finds
        // its old slot. The user's handle stays valid, and the connection count does not rise.
        if (slot.open && slot.deviceKey == key) {
            chosen = &slot;
            break;
        }
    }
    if (chosen == nullptr) {
        for (PadSlot& slot : slots_) {
            if (slot.open) continue;
            chosen = &slot;
            chosen->open = true;
            chosen->deviceKey = key;
            // Empties the ring, so that reports of an earlier pad in this slot are not read as
            // this one's.
            chosen->writeIndex = 0;
            chosen->fillCount = 0;
            chosen->latest = -1;
            ++chosen->connectedCount;
            break;
        }
    }
    // All four slots have a pad; the caller has to free the record.
    if (chosen == nullptr) return false;
    chosen->version = setup.version;
    chosen->address = setup.address;
    chosen->bluetooth = setup.bluetooth;
    chosen->calibration = setup.calibration;
    WriteOutputReport(key, Ps4RumbleOffPayload());
    // Without a user there is no colour to show yet; Open sends it later.
    if (chosen->handle != 0) {
        WriteOutputReport(key, Ps4LightBarPayload(chosen->colour[0], chosen->colour[1], chosen->colour[2]));
    }
    return true;
}

void Ps4PadDriver::ClosePadSlot(uint32_t key) {
    std::lock_guard lock(slotLock_);
    for (PadSlot& slot : slots_) {
        if (slot.open && slot.deviceKey == key) {
            // Handle, user, colour and connection count stay, so the user's handle remains valid
            // and the next pad to take this slot continues under it.
            slot.open = false;
            slot.deviceKey = 0;
            slot.latest = -1;
        }
    }
}

void Ps4PadDriver::StoreReports(uint32_t key, std::span<const PadState> states) {
    std::lock_guard lock(slotLock_);
    for (PadSlot& slot : slots_) {
        if (!slot.open || slot.deviceKey != key) continue;
        // Reports have to come oldest first, as the last one becomes `latest`. After index 63 the
        // next is written at 0, over the oldest.
        for (const PadState& s : states) {
            slot.ring[static_cast<std::size_t>(slot.writeIndex)] = s;
            slot.latest = slot.writeIndex;
            slot.writeIndex = (slot.writeIndex + 1) % kPadReportRingSize;
            slot.fillCount = std::min(slot.fillCount + 1, kPadReportRingSize);
        }
        return;
    }
}

bool Ps4PadDriver::WriteOutputReport(uint32_t key, const Ps4OutputPayload& payload) {
    // Held during the write as well, so the record and its device cannot be replaced halfway.
    // Callers must not hold this lock already.
    std::lock_guard lock(deviceLock_);
    if (key == 0 || key > kPadDeviceRecordCount) return false;
    const HidDeviceRecord& record = records_[key - 1];
    if (!record.inUse || record.device == nullptr || record.outputReportLength == 0) return false;
    std::array<uint8_t, 1024> buffer{};
    // The report is framed into the length that the device declares, up to 1024 bytes; a size of 0
    // means that no report could be framed and nothing is sent.
    const std::size_t length = std::min<std::size_t>(record.outputReportLength, buffer.size());
    const std::size_t size = FramePs4OutputReport(payload, record.bluetooth, std::span(buffer).first(length));
    return size != 0 && record.device->Write(std::span(buffer).first(size));
}

// ---------------------------------------------------------------------------------------------------------------
// Pad reader

uint32_t Ps4PadDriver::PadReaderMain(void* parameter) {
    const std::unique_ptr<PadReaderStart> start(static_cast<PadReaderStart*>(parameter));
    start->driver->RunPadReader(start->key);
    return 0;
}

// Capabilities, firmware and calibration of a pad read directly (USB or Bluetooth).
bool Ps4PadDriver::PreparePad(HidDevice& device, uint16_t version, PadSetup& setup,
                              std::array<uint8_t, 49>& firmware) {
    HidCaps caps;
    if (!device.Caps(caps)) return false;
    // The feature length must cover the largest report read below, 53 bytes.
    if (caps.inputReportLength < kPs4UsbReportSize || caps.featureReportLength < 53 || version < 19) return false;
    // The kind of connection is told by which firmware report the device declares: id 0x06 with 52
    // bytes over Bluetooth, or id 0xA3 with 48 by cable. A device with neither is refused.
    if (HasFeatureValueCap(caps, 0xFF04, 0x27, 0x06, 52)) {
        setup.bluetooth = true;
    } else if (!HasFeatureValueCap(caps, 0xFF80, 0x43, 0xA3, 48)) {
        return false;
    }
    setup.version = version;
    if (setup.bluetooth) {
        std::array<uint8_t, 53> info{0x06};
        if (!device.GetFeature(info) || !CheckPs4ReportCrc(kPs4CrcFeaturePrefix, info)) return false;
        // The first 49 of the 53 bytes are kept, so both kinds of connection leave a block of the
        // same size, and the version is read from the same offset.
        std::copy_n(info.begin(), firmware.size(), firmware.begin());
    } else {
        firmware = {0xA3};
        if (!device.GetFeature(firmware)) return false;
    }
    if (PadFirmwareVersion(firmware) < kPadMinimumFirmware) return false;
    if (!setup.bluetooth) {
        std::array<uint8_t, 17> enable{0x14, 0x02};
        if (!device.SetFeature(enable)) return false;
        std::array<uint8_t, 37> calibration{0x02};
        if (!device.GetFeature(calibration)) return false;
        // The cable report fills 37 of the 41 bytes and the rest stay zero; the Bluetooth report
        // below fills all of them.
        std::copy(calibration.begin(), calibration.end(), setup.calibration.begin());
    } else {
        std::array<uint8_t, 41> calibration{0x05};
        if (!device.GetFeature(calibration) || !CheckPs4ReportCrc(kPs4CrcFeaturePrefix, calibration)) return false;
        setup.calibration = calibration;
    }
    return true;
}

void Ps4PadDriver::RunPadReader(uint32_t key) {
    HidDeviceRecord record;
    const std::shared_ptr<HidDevice> device = DeviceOf(key, &record);
    if (device == nullptr) return;
    PadSetup setup;
    setup.address = record.address;
    std::array<uint8_t, 49> firmware{};
    // The path is not rejected when this fails, so once the record is free, a later pass can try
    // the pad again.
    if (!PreparePad(*device, record.version, setup, firmware) || !RegisterPad(key, setup)) {
        FreeRecord(key);
        return;
    }
    {
        std::lock_guard lock(deviceLock_);
        records_[key - 1].firmware = firmware;
        // From here on, output reports are framed for the kind of connection that PreparePad
        // found.
        records_[key - 1].bluetooth = setup.bluetooth;
    }

    std::array<uint8_t, 128> report{};
    std::array<PadState, kPadReportsPerRead> states{};
    uint64_t previousRead = 0;
    bool failed = false;
    while (running_ && !failed) {
        // The first read waits for a report; the ones after it take what is queued already, as one read of up to
        // 32 reports would.
        int reports = 0;
        for (int i = 0; i < kPadReportsPerRead; ++i) {
            const int n = device->Read(report, i == 0 ? options_.readTimeoutMs : 0);
            if (n < 0) {
                failed = true;
                // Reports read before the error are still stored below, before the loop ends.
                break;
            }
            // Covers both an empty queue (a read of 0 bytes) and a report too short to parse;
            // either ends the batch.
            if (n < static_cast<int>(kPs4UsbReportSize)) break;
            std::span<const uint8_t> data;
            if (setup.bluetooth) {
                // Cut to 78 bytes and checked; the data starts at byte 3.
                const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(n), kPs4BluetoothReportSize);
                const std::span<const uint8_t> whole = std::span(report).first(length);
                // A damaged report is skipped but still counts as one of the 32 reads.
                if (!CheckPs4ReportCrc(kPs4CrcInputPrefix, whole)) continue;
                data = whole.subspan(kPs4BluetoothDataOffset);
            } else {
                data = std::span(report).subspan(kPs4UsbDataOffset, kPs4UsbReportSize - kPs4UsbDataOffset);
            }
            // The index moves only after a successful parse, so the next report overwrites a
            // failed one.
            if (ParsePs4InputData(data, setup.version, states[static_cast<std::size_t>(reports)])) ++reports;
        }
        if (reports > 0) {
            const uint64_t now = PadNowMicros();
            for (int i = 0; i < reports; ++i) {
                // Over Bluetooth all reports of a batch get the time of the read; by cable they
                // are spread out, 4 ms apart in the first batch.
                states[static_cast<std::size_t>(i)].timestamp =
                    setup.bluetooth ? now : PadReportTimestamp(previousRead, now, i, reports, 4000);
            }
            previousRead = now;
            StoreReports(key, std::span(states).first(static_cast<std::size_t>(reports)));
        }
        if (!failed) plat::os::SleepMs(kPadReaderSleepMs);
    }
    // The slot is closed before the key is freed. In the other order, a new pad could be given the
    // same key, and its slot would be closed instead.
    ClosePadSlot(key);
    FreeRecord(key);
}

// ---------------------------------------------------------------------------------------------------------------
// Adaptor reader

uint32_t Ps4PadDriver::AdaptorReaderMain(void* parameter) {
    const std::unique_ptr<PadReaderStart> start(static_cast<PadReaderStart*>(parameter));
    start->driver->RunAdaptorReader(start->key);
    // Also reached when the reader gave up early; otherwise its key would stay listed and hold up
    // the connection thread for good.
    start->driver->RemovePendingAdaptor(start->key);
    return 0;
}

// False tells the caller to end the adaptor's reader. True means carry on: padKey is set if the
// pad was registered and stays 0 if not, in which case the next batch with an attached pad tries
// again.
bool Ps4PadDriver::SetUpPadBehindAdaptor(uint32_t adaptorKey, HidDevice& adaptor, uint32_t& padKey) {
    HidDeviceRecord adaptorRecord;
    if (DeviceOf(adaptorKey, &adaptorRecord) == nullptr) return false;
    std::array<uint8_t, 5> ids{0xE3};
    if (!adaptor.GetFeature(ids)) return false;
    ByteReader idReport(ids, "adaptor id report");
    const uint16_t vendor = idReport.U16At(1, "vendor");
    const uint16_t product = idReport.U16At(3, "product");
    if (IdentifyPs4Device(vendor, product, adaptorRecord.version) != Ps4DeviceKind::Pad) return false;
    std::array<uint8_t, 16> addresses{0x12};
    if (!adaptor.GetFeature(addresses)) return true;
    const PadAddress address = ReversedPadAddress(addresses, 1);
    const std::array<uint8_t, 17> release{0xE2, 0x02};
    {
        std::lock_guard lock(deviceLock_);
        // The pad is being read through another path, so it is not read through the adaptor as
        // well.
        if (AddressTaken(address, 0)) {
            adaptor.SetFeature(release);
            return true;
        }
    }
    PadSetup setup;
    setup.version = adaptorRecord.version;
    setup.address = address;
    std::array<uint8_t, 49> firmware{0xA3};
    if (!adaptor.GetFeature(firmware)) return true;
    if (PadFirmwareVersion(firmware) < kPadMinimumFirmware) {
        adaptor.SetFeature(release);
        return true;
    }
    std::array<uint8_t, 37> calibration{0x02};
    if (!adaptor.GetFeature(calibration)) return true;
    std::copy(calibration.begin(), calibration.end(), setup.calibration.begin());
    uint32_t key = 0;
    {
        std::lock_guard lock(deviceLock_);
        // The pad's record shares the adaptor's path and device. It gets no reader of its own,
        // since the adaptor's reader stores its reports under the pad's key, and the connection
        // pass treats the path as held.
        key = CreateRecord(adaptorRecord.path, records_[adaptorKey - 1].device, false, false, setup.version, address,
                           adaptorRecord.outputReportLength);
        if (key != 0) {
            records_[key - 1].strings = adaptorRecord.strings;
            records_[key - 1].firmware = firmware;
        }
    }
    if (key == 0) return true;
    if (!RegisterPad(key, setup)) {
        FreeRecord(key);
        return false;
    }
    padKey = key;
    return true;
}

void Ps4PadDriver::ReleasePadBehindAdaptor(uint32_t padKey) {
    // A spare path of the same pad (it is plugged in by cable as well) takes over its record and slot.
    SparePath spare;
    {
        std::lock_guard lock(deviceLock_);
        const PadAddress address = records_[padKey - 1].address;
        for (SparePath& s : spares_) {
            if (!s.path.empty() && s.address == address) {
                // Taken out of the list in the same locked step, so the path cannot be used twice;
                // opening it can then be done without the lock.
                spare = s;
                s = SparePath{};
                break;
            }
        }
    }
    if (!spare.path.empty()) {
        std::shared_ptr<HidDevice> device = Backend().Open(spare.path);
        HidCaps caps;
        if (device != nullptr && device->Caps(caps)) {
            std::lock_guard lock(deviceLock_);
            HidDeviceRecord& r = records_[padKey - 1];
            // Only the device behind the record changes. Its key stays, so the slot and the user's
            // handle carry over, and the new reader registers under that key again.
            r.path = spare.path;
            r.device = std::move(device);
            r.duplicate = false;
            r.outputReportLength = caps.outputReportLength;
            r.version = DecimalVersionNumber(r.device->Attributes().versionNumber);
            if (StartReader(padKey, false)) return;
        }
    }
    // Reached when there is no spare or it could not be opened or read. With the record gone, the
    // next pass meets a path that is still plugged in as a new pad.
    ClosePadSlot(padKey);
    FreeRecord(padKey);
}

void Ps4PadDriver::RunAdaptorReader(uint32_t key) {
    HidDeviceRecord record;
    const std::shared_ptr<HidDevice> device = DeviceOf(key, &record);
    if (device == nullptr) return;
    HidCaps caps;
    // The adaptor's vendor feature fields (usage page, usage, report id or any, report count).
    const bool qualified =
        device->Caps(caps) && HasFeatureValueCap(caps, 0xFF80, 0x43, 0xA3, 48) &&
        HasFeatureValueCap(caps, 0xFF00, 0x24, 0x02, 36) && HasFeatureValueCap(caps, 0xFF80, 0x57, 0xE1, 48) &&
        HasFeatureValueCap(caps, 0xFF02, 0x21, 0x12, 15) && HasFeatureValueCap(caps, 0xFF80, 0x57, 0xE3, 4) &&
        HasFeatureValueCap(caps, 0xFF80, 0x57, -1, 16);
    std::array<uint8_t, 49> firmware{0xE1};
    // A device without all these fields, or one that does not answer, is given up before any pad
    // is looked for.
    if (!qualified || !device->GetFeature(firmware)) {
        FreeRecord(key);
        return;
    }
    {
        std::lock_guard lock(deviceLock_);
        records_[key - 1].firmware = firmware;
    }

    // Holds a whole batch, 32 reports of 64 bytes, because the last report has to be examined
    // before the earlier ones are parsed.
    std::array<uint8_t, kPs4UsbReportSize * kPadReportsPerRead> buffer{};
    std::array<PadState, kPadReportsPerRead> states{};
    uint64_t previousRead = 0;
    uint32_t padKey = 0;
    uint16_t padVersion = record.version;
    bool failed = false;
    bool ended = false;
    while (running_ && !failed && !ended) {
        int reports = 0;
        for (int i = 0; i < kPadReportsPerRead; ++i) {
            const std::span<uint8_t> room = std::span(buffer).subspan(static_cast<std::size_t>(i) * 64, 64);
            const int n = device->Read(room, i == 0 ? options_.readTimeoutMs : 0);
            if (n < 0) {
                failed = true;
                break;
            }
            if (n < static_cast<int>(kPs4UsbReportSize)) break;
            ++reports;
        }
        if (reports > 0) {
            const std::span<const uint8_t> last =
                std::span(buffer).subspan(static_cast<std::size_t>(reports - 1) * 64, 64);
            // Bit 0x04 of byte 31 is set while no pad is connected. The newest report decides for
            // the whole batch.
            const bool padAttached = (last[31] & 0x04) == 0;
            if (padKey == 0 && padAttached) {
                // The batch that reveals the pad is used only for this; parsing starts with the
                // next one.
                if (!SetUpPadBehindAdaptor(key, *device, padKey)) ended = true;
            } else if (padKey != 0 && padAttached) {
                int parsed = 0;
                const uint64_t now = PadNowMicros();
                for (int i = 0; i < reports; ++i) {
                    PadState s;
                    const std::span<const uint8_t> report =
                        std::span(buffer).subspan(static_cast<std::size_t>(i) * 64, 64);
                    if (!ParsePs4InputData(report.subspan(kPs4UsbDataOffset), padVersion, s)) continue;
                    // The stamp follows the position in the batch, not the number parsed, so a
                    // skipped report leaves a gap and the others keep their times.
                    s.timestamp = PadReportTimestamp(previousRead, now, i, reports, 8000);
                    states[static_cast<std::size_t>(parsed++)] = s;
                }
                previousRead = now;
                StoreReports(padKey, std::span(states).first(static_cast<std::size_t>(parsed)));
            } else if (padKey != 0) {
                ReleasePadBehindAdaptor(padKey);
                padKey = 0;
            }
            // One batch is enough: a pad that was attached has been looked at by now, so the
            // connection thread may go on to the cable paths.
            RemovePendingAdaptor(key);
        }
        if (!failed) plat::os::SleepMs(kPadReaderSleepMs);
    }
    // The adaptor has gone while the driver runs, so the pad may move to a spare path. When the
    // driver is stopping, the slot and record are simply closed and no new reader is started.
    if (padKey != 0 && running_) {
        ReleasePadBehindAdaptor(padKey);
    } else if (padKey != 0) {
        ClosePadSlot(padKey);
        FreeRecord(padKey);
    }
    FreeRecord(key);
}

}  // namespace

int32_t PadDriverInit() { return PadDriverInstance().Init(); }
int32_t PadDriverOpen(int32_t user, int32_t type, int32_t index) { return PadDriverInstance().Open(user, type, index); }
int32_t PadDriverReadState(int32_t handle, PadState* state) { return PadDriverInstance().ReadState(handle, state); }
int32_t PadDriverGetInfo(int32_t handle, PadControllerInfo* info) { return PadDriverInstance().GetInfo(handle, info); }
int32_t PadDriverClose(int32_t handle) { return PadDriverInstance().Close(handle); }
void SetPadDriverOptions(const PadDriverOptions& options) { PadDriverInstance().SetOptions(options); }
void ResetPadDriver() { PadDriverInstance().Reset(); }
