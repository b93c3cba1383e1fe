// Fake HID devices for the PS4 pad driver's tests: a backend whose device list the test changes, and devices that
// answer feature reports from a table, hand out queued input reports and record what is written to them. Safe to
// use from the driver's threads and the test's thread at once.
#pragma once
#include "platform/input/hid_access.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// Waits until `condition` holds (true) or timeoutMs pass (false). The condition is checked again each time the
// driver touches a fake device or the fake backend (a read begun or answered, a write, a feature report, a listing,
// an open), not on a clock: the bound only ends a wait that would otherwise never end.
bool WaitForHidActivity(const std::function<bool()>& condition, int timeoutMs);

class FakeHidDevice : public plat::input::HidDevice {
public:
    FakeHidDevice(plat::input::HidAttributes attributes, plat::input::HidCaps caps);

    // Test side.
    void SetFeatureReport(std::vector<uint8_t> report);  // answered when report[0] is asked for
    void QueueInput(std::vector<uint8_t> report);
    void Unplug();  // reads fail from now on
    std::vector<std::vector<uint8_t>> OutputReports() const;
    std::vector<std::vector<uint8_t>> FeatureReportsSent() const;
    // Waits until the queued input has been read (true) or timeoutMs passed.
    bool WaitInputDrained(int timeoutMs) const;
    // Waits until the queued input has been read and the reader has come back for more, so the last report has
    // been handled (true), or timeoutMs passed.
    bool WaitInputHandled(int timeoutMs) const;

    // HidDevice
    plat::input::HidAttributes Attributes() const override { return attributes_; }
    bool Caps(plat::input::HidCaps& out) const override;
    plat::input::HidStrings Strings() const override { return {"Maker", "Pad", "0001"}; }
    int Read(std::span<uint8_t> out, int timeoutMs) override;
    bool GetFeature(std::span<uint8_t> report) override;
    bool SetFeature(std::span<const uint8_t> report) override;
    bool Write(std::span<const uint8_t> report) override;

private:
    plat::input::HidAttributes attributes_;
    plat::input::HidCaps caps_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<uint8_t, std::vector<uint8_t>> features_;
    std::deque<std::vector<uint8_t>> input_;
    std::vector<std::vector<uint8_t>> outputs_;
    std::vector<std::vector<uint8_t>> featuresSent_;
    bool unplugged_ = false;
    uint64_t reads_ = 0;         // Read calls begun
    uint64_t drainedAtRead_ = 0;  // the call that took the last queued report
};

class FakeHidBackend : public plat::input::HidBackend {
public:
    void Plug(const std::string& path, std::shared_ptr<FakeHidDevice> device);
    void Unplug(const std::string& path);  // gone from the list; its reads fail
    // How often the driver opened `path`.
    int OpenCount(const std::string& path) const;
    // Waits until the driver has listed the devices `passes` more times (true) or timeoutMs passed: a connection
    // pass that lists them after the call has seen everything the test did before it.
    bool WaitConnectionPasses(int passes, int timeoutMs) const;

    void Enumerate(std::vector<std::string>& paths) override;
    std::shared_ptr<plat::input::HidDevice> Open(const std::string& path) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<FakeHidDevice>> devices_;
    std::map<std::string, int> opens_;
    mutable std::condition_variable listed_;
    uint64_t enumerations_ = 0;
};

}  // namespace testsupport
