/*
 * Builds PS4 pad HID reports byte by byte and uses them to test two layers: the pure functions
 * that check, parse and frame reports, and the pad driver running against a fake HID backend. The
 * report helpers feed both layers, so the parser tests and the driver tests agree on one byte
 * layout. A driver test plugs fake devices, starts the driver, opens a user, queues input and then
 * waits for the driver to act before it checks the pad state and what was written to the device.
 * Driver state is global, so the fixture resets it around each test.
 */
#include "app/input/ps4_pad_driver.h"
#include "app/input/ps4_pad_reports.h"
#include "support/fake_hid.h"

#include "platform/os/clock.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::FakeHidBackend;
using testsupport::FakeHidDevice;

using Address = std::array<uint8_t, 6>;

// The nine data bytes of an input report: sticks, buttons, analog triggers.
struct ReportData {
    // The defaults describe an untouched pad. buttons4 cannot default to 0, because a low nibble
    // of 0 means d-pad up.
    uint8_t lx = 128, ly = 128, rx = 128, ry = 128;
    uint8_t buttons4 = 0x08;  // d-pad released
    uint8_t buttons5 = 0;
    uint8_t buttons6 = 0;
    uint8_t l2 = 0, r2 = 0;
};

// Writes the nine bytes in wire order from `offset`, which is 1 for USB and 3 for Bluetooth. The
// report must already hold at least offset + 9 bytes, since nothing is resized here.
void PutData(std::vector<uint8_t>& report, std::size_t offset, const ReportData& d) {
    const uint8_t bytes[9] = {d.lx, d.ly, d.rx, d.ry, d.buttons4, d.buttons5, d.buttons6, d.l2, d.r2};
    std::copy(std::begin(bytes), std::end(bytes), report.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Fills the last four bytes with the CRC, low byte first, so 0xCBF43926 would be stored as 26 39
// F4 CB. The prefix is hashed ahead of the body but not stored in the report. Call it after the
// other bytes are final; the report needs at least four bytes.
void StoreCrc(uint8_t prefix, std::vector<uint8_t>& report) {
    const std::size_t body = report.size() - 4;
    const uint32_t crc = Ps4ReportCrc32(prefix, std::span(report).first(body));
    for (std::size_t i = 0; i < 4; ++i) report[body + i] = static_cast<uint8_t>(crc >> (8 * i));
}

// USB input reports carry no checksum. Bytes past the data stay zero, including byte 31, whose bit
// 2 the adaptor test sets to say that no pad is attached.
std::vector<uint8_t> UsbReport(const ReportData& d) {
    std::vector<uint8_t> r(64, 0);
    r[0] = 0x01;
    PutData(r, 1, d);
    return r;
}

// Data sits in bytes 3 to 11 and the CRC in bytes 74 to 77. The CRC has to be stored last because
// it covers the header and the data.
std::vector<uint8_t> BluetoothReport(const ReportData& d) {
    std::vector<uint8_t> r(78, 0);
    r[0] = 0x11;
    r[1] = 0xC0;
    PutData(r, 3, d);
    StoreCrc(kPs4CrcInputPrefix, r);
    return r;
}

// `size` counts the id byte, so it is one more than the length listed in a device's value caps:
// report 0xA3 has 48 there and is built with 49.
std::vector<uint8_t> Feature(uint8_t id, std::size_t size) {
    std::vector<uint8_t> r(size, 0);
    r[0] = id;
    return r;
}

// Firmware information with version 0x3100 at byte 35.
std::vector<uint8_t> FirmwareReport(uint8_t id, std::size_t size) {
    std::vector<uint8_t> r = Feature(id, size);
    // The version is stored low byte first. `size` must be at least 37 for these two writes.
    r[35] = 0x00;
    r[36] = 0x31;
    return r;
}

// Feature report 0x12: an address stored in reverse from byte 1.
std::vector<uint8_t> AddressReport(const Address& address) {
    std::vector<uint8_t> r = Feature(0x12, 16);
    // Address {1, 2, 3, 4, 5, 6} ends up as 6, 5, 4, 3, 2, 1 in bytes 1 to 6.
    for (std::size_t i = 0; i < 6; ++i) r[1 + i] = address[5 - i];
    return r;
}

// Appends the caps in the order given, raising the count with each one. The list must fit the
// fixed featureValueCaps storage, as no bound is checked.
plat::input::HidCaps CapsWith(uint16_t input, uint16_t output, uint16_t feature,
                              std::initializer_list<plat::input::HidValueCap> caps) {
    plat::input::HidCaps c;
    c.inputReportLength = input;
    c.outputReportLength = output;
    c.featureReportLength = feature;
    for (const plat::input::HidValueCap& cap : caps) {
        c.featureValueCaps[static_cast<std::size_t>(c.featureValueCapCount++)] = cap;
    }
    return c;
}

// The driver tells pads apart by address, so tests that want two separate pads must pass different
// ones, and passing the same one twice makes two paths to one pad.
std::shared_ptr<FakeHidDevice> UsbPad(const Address& address) {
    auto pad = std::make_shared<FakeHidDevice>(plat::input::HidAttributes{0x054C, 0x09CC, 0x0100},
                                               CapsWith(64, 32, 64, {{0xFF80, 0x43, 0xA3, 48}}));
    pad->SetFeatureReport(AddressReport(address));
    pad->SetFeatureReport(FirmwareReport(0xA3, 49));
    pad->SetFeatureReport(Feature(0x02, 37));
    return pad;
}

// Unlike the USB pad, this one offers no address report, so any two of these look like the same
// pad to the driver. Its feature reports end in a CRC made with the feature prefix; in the 53-byte
// firmware report that takes bytes 49 to 52, clear of the version at 35 and 36.
std::shared_ptr<FakeHidDevice> BluetoothPad() {
    auto pad = std::make_shared<FakeHidDevice>(plat::input::HidAttributes{0x054C, 0x05C4, 0x0100},
                                               CapsWith(547, 547, 547, {{0xFF04, 0x27, 0x06, 52}}));
    std::vector<uint8_t> firmware = FirmwareReport(0x06, 53);
    StoreCrc(kPs4CrcFeaturePrefix, firmware);
    pad->SetFeatureReport(firmware);
    std::vector<uint8_t> calibration = Feature(0x05, 41);
    StoreCrc(kPs4CrcFeaturePrefix, calibration);
    pad->SetFeatureReport(calibration);
    return pad;
}

// How long a wait for the driver may take before the test fails: waits end on the driver's own steps, so this
// bound is reached only when the driver is stuck.
constexpr int kDriverStepTimeoutMs = 60'000;

// Waits for `condition`, checked again on each step of the driver against the fake devices.
bool WaitFor(const std::function<bool()>& condition) {
    return testsupport::WaitForHidActivity(condition, kDriverStepTimeoutMs);
}

// Presets the buttons to a junk value so that a read which succeeds without filling them shows up
// in the caller's checks. It expects success, so use it only with an open handle; error codes are
// tested by calling the driver directly.
PadState Read(int32_t handle) {
    PadState s;
    s.buttons = 0xDEAD;
    EXPECT_EQ(PadDriverReadState(handle, &s), 0);
    return s;
}

// ---------------------------------------------------------------------------------------------------------------
// Report format

TEST(Ps4PadReports, Crc32IsTheStandardOneOverPrefixAndBody) {
    const std::string check = "23456789";  // with prefix '1': the standard check string "123456789"
    EXPECT_EQ(Ps4ReportCrc32('1', std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())),
              0xCBF43926u);

    std::vector<uint8_t> report = BluetoothReport({});
    EXPECT_TRUE(CheckPs4ReportCrc(kPs4CrcInputPrefix, report));
    // The same bytes fail under another prefix, so a report made for one direction is not accepted
    // for the other.
    EXPECT_FALSE(CheckPs4ReportCrc(kPs4CrcOutputPrefix, report));
    // Byte 10 is the L2 value (3 + 7), so this flips one data bit and leaves the stored CRC as it
    // was.
    report[10] ^= 0x01;
    EXPECT_FALSE(CheckPs4ReportCrc(kPs4CrcInputPrefix, report));
    // Three bytes cannot even hold the CRC, so the check must refuse them before working out a
    // body length.
    EXPECT_FALSE(CheckPs4ReportCrc(kPs4CrcInputPrefix, std::span(report).first(3)));
}

TEST(Ps4PadReports, ParsesUsbAndBluetoothReportsAlike) {
    ReportData d;
    d.lx = 10;
    d.ly = 20;
    d.rx = 200;
    d.ry = 250;
    // The low nibble is a d-pad direction number, not a set of flags, while the high nibble holds
    // one bit per button; together they give 0x93.
    d.buttons4 = 0x03 | 0x10 | 0x80;  // d-pad down-right, square, triangle
    d.buttons5 = 0xFF;                // L1 R1 L2 R2 SHARE OPTIONS L3 R3
    d.buttons6 = 0x03;                // PS and touch pad
    d.l2 = 77;
    d.r2 = 99;
    const uint32_t expected = kPadButtonDown | kPadButtonRight | kPadButtonSquare | kPadButtonTriangle |
                              kPadButtonL1 | kPadButtonR1 | kPadButtonL2 | kPadButtonR2 | kPadButtonShare |
                              kPadButtonOptions | kPadButtonL3 | kPadButtonR3 | kPadButtonPs | kPadButtonTouchPad;
    const std::vector<uint8_t> usb = UsbReport(d);
    const std::vector<uint8_t> bt = BluetoothReport(d);
    // Past their headers both reports have the same layout, so one parser serves both. Using the
    // constants here also checks them against the offsets the helpers write to.
    const std::span<const uint8_t> usbData = std::span<const uint8_t>(usb).subspan(kPs4UsbDataOffset);
    const std::span<const uint8_t> btData = std::span<const uint8_t>(bt).subspan(kPs4BluetoothDataOffset);
    for (const std::span<const uint8_t> data : {usbData, btData}) {
        PadState s;
        ASSERT_TRUE(ParsePs4InputData(data, 100, s));
        EXPECT_EQ(s.buttons, expected);
        EXPECT_EQ(s.leftX, 10);
        EXPECT_EQ(s.leftY, 20);
        EXPECT_EQ(s.rightX, 200);
        EXPECT_EQ(s.rightY, 250);
        EXPECT_EQ(s.analogL2, 77);
        EXPECT_EQ(s.analogR2, 99);
    }
    // Eight bytes are one short of the nine needed. The stick must keep its default of 128; a
    // parser that wrote before checking the length would leave 10 there.
    PadState untouched;
    EXPECT_FALSE(ParsePs4InputData(std::span(usb).subspan(1, 8), 100, untouched));
    EXPECT_EQ(untouched.leftX, 128);
}

TEST(Ps4PadReports, DpadDirectionsAndEarlyFirmwareBits) {
    // Indexed by d-pad value, clockwise from up. The last two entries are both released: value 8,
    // and 0x0F, which the loop uses in place of 9.
    const uint32_t kDirections[] = {kPadButtonUp,
                                    kPadButtonUp | kPadButtonRight,
                                    kPadButtonRight,
                                    kPadButtonDown | kPadButtonRight,
                                    kPadButtonDown,
                                    kPadButtonDown | kPadButtonLeft,
                                    kPadButtonLeft,
                                    kPadButtonUp | kPadButtonLeft,
                                    0,
                                    0};
    for (uint8_t v = 0; v < 10; ++v) {
        ReportData d;
        d.buttons4 = v == 9 ? 0x0F : v;
        PadState s;
        const std::vector<uint8_t> r = UsbReport(d);
        ASSERT_TRUE(ParsePs4InputData(std::span(r).subspan(1), 100, s));
        EXPECT_EQ(s.buttons, kDirections[v]) << "d-pad value " << int(d.buttons4);
    }
    // Below version 18 bit 0 of byte 6 is the touch pad and bit 1 the PS button.
    ReportData d;
    d.buttons6 = 0x01;
    const std::vector<uint8_t> r = UsbReport(d);
    PadState early;
    PadState late;
    // The same bytes are parsed on each side of the version limit, so only the version can explain
    // the different buttons.
    ParsePs4InputData(std::span(r).subspan(1), 17, early);
    ParsePs4InputData(std::span(r).subspan(1), 18, late);
    EXPECT_EQ(early.buttons, kPadButtonTouchPad);
    EXPECT_EQ(late.buttons, kPadButtonPs);
}

TEST(Ps4PadReports, OutputFramingForUsbAndBluetooth) {
    const Ps4OutputPayload light = Ps4LightBarPayload(32, 0, 32);
    std::array<uint8_t, 32> usb{};
    ASSERT_EQ(FramePs4OutputReport(light, false, usb), 32u);
    EXPECT_EQ(usb[0], 0x05);
    EXPECT_EQ(usb[1], 0x02);
    EXPECT_EQ(usb[6], 32);
    EXPECT_EQ(usb[7], 0);
    EXPECT_EQ(usb[8], 32);

    // The non-zero fill makes untouched bytes visible, which the check of byte 100 relies on. The
    // return value is the framed length of 78, not the size of the buffer.
    std::vector<uint8_t> bt(547, 0xEE);
    ASSERT_EQ(FramePs4OutputReport(light, true, bt), 78u);
    EXPECT_EQ(bt[0], 0x11);
    EXPECT_EQ(bt[1], 0xC0);
    EXPECT_EQ(bt[2], 0x00);
    // Bluetooth framing puts payload byte n at report byte n + 2, whereas USB keeps the payload
    // index.
    EXPECT_EQ(bt[3], 0x02);  // payload byte 1
    EXPECT_EQ(bt[8], 32);    // payload byte 6
    EXPECT_TRUE(CheckPs4ReportCrc(kPs4CrcOutputPrefix, std::span(bt).first(78)));
    EXPECT_EQ(bt[100], 0);  // the rest of the buffer is zeroed

    // 64 bytes are enough for a USB report but not for the 78 of a Bluetooth one, and 0 reports
    // that nothing was framed.
    std::array<uint8_t, 64> shortBt{};
    EXPECT_EQ(FramePs4OutputReport(light, true, shortBt), 0u);

    const Ps4OutputPayload close = Ps4ClosePayload();
    EXPECT_EQ(close[0], 0x05);
    EXPECT_EQ(close[1], 0x00);
    EXPECT_EQ(close[2], 0x03);
}

TEST(Ps4PadReports, DeviceIdentification) {
    // Each hex digit is read as a decimal one: 0x0100 gives 100, and 0x1A2F gives 1, 9, 2, 9.
    // Version limits are compared with this number, not with the raw value.
    EXPECT_EQ(DecimalVersionNumber(0x0100), 100);
    EXPECT_EQ(DecimalVersionNumber(0x1A2F), 1929);  // digits above 9 count as 9
    struct Case {
        uint16_t vendor, product, version;
        Ps4DeviceKind kind;
    };
    // Versions 23 and 22 mark the two sides of the limit for product 0x09CC, and the adaptor is
    // accepted even at version 0. The last row has the right vendor but a product that is not
    // matched.
    const Case cases[] = {
        {0x054C, 0x05C4, 100, Ps4DeviceKind::Pad},   {0x054C, 0x09CC, 23, Ps4DeviceKind::Pad},
        {0x054C, 0x09CC, 22, Ps4DeviceKind::Other},  {0x054C, 0x0BA0, 0, Ps4DeviceKind::Adaptor},
        {0x054D, 0x05C4, 100, Ps4DeviceKind::Other}, {0x054C, 0x0CE6, 100, Ps4DeviceKind::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdentifyPs4Device(c.vendor, c.product, c.version), c.kind)
            << std::hex << c.vendor << ":" << c.product << " v" << std::dec << c.version;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The driver over fake devices

class Ps4PadDriverTest : public testing::Test {
protected:
    void SetUp() override {
        ResetPadDriver();
        // The backend has to be set before a test calls PadDriverInit, which each test does itself
        // once its devices are ready.
        SetPadDriverOptions({&backend, 5, 5});
    }
    // Runs before the fixture's members are destroyed, so the driver is reset while the backend it
    // points to still exists.
    void TearDown() override { ResetPadDriver(); }

    FakeHidBackend backend;
};

TEST_F(Ps4PadDriverTest, HandlesAndErrorCodes) {
    PadState s;
    // 0x101 is the very handle that the first open for user 1 returns below, so the error comes
    // from the missing init and not from the number.
    EXPECT_EQ(PadDriverReadState(0x101, &s), kPadErrorNotInitialized);
    ASSERT_EQ(PadDriverInit(), 0);
    EXPECT_EQ(PadDriverInit(), 0);

    // Users 1 to 4 are valid and the other two arguments must be 0. These refused calls use up no
    // sequence number, as the first successful open still gets 1.
    EXPECT_EQ(PadDriverOpen(5, 0, 0), kPadErrorInvalidArgument);
    EXPECT_EQ(PadDriverOpen(0, 0, 0), kPadErrorInvalidArgument);
    EXPECT_EQ(PadDriverOpen(1, 1, 0), kPadErrorInvalidArgument);
    EXPECT_EQ(PadDriverOpen(1, 0, 1), kPadErrorInvalidArgument);
    const int32_t first = PadDriverOpen(1, 0, 0);
    // A handle is the sequence number times 256 plus the user, here 257.
    EXPECT_EQ(first, 1 * 256 + 1);
    EXPECT_EQ(PadDriverOpen(1, 0, 0), kPadErrorAlreadyOpened);
    EXPECT_EQ(PadDriverOpen(2, 0, 0), 2 * 256 + 2);

    EXPECT_EQ(PadDriverReadState(first, nullptr), kPadErrorInvalidArgument);
    EXPECT_EQ(PadDriverReadState(0x999, &s), kPadErrorInvalidHandle);
    EXPECT_EQ(PadDriverClose(0x999), kPadErrorInvalidHandle);

    // No pad yet: a valid handle reads as disconnected, sticks at rest.
    s = Read(first);
    EXPECT_EQ(s.connected, 0);
    EXPECT_EQ(s.buttons, 0u);
    EXPECT_EQ(s.leftX, 128);

    EXPECT_EQ(PadDriverClose(first), 0);
    EXPECT_EQ(PadDriverReadState(first, &s), kPadErrorInvalidHandle);
    // Reopening the same user gives 769 instead of 257, so a handle kept from before the close
    // stays invalid.
    EXPECT_EQ(PadDriverOpen(1, 0, 0), 3 * 256 + 1);  // the sequence number goes on
    EXPECT_EQ(PadDriverOpen(3, 0, 0), 4 * 256 + 3);
    EXPECT_EQ(PadDriverOpen(4, 0, 0), 5 * 256 + 4);
}

TEST_F(Ps4PadDriverTest, UsbPadIsTakenFromTheSecondPassLitAndRead) {
    auto pad = UsbPad({1, 2, 3, 4, 5, 6});
    backend.Plug("/dev/hidraw1", pad);
    ASSERT_EQ(PadDriverInit(), 0);
    const int32_t handle = PadDriverOpen(1, 0, 0);

    ReportData d;
    d.buttons4 = 0x00 | 0x20;  // up, cross
    d.buttons5 = 0x10;         // SHARE
    d.buttons6 = 0x03;         // PS, touch pad
    d.lx = 0;
    // Input has to be queued for the wait below to end, because a pad reads as connected only
    // after a valid report has arrived.
    pad->QueueInput(UsbReport(d));
    ASSERT_TRUE(WaitFor([&] { return Read(handle).connected == 1; }));
    const PadState s = Read(handle);
    EXPECT_EQ(s.buttons, kPadButtonUp | kPadButtonCross | kPadButtonTouchPad);  // SHARE and PS never reach the game
    EXPECT_EQ(s.leftX, 0);
    EXPECT_EQ(s.connectedCount, 1);
    EXPECT_EQ(backend.OpenCount("/dev/hidraw1"), 2);  // seen in the first pass, taken in the second

    // Registration: rumble off, then user 1's colour (blue); the USB set-up feature report was sent first.
    const auto outputs = pad->OutputReports();
    ASSERT_EQ(outputs.size(), 2u);
    // Byte 1 says what an output report sets: 0x01 rumble, 0x02 light bar. Bytes 6, 7 and 8 are
    // red, green and blue.
    EXPECT_EQ(outputs[0][1], 0x01);
    EXPECT_EQ(outputs[1][1], 0x02);
    EXPECT_EQ(outputs[1][6], 0);
    EXPECT_EQ(outputs[1][7], 0);
    EXPECT_EQ(outputs[1][8], 64);
    ASSERT_FALSE(pad->FeatureReportsSent().empty());
    EXPECT_EQ(pad->FeatureReportsSent()[0][0], 0x14);
    EXPECT_EQ(pad->FeatureReportsSent()[0][1], 0x02);

    // Closing darkens the pad; a user opened later gets the pad and its colour at once.
    EXPECT_EQ(PadDriverClose(handle), 0);
    // Checked without waiting, so the close report must have been written by the time
    // PadDriverClose returns. 0x03 is byte 2 of Ps4ClosePayload.
    EXPECT_EQ(pad->OutputReports().back()[2], 0x03);
    const int32_t second = PadDriverOpen(2, 0, 0);
    // No new input is queued: the pad stayed registered while no user was open, and its state is
    // readable as soon as the open returns.
    EXPECT_EQ(Read(second).connected, 1);
    EXPECT_EQ(pad->OutputReports().back()[6], 64);  // red
}

TEST_F(Ps4PadDriverTest, UnpluggedPadsReadDisconnectedAndReturnToTheFirstFreeSlot) {
    ASSERT_EQ(PadDriverInit(), 0);
    const int32_t user1 = PadDriverOpen(1, 0, 0);
    const int32_t user2 = PadDriverOpen(2, 0, 0);
    auto padA = UsbPad({0xA, 0, 0, 0, 0, 1});
    backend.Plug("/dev/hidraw1", padA);
    ReportData cross;
    // 0x28 is a released d-pad (0x08) plus cross (0x20); circle is 0x40, giving 0x48 below.
    cross.buttons4 = 0x28;
    padA->QueueInput(UsbReport(cross));
    // B is plugged only once A is connected, which fixes A to user 1 and B to user 2 whatever the
    // order in which paths are scanned.
    ASSERT_TRUE(WaitFor([&] { return Read(user1).connected == 1; }));
    auto padB = UsbPad({0xB, 0, 0, 0, 0, 2});
    backend.Plug("/dev/hidraw2", padB);
    ReportData circle;
    circle.buttons4 = 0x48;
    padB->QueueInput(UsbReport(circle));
    ASSERT_TRUE(WaitFor([&] { return Read(user2).connected == 1; }));
    EXPECT_EQ(Read(user1).buttons, kPadButtonCross);
    EXPECT_EQ(Read(user2).buttons, kPadButtonCircle);

    backend.Unplug("/dev/hidraw1");
    backend.Unplug("/dev/hidraw2");
    // Both slots must be free before B returns, otherwise its landing with user 1 would not show
    // that the first free slot is chosen.
    ASSERT_TRUE(WaitFor([&] { return Read(user1).connected == 0 && Read(user2).connected == 0; }));

    // B comes back first and takes the first slot that is not open, with the user who holds it.
    auto padB2 = UsbPad({0xB, 0, 0, 0, 0, 2});
    backend.Plug("/dev/hidraw4", padB2);
    padB2->QueueInput(UsbReport(circle));
    ASSERT_TRUE(WaitFor([&] { return Read(user1).connected == 1; }));
    EXPECT_EQ(Read(user1).buttons, kPadButtonCircle);
    // User 1 has now seen two registrations, pad A and then pad B.
    EXPECT_EQ(Read(user1).connectedCount, 2);
    EXPECT_EQ(Read(user2).connected, 0);
}

TEST_F(Ps4PadDriverTest, BluetoothPadDropsReportsWithAWrongChecksum) {
    auto pad = BluetoothPad();
    backend.Plug("/dev/hidraw1", pad);
    ASSERT_EQ(PadDriverInit(), 0);
    const int32_t handle = PadDriverOpen(3, 0, 0);
    // Two output reports, rumble off and colour, show that registration is done. The connected
    // flag cannot serve here, as it stays 0 until a valid report comes in.
    ASSERT_TRUE(WaitFor([&] { return pad->OutputReports().size() >= 2; }));

    ReportData cross;
    cross.buttons4 = 0x28;
    std::vector<uint8_t> damaged = BluetoothReport(cross);
    // Only the last CRC byte is changed, so the button data is intact and the checksum is the sole
    // reason to drop the report.
    damaged[77] ^= 0xFF;
    pad->QueueInput(damaged);
    // Without this wait the next check could pass merely because the driver had not yet looked at
    // the damaged report.
    ASSERT_TRUE(pad->WaitInputHandled(kDriverStepTimeoutMs));
    EXPECT_EQ(Read(handle).connected, 0);  // registered, but no valid report yet

    // A different button from the damaged report, so the value read later shows which of the two
    // was used.
    ReportData circle;
    circle.buttons4 = 0x48;
    pad->QueueInput(BluetoothReport(circle));
    ASSERT_TRUE(WaitFor([&] { return Read(handle).connected == 1; }));
    EXPECT_EQ(Read(handle).buttons, kPadButtonCircle);

    // Output reports go out framed for Bluetooth: user 3's colour (green) with its checksum.
    const std::vector<uint8_t> light = pad->OutputReports()[1];
    ASSERT_EQ(light.size(), 78u);
    EXPECT_EQ(light[0], 0x11);
    EXPECT_EQ(light[3], 0x02);
    EXPECT_EQ(light[8], 0);
    EXPECT_EQ(light[9], 64);
    EXPECT_TRUE(CheckPs4ReportCrc(kPs4CrcOutputPrefix, light));
    PadControllerInfo info;
    ASSERT_EQ(PadDriverGetInfo(handle, &info), 0);
    EXPECT_EQ(info.connectionType, 1);
    EXPECT_EQ(info.connected, 1);
}

TEST_F(Ps4PadDriverTest, SecondPathToAKnownAddressIsKeptAsSpareAndNotRead) {
    // Two pads over Bluetooth both carry the marker address: the second is taken for a second path of the first.
    auto first = BluetoothPad();
    auto second = BluetoothPad();
    backend.Plug("/dev/hidraw1", first);
    backend.Plug("/dev/hidraw2", second);
    ASSERT_EQ(PadDriverInit(), 0);
    const int32_t user1 = PadDriverOpen(1, 0, 0);
    const int32_t user2 = PadDriverOpen(2, 0, 0);
    ReportData circle;
    circle.buttons4 = 0x48;
    first->QueueInput(BluetoothReport(circle));
    // The second device gets input too, so user 2 staying disconnected cannot be put down to a
    // lack of reports.
    second->QueueInput(BluetoothReport(circle));
    ASSERT_TRUE(WaitFor([&] { return Read(user1).connected == 1; }));
    // Something that must not happen has no event to wait for, so the driver is given further
    // connection passes in which it could wrongly register the second device.
    ASSERT_TRUE(backend.WaitConnectionPasses(3, kDriverStepTimeoutMs));  // several more passes
    EXPECT_EQ(Read(user2).connected, 0);
    // A timeout of 0 asks for the present state: the queued report is still there, so nobody is
    // reading this path.
    EXPECT_FALSE(second->WaitInputDrained(0));
    EXPECT_EQ(backend.OpenCount("/dev/hidraw2"), 2);  // first pass, then once as the spare path
    EXPECT_TRUE(second->OutputReports().empty());
}

TEST_F(Ps4PadDriverTest, AdaptorHandsItsPadOverToTheCablePath) {
    const Address address = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    auto adaptor = std::make_shared<FakeHidDevice>(
        plat::input::HidAttributes{0x054C, 0x0BA0, 0x0100},
        CapsWith(64, 32, 64,
                 {{0xFF80, 0x43, 0xA3, 48}, {0xFF00, 0x24, 0x02, 36}, {0xFF80, 0x57, 0xE1, 48},
                  {0xFF02, 0x21, 0x12, 15}, {0xFF80, 0x57, 0xE3, 4}, {0xFF80, 0x57, 0xE4, 16}}));
    adaptor->SetFeatureReport(FirmwareReport(0xE1, 49));
    // Names the attached pad, low byte first: vendor 0x054C and product 0x09CC, the same ids that
    // UsbPad uses.
    adaptor->SetFeatureReport({0xE3, 0x4C, 0x05, 0xCC, 0x09});
    adaptor->SetFeatureReport(AddressReport(address));
    adaptor->SetFeatureReport(FirmwareReport(0xA3, 49));
    adaptor->SetFeatureReport(Feature(0x02, 37));
    auto cable = UsbPad(address);
    backend.Plug("/dev/hidraw1", adaptor);
    backend.Plug("/dev/hidraw2", cable);
    ASSERT_EQ(PadDriverInit(), 0);
    const int32_t handle = PadDriverOpen(1, 0, 0);

    // A report with status bit 2 clear: a pad is attached, the adaptor sets it up.
    ReportData square;
    square.buttons4 = 0x18;
    adaptor->QueueInput(UsbReport({}));
    ASSERT_TRUE(WaitFor([&] { return adaptor->OutputReports().size() >= 2; }));  // rumble off, user 1's colour
    adaptor->QueueInput(UsbReport(square));
    ASSERT_TRUE(WaitFor([&] { return Read(handle).buttons == kPadButtonSquare; }));
    // The cable path names the same address: it becomes a spare path.
    ASSERT_TRUE(WaitFor([&] { return backend.OpenCount("/dev/hidraw2") >= 2; }));
    // Two further passes must leave the count at 2, which shows that a path already kept as a
    // spare is not opened again on each pass.
    ASSERT_TRUE(backend.WaitConnectionPasses(2, kDriverStepTimeoutMs));
    EXPECT_EQ(backend.OpenCount("/dev/hidraw2"), 2);

    // The pad leaves the adaptor: the cable path takes over the slot and its user.
    std::vector<uint8_t> left = UsbReport({});
    // Sets bit 2 of the status byte, which tells the driver that the adaptor no longer has a pad.
    left[31] |= 0x04;
    adaptor->QueueInput(left);
    ReportData triangle;
    triangle.buttons4 = 0x88;
    // Triangle is queued on the cable device alone, so reading it proves that input now comes from
    // that path.
    cable->QueueInput(UsbReport(triangle));
    ASSERT_TRUE(WaitFor([&] { return Read(handle).buttons == kPadButtonTriangle; }));
    // The three opens are the first pass, the one that made it a spare, and the takeover.
    EXPECT_EQ(backend.OpenCount("/dev/hidraw2"), 3);
    EXPECT_EQ(Read(handle).connectedCount, 1);  // the same registration, refreshed
}

}  // namespace
