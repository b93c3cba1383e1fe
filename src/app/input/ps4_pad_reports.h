// PS4 pad reports: device identification, input-report parsing, the report checksum and the framing of output
// reports for USB and Bluetooth. Reports come from the device and are checked against their length before use.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The pad's state as the driver hands it out. The motion and touch data of the reports is not kept: nothing reads it.
struct PadState {
    uint32_t buttons = 0;
    uint8_t leftX = 128;  // sticks: 128 at rest, small values left and up
    uint8_t leftY = 128;
    uint8_t rightX = 128;
    uint8_t rightY = 128;
    uint8_t analogL2 = 0;
    uint8_t analogR2 = 0;
    uint8_t connected = 0;
    uint64_t timestamp = 0;  // microseconds
    uint8_t connectedCount = 0;
};

// Bits of the button word.
inline constexpr uint32_t kPadButtonShare = 0x1;
inline constexpr uint32_t kPadButtonL3 = 0x2;
inline constexpr uint32_t kPadButtonR3 = 0x4;
inline constexpr uint32_t kPadButtonOptions = 0x8;
inline constexpr uint32_t kPadButtonUp = 0x10;
inline constexpr uint32_t kPadButtonRight = 0x20;
inline constexpr uint32_t kPadButtonDown = 0x40;
inline constexpr uint32_t kPadButtonLeft = 0x80;
inline constexpr uint32_t kPadButtonL2 = 0x100;
inline constexpr uint32_t kPadButtonR2 = 0x200;
inline constexpr uint32_t kPadButtonL1 = 0x400;
inline constexpr uint32_t kPadButtonR1 = 0x800;
inline constexpr uint32_t kPadButtonTriangle = 0x1000;
inline constexpr uint32_t kPadButtonCircle = 0x2000;
inline constexpr uint32_t kPadButtonCross = 0x4000;
inline constexpr uint32_t kPadButtonSquare = 0x8000;
inline constexpr uint32_t kPadButtonPs = 0x10000;
inline constexpr uint32_t kPadButtonTouchPad = 0x100000;

inline constexpr uint16_t kPs4VendorId = 0x054C;
inline constexpr std::size_t kPs4UsbReportSize = 64;
inline constexpr std::size_t kPs4BluetoothReportSize = 78;
inline constexpr std::size_t kPs4UsbDataOffset = 1;
inline constexpr std::size_t kPs4BluetoothDataOffset = 3;

// Checksum prefixes.
inline constexpr uint8_t kPs4CrcInputPrefix = 0xA1;
inline constexpr uint8_t kPs4CrcOutputPrefix = 0xA2;
inline constexpr uint8_t kPs4CrcFeaturePrefix = 0xA3;

enum class Ps4DeviceKind { Other, Pad, Adaptor };

// A HID release number read as decimal digits, each hexadecimal digit above 9 counting as 9 (0x0100 gives 100).
uint16_t DecimalVersionNumber(uint16_t releaseNumber);

// What a HID device is, from its vendor, product and decimal version number.
Ps4DeviceKind IdentifyPs4Device(uint16_t vendorId, uint16_t productId, uint16_t decimalVersion);

// CRC-32 (reflected, polynomial 0xEDB88320, initial value and final complement all ones) of the prefix byte
// followed by `bytes`.
uint32_t Ps4ReportCrc32(uint8_t prefix, std::span<const uint8_t> bytes);

// Whether the last four bytes of `report` hold, little-endian, the checksum of the prefix and the bytes before them.
bool CheckPs4ReportCrc(uint8_t prefix, std::span<const uint8_t> report);

// Parses the data of one input report (data byte 0 is the left stick's X) into the button word, sticks and
// analog triggers of `state`. False, state untouched, when the data is shorter than 9 bytes.
bool ParsePs4InputData(std::span<const uint8_t> data, uint16_t decimalVersion, PadState& state);

// Output payloads of 32 bytes.
using Ps4OutputPayload = std::array<uint8_t, 32>;
Ps4OutputPayload Ps4LightBarPayload(uint8_t red, uint8_t green, uint8_t blue);
Ps4OutputPayload Ps4RumbleOffPayload();
Ps4OutputPayload Ps4ClosePayload();

// Frames a payload as the output report of a device whose output reports are `report.size()` bytes long (the
// buffer is zeroed first). USB: the payload as it is. Bluetooth: report 0x11 with the payload's bytes 1 to 31 from
// byte 3 and the checksum in bytes 74 to 77. Returns the number of bytes to write, 0 when the report is too short
// for the connection.
std::size_t FramePs4OutputReport(const Ps4OutputPayload& payload, bool bluetooth, std::span<uint8_t> report);
