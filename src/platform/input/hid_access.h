// Access to HID devices for the PS4 pad driver: enumeration by path, attributes, report sizes and the vendor value
// capabilities of feature reports, and input, feature and output reports.
//
// The driver uses the interface only, so tests hand it fake devices. The SDL implementation reads and writes
// through SDL's HID access (hidraw on Linux) and takes report sizes and capabilities from the device's report
// descriptor. Reports start with their report id, as on the wire.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat::input {

struct HidAttributes {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;  // the device's release number, binary-coded decimal (0x0100 is "1.00")
};

// One value field of a report as the descriptor declares it.
struct HidValueCap {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint8_t reportId = 0;
    uint16_t reportCount = 0;
};

inline constexpr int kMaxHidValueCaps = 64;

// Report sizes in bytes, report id included (0 when the device has no report of the kind), and the value fields
// of its feature reports.
struct HidCaps {
    uint16_t inputReportLength = 0;
    uint16_t outputReportLength = 0;
    uint16_t featureReportLength = 0;
    std::array<HidValueCap, kMaxHidValueCaps> featureValueCaps{};
    int featureValueCapCount = 0;
};

// The device's strings, UTF-8, empty when it has none.
struct HidStrings {
    std::string manufacturer;
    std::string product;
    std::string serial;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;
    virtual HidAttributes Attributes() const = 0;
    virtual bool Caps(HidCaps& out) const = 0;
    virtual HidStrings Strings() const = 0;
    // Reads input reports into `out`: the number of bytes read, 0 when nothing arrived within timeoutMs, -1 when
    // the device failed (unplugged). Safe to call beside Write from another thread.
    virtual int Read(std::span<uint8_t> out, int timeoutMs) = 0;
    // Reads the feature report whose id is report[0] into `report`. True when the device answered.
    virtual bool GetFeature(std::span<uint8_t> report) = 0;
    virtual bool SetFeature(std::span<const uint8_t> report) = 0;
    virtual bool Write(std::span<const uint8_t> report) = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Replaces `paths` with the paths of the HID devices present now.
    virtual void Enumerate(std::vector<std::string>& paths) = 0;
    // Opens a device for reading and writing; null when it cannot be opened.
    virtual std::shared_ptr<HidDevice> Open(const std::string& path) = 0;
};

// The backend over SDL's HID access.
HidBackend& SdlHidBackend();

}  // namespace plat::input
