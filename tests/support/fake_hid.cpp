/*
 * Simulates HID devices used by a reading thread and a test thread together. Each device guards
 * its queue and records with its own mutex and signals `changed_`, while the backend does the same
 * for its device list with `listed_`. Both also bump one global activity counter, which lets
 * WaitForHidActivity watch several devices at once. A report goes from QueueInput through Read to
 * the caller, and two read counters separate a report that was taken from one that was dealt with.
 */
#include "support/fake_hid.h"

#include <algorithm>
#include <chrono>

namespace testsupport {

namespace {

std::mutex g_activityMutex;
std::condition_variable g_activity;
// A count instead of a flag, so several waiters can each compare it with their own snapshot and
// none consumes another's signal.
uint64_t g_activityCount = 0;

void NoteActivity() {
    {
        std::lock_guard lock(g_activityMutex);
        ++g_activityCount;
    }
    g_activity.notify_all();
}

}  // namespace

bool WaitForHidActivity(const std::function<bool()>& condition, int timeoutMs) {
    // Fixed once, so repeated wake-ups do not lengthen the total wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        uint64_t seen = 0;
        {
            std::lock_guard lock(g_activityMutex);
            // The snapshot is taken before the condition is tested. If it reads 5 and activity
            // makes it 6 during the test, the wait below ends at once instead of missing that
            // signal.
            seen = g_activityCount;
        }
        if (condition()) return true;
        std::unique_lock lock(g_activityMutex);
        if (!g_activity.wait_until(lock, deadline, [&] { return g_activityCount != seen; })) return condition();
    }
}

FakeHidDevice::FakeHidDevice(plat::input::HidAttributes attributes, plat::input::HidCaps caps)
    : attributes_(attributes), caps_(caps) {}

void FakeHidDevice::SetFeatureReport(std::vector<uint8_t> report) {
    std::lock_guard lock(mutex_);
    // The first byte is the report's id and its key, so a later report with the same id replaces
    // the earlier one. An empty report has no id and is ignored.
    if (!report.empty()) features_[report[0]] = std::move(report);
}

void FakeHidDevice::QueueInput(std::vector<uint8_t> report) {
    std::lock_guard lock(mutex_);
    input_.push_back(std::move(report));
    changed_.notify_all();
}

void FakeHidDevice::Unplug() {
    std::lock_guard lock(mutex_);
    unplugged_ = true;
    changed_.notify_all();
}

std::vector<std::vector<uint8_t>> FakeHidDevice::OutputReports() const {
    std::lock_guard lock(mutex_);
    return outputs_;
}

std::vector<std::vector<uint8_t>> FakeHidDevice::FeatureReportsSent() const {
    std::lock_guard lock(mutex_);
    return featuresSent_;
}

bool FakeHidDevice::WaitInputDrained(int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return input_.empty(); });
}

bool FakeHidDevice::Caps(plat::input::HidCaps& out) const {
    out = caps_;
    return true;
}

bool FakeHidDevice::WaitInputHandled(int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return input_.empty() && reads_ > drainedAtRead_; });
}

int FakeHidDevice::Read(std::span<uint8_t> out, int timeoutMs) {
    NoteActivity();
    std::unique_lock lock(mutex_);
    ++reads_;
    // Wakes WaitInputHandled, which waits for `reads_` to grow.
    changed_.notify_all();
    // A negative timeout counts as zero: the call returns at once with whatever is queued.
    changed_.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                      [this] { return unplugged_ || !input_.empty(); });
    // Tested before the queue, so reports still queued at unplugging are not delivered.
    if (unplugged_) return -1;
    if (input_.empty()) return 0;
    const std::vector<uint8_t> report = std::move(input_.front());
    input_.pop_front();
    if (input_.empty()) drainedAtRead_ = reads_;
    changed_.notify_all();
    NoteActivity();
    // A report longer than `out` is cut and its tail lost; with a shorter one, the bytes of `out`
    // past n are left as they were.
    const std::size_t n = std::min(report.size(), out.size());
    std::copy_n(report.begin(), n, out.begin());
    return static_cast<int>(n);
}

bool FakeHidDevice::GetFeature(std::span<uint8_t> report) {
    NoteActivity();
    std::lock_guard lock(mutex_);
    if (unplugged_ || report.empty()) return false;
    const auto it = features_.find(report[0]);
    if (it == features_.end()) return false;
    // The caller passes the id in report[0], already used for the lookup. Clearing first zeroes
    // the tail: a stored report of 5 bytes in a buffer of 8 leaves the last 3 at zero.
    std::fill(report.begin(), report.end(), uint8_t{0});
    std::copy_n(it->second.begin(), std::min(it->second.size(), report.size()), report.begin());
    return true;
}

bool FakeHidDevice::SetFeature(std::span<const uint8_t> report) {
    {
        std::lock_guard lock(mutex_);
        if (unplugged_) return false;
        featuresSent_.emplace_back(report.begin(), report.end());
    }
    NoteActivity();
    return true;
}

bool FakeHidDevice::Write(std::span<const uint8_t> report) {
    {
        std::lock_guard lock(mutex_);
        if (unplugged_) return false;
        outputs_.emplace_back(report.begin(), report.end());
    }
    // Signalled after the record is stored, so a condition that reads OutputReports finds it.
    NoteActivity();
    return true;
}

void FakeHidBackend::Plug(const std::string& path, std::shared_ptr<FakeHidDevice> device) {
    std::lock_guard lock(mutex_);
    devices_[path] = std::move(device);
}

void FakeHidBackend::Unplug(const std::string& path) {
    std::shared_ptr<FakeHidDevice> device;
    {
        std::lock_guard lock(mutex_);
        const auto it = devices_.find(path);
        if (it == devices_.end()) return;
        device = it->second;
        devices_.erase(it);
    }
    // The local shared pointer keeps the device alive after the erase, and the backend lock is
    // already released when the device's own lock is taken.
    device->Unplug();
}

int FakeHidBackend::OpenCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = opens_.find(path);
    return it == opens_.end() ? 0 : it->second;
}

bool FakeHidBackend::WaitConnectionPasses(int passes, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    // Counted from the moment of the call: with 7 listings done and `passes` 2, the wait ends at
    // 9.
    const uint64_t until = enumerations_ + static_cast<uint64_t>(passes);
    return listed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return enumerations_ >= until; });
}

void FakeHidBackend::Enumerate(std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    paths.clear();
    for (const auto& [path, device] : devices_) paths.push_back(path);
    ++enumerations_;
    listed_.notify_all();
    NoteActivity();
}

std::shared_ptr<plat::input::HidDevice> FakeHidBackend::Open(const std::string& path) {
    NoteActivity();
    std::lock_guard lock(mutex_);
    const auto it = devices_.find(path);
    if (it == devices_.end()) return nullptr;
    // Only successful opens count, and the count outlives an Unplug of the path.
    ++opens_[path];
    return it->second;
}

}  // namespace testsupport
