/*
 * Translates between raw PS4 pad reports and the driver's own values, without doing any device I/O
 * or keeping any state between calls. A release number becomes a decimal version, which feeds both
 * device identification and the button decoding. Incoming data passes a checksum test and a
 * parser, which are separate calls, so the parser itself never checks the CRC. Outgoing commands
 * are built as a wired-style payload first and then framed for USB or Bluetooth.
 */
#include "app/input/ps4_pad_reports.h"

#include <algorithm>

namespace {

constexpr std::array<uint32_t, 256> BuildCrc32Table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Reflected CRC-32: bits leave at the low end, so the polynomial is in its bit-reversed
        // form and the shift goes right.
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrc32Table = BuildCrc32Table();

// D-pad value 0 (up) to 7 (up-left), clockwise.
constexpr std::array<uint32_t, 8> kDpadButtons = {
    kPadButtonUp,   kPadButtonUp | kPadButtonRight,  kPadButtonRight, kPadButtonDown | kPadButtonRight,
    kPadButtonDown, kPadButtonDown | kPadButtonLeft, kPadButtonLeft,  kPadButtonUp | kPadButtonLeft,
};

uint32_t Crc32Update(uint32_t crc, uint8_t byte) { return kCrc32Table[(crc ^ byte) & 0xFF] ^ (crc >> 8); }

}  // namespace

// Reads each hex digit as a decimal one, so 0x0100 gives 100. Digits above 9 count as 9, which
// caps the result at 9999.
uint16_t DecimalVersionNumber(uint16_t releaseNumber) {
    uint16_t value = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const uint16_t digit = std::min<uint16_t>((releaseNumber >> shift) & 0xF, 9);
        value = static_cast<uint16_t>(value * 10 + digit);
    }
    return value;
}

Ps4DeviceKind IdentifyPs4Device(uint16_t vendorId, uint16_t productId, uint16_t decimalVersion) {
    if (vendorId != kPs4VendorId) return Ps4DeviceKind::Other;
    if ((productId == 0x05C4 || productId == 0x09CC) && decimalVersion > 22) return Ps4DeviceKind::Pad;
    if (productId == 0x0BA0) return Ps4DeviceKind::Adaptor;
    return Ps4DeviceKind::Other;
}

// The prefix is hashed ahead of the bytes although it is not part of them; both directions must
// use the prefix that belongs to them or the sums differ.
uint32_t Ps4ReportCrc32(uint8_t prefix, std::span<const uint8_t> bytes) {
    uint32_t crc = Crc32Update(0xFFFFFFFFu, prefix);
    for (uint8_t b : bytes) crc = Crc32Update(crc, b);
    return ~crc;
}

bool CheckPs4ReportCrc(uint8_t prefix, std::span<const uint8_t> report) {
    if (report.size() < 4) return false;
    const std::size_t body = report.size() - 4;
    uint32_t stored = 0;
    // The checksum sits in the last four bytes, lowest byte first.
    for (std::size_t i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(report[body + i]) << (8 * i);
    return stored == Ps4ReportCrc32(prefix, report.first(body));
}

// `data` must start at the left stick's X byte, with any report header already removed. On false,
// `state` is untouched.
bool ParsePs4InputData(std::span<const uint8_t> data, uint16_t decimalVersion, PadState& state) {
    if (data.size() < 9) return false;
    uint32_t buttons = 0;
    const uint8_t dpad = data[4] & 0x0F;
    // Values 8 to 15 mean no direction: 0x28 in this byte gives Cross alone.
    if (dpad < kDpadButtons.size()) buttons |= kDpadButtons[dpad];
    if ((data[4] & 0x10) != 0) buttons |= kPadButtonSquare;
    if ((data[4] & 0x20) != 0) buttons |= kPadButtonCross;
    if ((data[4] & 0x40) != 0) buttons |= kPadButtonCircle;
    if ((data[4] & 0x80) != 0) buttons |= kPadButtonTriangle;
    constexpr std::array<uint32_t, 8> kByte5 = {kPadButtonL1,    kPadButtonR1,      kPadButtonL2, kPadButtonR2,
                                                kPadButtonShare, kPadButtonOptions, kPadButtonL3, kPadButtonR3};
    // Bit n selects entry n, so 0x21 gives L1 and Options.
    for (int bit = 0; bit < 8; ++bit) {
        if ((data[5] & (1u << bit)) != 0) buttons |= kByte5[static_cast<std::size_t>(bit)];
    }
    // Early firmware swapped the touch-pad and PS bits.
    const bool early = decimalVersion < 18;
    if ((data[6] & 0x01) != 0) buttons |= early ? kPadButtonTouchPad : kPadButtonPs;
    if ((data[6] & 0x02) != 0) buttons |= early ? kPadButtonPs : kPadButtonTouchPad;
    state.buttons = buttons;
    state.leftX = data[0];
    state.leftY = data[1];
    state.rightX = data[2];
    state.rightY = data[3];
    state.analogL2 = data[7];
    state.analogR2 = data[8];
    return true;
}

Ps4OutputPayload Ps4LightBarPayload(uint8_t red, uint8_t green, uint8_t blue) {
    Ps4OutputPayload p{};
    p[0] = 0x05;
    p[1] = 0x02;
    p[6] = red;
    p[7] = green;
    p[8] = blue;
    return p;
}

Ps4OutputPayload Ps4RumbleOffPayload() {
    Ps4OutputPayload p{};
    p[0] = 0x05;
    p[1] = 0x01;
    return p;
}

Ps4OutputPayload Ps4ClosePayload() {
    Ps4OutputPayload p{};
    p[0] = 0x05;
    p[2] = 0x03;
    return p;
}

// Clears the whole buffer first, then returns the number of bytes to send, or 0 if the buffer is
// too small.
std::size_t FramePs4OutputReport(const Ps4OutputPayload& payload, bool bluetooth, std::span<uint8_t> report) {
    std::fill(report.begin(), report.end(), uint8_t{0});
    if (!bluetooth) {
        if (report.empty()) return 0;
        const std::size_t n = std::min(report.size(), payload.size());
        std::copy_n(payload.begin(), n, report.begin());
        return report.size();
    }
    if (report.size() < kPs4BluetoothReportSize) return 0;
    report[0] = 0x11;
    report[1] = 0xC0;
    report[2] = 0x00;
    // Payload byte 0 is the wired report ID, which 0x11 replaces here. The rest moves up two
    // places: red goes from payload byte 6 to report byte 8.
    std::copy(payload.begin() + 1, payload.end(), report.begin() + 3);
    constexpr std::size_t body = kPs4BluetoothReportSize - 4;
    // Must come after every other write, since it covers the first 74 bytes, zero padding
    // included.
    const uint32_t crc = Ps4ReportCrc32(kPs4CrcOutputPrefix, report.first(body));
    for (std::size_t i = 0; i < 4; ++i) report[body + i] = static_cast<uint8_t>(crc >> (8 * i));
    // The report is 78 bytes; a longer buffer (the longest output report of the device) is not sent whole.
    return kPs4BluetoothReportSize;
}
