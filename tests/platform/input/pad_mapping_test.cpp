// A controller reading in the XInput layout, and the sysfs reads of the HID backend.
#include "platform/input/hid_sysfs.h"
#include "platform/input/pad_mapping.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace plat::input;

// Every case starts from a fresh reading with one button held, so comparing the whole word also
// catches a button that sets a second bit. The guide button expects 0 because the result has no
// bit for it.
TEST(PadMapping, EachButtonSetsItsXInputBit) {
    struct Case {
        PadButton button;
        uint16_t bit;
    };
    const Case cases[] = {
        {kPadDpadUp, 0x0001},     {kPadDpadDown, 0x0002},      {kPadDpadLeft, 0x0004},   {kPadDpadRight, 0x0008},
        {kPadStart, 0x0010},      {kPadBack, 0x0020},          {kPadLeftStick, 0x0040},  {kPadRightStick, 0x0080},
        {kPadLeftShoulder, 0x0100}, {kPadRightShoulder, 0x0200}, {kPadA, 0x1000},        {kPadB, 0x2000},
        {kPadX, 0x4000},          {kPadY, 0x8000},             {kPadGuide, 0x0000},
    };
    for (const Case& c : cases) {
        PadReading reading;
        reading.buttons[c.button] = true;
        EXPECT_EQ(MapPadReading(reading).buttons, c.bit) << "button " << c.button;
    }
    PadReading all;
    all.buttons.fill(true);
    // The guide button is held here too and adds nothing: 0x03FF from the ten low bits plus 0xF000
    // from A, B, X and Y.
    EXPECT_EQ(MapPadReading(all).buttons, 0xF3FF);  // bits 10 and 11 have no button
}

TEST(PadMapping, SticksTurnTheirYAxesAndTriggersBecomeBytes) {
    PadReading reading;
    // The order is left x, left y, right x, right y, left trigger, right trigger.
    reading.axes = {-32768, -32768, 32767, 100, 32767, 16384};
    const XInputGamepad pad = MapPadReading(reading);
    EXPECT_EQ(pad.thumbLX, -32768);  // x axes as they are
    EXPECT_EQ(pad.thumbLY, 32767);   // -(-32768) does not fit
    EXPECT_EQ(pad.thumbRX, 32767);
    EXPECT_EQ(pad.thumbRY, -100);
    EXPECT_EQ(pad.leftTrigger, 255);
    EXPECT_EQ(pad.rightTrigger, 127);  // 16384 * 255 / 32767, rounded down

    // Negative axis values clamp to 0. 129 is the smallest value that gives 1: 129 * 255 = 32895
    // just passes 32767, while 128 * 255 = 32640 does not.
    for (const auto& [axis, byte] : {std::pair<int16_t, uint8_t>{0, 0}, {-5, 0}, {-32768, 0}, {1, 0}, {129, 1}}) {
        EXPECT_EQ(TriggerByte(axis), byte) << axis;
    }
}

TEST(PadMapping, SamePadComparesEveryField) {
    const XInputGamepad base;
    EXPECT_TRUE(SamePad(base, base));
    // The bound and the switch go together: a field added to the pad needs its own case and a
    // higher bound, or a comparison that ignores it would still pass.
    for (int field = 0; field < 7; ++field) {
        XInputGamepad changed;
        switch (field) {
        case 0: changed.buttons = 1; break;
        case 1: changed.leftTrigger = 1; break;
        case 2: changed.rightTrigger = 1; break;
        case 3: changed.thumbLX = 1; break;
        case 4: changed.thumbLY = 1; break;
        case 5: changed.thumbRX = 1; break;
        default: changed.thumbRY = 1; break;
        }
        EXPECT_FALSE(SamePad(base, changed)) << "field " << field;
    }
}

TEST(HidSysfs, TheFolderOfAHidrawNode) {
    EXPECT_EQ(HidrawSysfsFolder("/dev/hidraw3"), std::filesystem::path("/sys/class/hidraw/hidraw3/device"));
    EXPECT_EQ(HidrawSysfsFolder("/dev/hidraw0", "/tmp/root"), std::filesystem::path("/tmp/root/hidraw0/device"));
    // Without the /dev/ prefix the result is an empty path, not a guess at a folder.
    EXPECT_TRUE(HidrawSysfsFolder("hidraw3").empty());
    EXPECT_TRUE(HidrawSysfsFolder("").empty());
}

TEST(HidSysfs, TheVersionComesFromTheFirstInputDeviceThatHasOne) {
    testsupport::TempDir root;
    const std::filesystem::path device = HidrawSysfsFolder("/dev/hidraw1", root.Path());
    EXPECT_EQ(VersionFromSysfs(device), 0);  // no folder at all
    // This also creates the missing parents, including the hidraw1/device folder itself.
    std::filesystem::create_directories(device / "input" / "input7" / "id");
    EXPECT_EQ(VersionFromSysfs(device), 0);  // an input device without a version
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next read. The digits are read as hexadecimal and the newline does no harm.
    std::ofstream(device / "input" / "input7" / "id" / "version") << "8111\n";
    EXPECT_EQ(VersionFromSysfs(device), 0x8111);
    std::ofstream(device / "input" / "input7" / "id" / "version", std::ios::trunc) << "not hex";
    EXPECT_EQ(VersionFromSysfs(device), 0);
    // An empty path, as HidrawSysfsFolder returns for a name it rejects, gives 0 like a missing
    // version.
    EXPECT_EQ(VersionFromSysfs({}), 0);
}

TEST(HidSysfs, SmallFilesAreReadWholeAndLargerOnesNotAtAll) {
    testsupport::TempDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.Path()) / "report_descriptor";
    std::ofstream(file, std::ios::binary) << std::string(16, 'x');
    // The limit is inclusive. One byte over it gives an empty result instead of a cut one, the
    // same as for a missing file.
    EXPECT_EQ(ReadSmallFile(file, 16).size(), 16u);
    EXPECT_TRUE(ReadSmallFile(file, 15).empty());
    EXPECT_TRUE(ReadSmallFile(std::filesystem::path(dir.Path()) / "missing", 16).empty());
}

}  // namespace
