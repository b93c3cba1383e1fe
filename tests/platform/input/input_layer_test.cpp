/*
 * Checks key code translation, the path from SDL events to the handler, controller polling with no
 * pad, and HID report descriptor parsing. The event test pushes made-up SDL events and then reads
 * what the handler stored in a global list, with no polling in between, so translation has to
 * happen before SDL_PushEvent returns. Its fixture brings up SDL events before starting the input
 * layer and takes them down in the opposite order. The other tests call the functions directly and
 * need no SDL setup. The descriptor tests share one byte table, and the truncation test depends on
 * its exact byte offsets.
 */
#include "platform/input/game_controllers.h"
#include "platform/input/hid_report_descriptor.h"
#include "platform/input/input_events.h"
#include "platform/input/key_codes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::input::EventKind;
using plat::input::InputEvent;

// Events the handler received, with their text copied.
struct Received {
    InputEvent event;
    std::string text;
};
std::vector<Received> gReceived;

// The text goes into an owned string and the stored event's own text is cleared, so later checks
// read Received::text and do not depend on how long the sender's buffer lives.
void Record(const InputEvent& e) {
    gReceived.push_back({e, std::string(e.text)});
    gReceived.back().event.text = {};
}

class InputEvents : public testing::Test {
protected:
    // The list is global, so it is emptied before the handler can add to it. A failed ASSERT here
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        gReceived.clear();
        ASSERT_TRUE(plat::input::Start(nullptr, Record));
    }
    void TearDown() override {
        plat::input::Stop();
        // The test never polls, so pushed events may still be queued; they are discarded so that
        // they cannot reach a later test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
};

// Left and right modifiers must give their own codes, and keypad Enter must differ from Return.
// Scancodes without a virtual key give 0.
TEST(KeyCodes, ScancodesGiveResolvedVirtualKeys) {
    struct Case {
        SDL_Scancode scancode;
        uint16_t virtualKey;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, 0x41},       {SDL_SCANCODE_Z, 0x5A},         {SDL_SCANCODE_1, 0x31},
        {SDL_SCANCODE_0, 0x30},       {SDL_SCANCODE_F1, 0x70},        {SDL_SCANCODE_F12, 0x7B},
        {SDL_SCANCODE_F13, 0x7C},     {SDL_SCANCODE_LCTRL, 0xA2},     {SDL_SCANCODE_RCTRL, 0xA3},
        {SDL_SCANCODE_LSHIFT, 0xA0},  {SDL_SCANCODE_RSHIFT, 0xA1},    {SDL_SCANCODE_LALT, 0xA4},
        {SDL_SCANCODE_RALT, 0xA5},    {SDL_SCANCODE_KP_ENTER, 0x6C},  {SDL_SCANCODE_RETURN, 0x0D},
        {SDL_SCANCODE_KP_1, 0x61},    {SDL_SCANCODE_KP_9, 0x69},      {SDL_SCANCODE_KP_0, 0x60},
        {SDL_SCANCODE_KP_PERIOD, 0x6E}, {SDL_SCANCODE_HOME, 0x24},    {SDL_SCANCODE_GRAVE, 0xC0},
        {SDL_SCANCODE_LANG5, 0xF3},   {SDL_SCANCODE_INTERNATIONAL3, 0xDC},
        {SDL_SCANCODE_UNKNOWN, 0},    {SDL_SCANCODE_POWER, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::input::VirtualKeyFromScancode(c.scancode), c.virtualKey) << SDL_GetScancodeName(c.scancode);
    }
    // One below and one past the valid scancodes: both must give 0 rather than index outside a
    // table.
    EXPECT_EQ(plat::input::VirtualKeyFromScancode(-1), 0);
    EXPECT_EQ(plat::input::VirtualKeyFromScancode(SDL_NUM_SCANCODES), 0);
    // The way back names one key per virtual key.
    EXPECT_EQ(plat::input::ScancodeFromVirtualKey(0xDC), SDL_SCANCODE_BACKSLASH);
    // International3 also maps to 0xDC, yet 0xDC leads back to Backslash, so a round trip need not
    // return the scancode it began with.
    EXPECT_EQ(plat::input::ScancodeFromVirtualKey(0x6C), SDL_SCANCODE_KP_ENTER);
    EXPECT_EQ(plat::input::ScancodeFromVirtualKey(0x07), 0);

    char name[64];
    ASSERT_TRUE(plat::input::KeyNameOfVirtualKey(0xA1, name));
    EXPECT_STREQ(name, "Right Shift");
    // The buffer still holds "Right Shift" from the call above, so the empty string shows that a
    // failed lookup clears it.
    EXPECT_FALSE(plat::input::KeyNameOfVirtualKey(0x07, name));
    EXPECT_STREQ(name, "");
    // "Right Shift" needs 12 bytes with its terminator, so a 4-byte buffer must fail instead of
    // yielding a cut name.
    char tiny[4];
    EXPECT_FALSE(plat::input::KeyNameOfVirtualKey(0xA1, tiny));
}

TEST_F(InputEvents, SdlEventsAreTranslated) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_RCTRL;
    SDL_PushEvent(&e);
    e.key.repeat = 1;  // auto-repeat: dropped
    SDL_PushEvent(&e);
    e.key.repeat = 0;
    e.key.keysym.scancode = SDL_SCANCODE_POWER;  // no virtual key: dropped
    SDL_PushEvent(&e);

    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_X2;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 20;
    e.motion.xrel = -3;
    e.motion.yrel = 4;
    SDL_PushEvent(&e);
    e.motion.which = SDL_TOUCH_MOUSEID;  // touch emulation: dropped
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, "ka", sizeof e.edit.text);
    e.edit.start = 2;
    SDL_PushEvent(&e);
    // An editing event with empty text is expected as the end of the composition, not as another
    // update.
    e.edit.text[0] = '\0';
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);

    // Ten events were pushed and three dropped, leaving seven in push order. ASSERT stops the test
    // here because the checks below index the list.
    ASSERT_EQ(gReceived.size(), 7u);
    EXPECT_EQ(gReceived[0].event.kind, EventKind::KeyDown);
    EXPECT_EQ(gReceived[0].event.virtualKey, 0xA3);
    EXPECT_EQ(gReceived[1].event.kind, EventKind::ButtonUp);
    // SDL numbers X2 as 5; the expected button is one less.
    EXPECT_EQ(gReceived[1].event.button, 4);
    EXPECT_EQ(gReceived[2].event.kind, EventKind::Wheel);
    // The flipped direction reverses the sign, so y = 2 arrives as -2.
    EXPECT_EQ(gReceived[2].event.wheelNotches, -2);
    EXPECT_EQ(gReceived[3].event.kind, EventKind::Motion);
    EXPECT_EQ(gReceived[3].event.x, 10);
    EXPECT_EQ(gReceived[3].event.dy, 4);
    EXPECT_EQ(gReceived[3].event.clientWidth, 0);  // no window
    EXPECT_EQ(gReceived[4].event.kind, EventKind::CompositionUpdate);
    EXPECT_EQ(gReceived[4].text, "ka");
    EXPECT_EQ(gReceived[4].event.cursor, 2);
    EXPECT_EQ(gReceived[5].event.kind, EventKind::CompositionEnd);
    EXPECT_EQ(gReceived[6].event.kind, EventKind::FocusLost);

    // Stopped: nothing more arrives.
    plat::input::Stop();
    // The event still holds the focus loss, which would have been delivered as an eighth entry.
    // TearDown calls Stop again, so Stop must tolerate a second call.
    SDL_PushEvent(&e);
    EXPECT_EQ(gReceived.size(), 7u);
}

TEST(GameControllers, NoPadReportsNotConnected) {
    plat::input::XInputState state;
    // A nonzero start value shows that the state is cleared even when the call fails.
    state.packetNumber = 99;
    EXPECT_EQ(plat::input::XInputGetState(0, &state), plat::input::kErrorDeviceNotConnected);
    EXPECT_EQ(state.packetNumber, 0u);
    // XInput user indices run from 0 to 3, so 4 is out of range and gives the same error as an
    // empty slot.
    EXPECT_EQ(plat::input::XInputGetState(4, &state), plat::input::kErrorDeviceNotConnected);
    EXPECT_EQ(plat::input::XInputGetState(0, nullptr), plat::input::kErrorDeviceNotConnected);
}

// A descriptor shaped like a wired pad's: input report 1 of 63 bytes, output report 5 of 31 bytes, vendor feature
// report 0xA3 of 48 bytes and a feature report 2 of 36 bytes inside a pushed global state.
const std::vector<uint8_t> kPadDescriptor = {
    0x05, 0x01,        // usage page (generic desktop)
    0x09, 0x05,        // usage (game pad)
    0xA1, 0x01,        // collection (application)
    0x85, 0x01,        //   report id 1
    0x09, 0x30,        //   usage (x)
    0x75, 0x08,        //   report size 8
    0x95, 0x3F,        //   report count 63
    0x81, 0x02,        //   input (data, variable)
    0x85, 0x05,        //   report id 5
    0x06, 0x00, 0xFF,  //   usage page (vendor 0xFF00)
    0x09, 0x22,        //   usage 0x22
    0x95, 0x1F,        //   report count 31
    0x91, 0x02,        //   output
    0xA4,              //   push
    0x85, 0x02,        //     report id 2
    0x09, 0x24,        //     usage 0x24
    0x95, 0x24,        //     report count 36
    0xB1, 0x02,        //     feature
    0xB4,              //   pop
    0x85, 0xA3,        //   report id 0xA3
    0x0B, 0x43, 0x00, 0x80, 0xFF,  // usage with its own page in the high half (0xFF80:0x43)
    0x09, 0x44,        //   a second usage: the first one names the field
    0x95, 0x30,        //   report count 48
    0xB1, 0x02,        //   feature
    0x85, 0xA4,        //   report id 0xA4
    0x09, 0x01,
    0x75, 0x01,        //   report size 1: a button, not a value
    0x95, 0x08,
    0xB1, 0x02,
    0xC0,              // end collection
};

TEST(HidReportDescriptor, LengthsAndFeatureValueCaps) {
    plat::input::HidCaps caps;
    ASSERT_TRUE(plat::input::ParseHidReportDescriptor(kPadDescriptor, caps));
    // Lengths include one byte for the report id: 63 + 1 here and 31 + 1 for output. Feature takes
    // the longest report, 48 + 1 = 49.
    EXPECT_EQ(caps.inputReportLength, 64);
    EXPECT_EQ(caps.outputReportLength, 32);
    EXPECT_EQ(caps.featureReportLength, 49);
    // Report 0xA4 has 1-bit fields and so adds no value cap.
    ASSERT_EQ(caps.featureValueCapCount, 2);
    // Report 2 inherits this page from before the push.
    EXPECT_EQ(caps.featureValueCaps[0].usagePage, 0xFF00);
    EXPECT_EQ(caps.featureValueCaps[0].usage, 0x24);
    EXPECT_EQ(caps.featureValueCaps[0].reportId, 0x02);
    EXPECT_EQ(caps.featureValueCaps[0].reportCount, 36);
    EXPECT_EQ(caps.featureValueCaps[1].usagePage, 0xFF80);
    EXPECT_EQ(caps.featureValueCaps[1].usage, 0x43);
    EXPECT_EQ(caps.featureValueCaps[1].reportId, 0xA3);
    EXPECT_EQ(caps.featureValueCaps[1].reportCount, 48);
}

TEST(HidReportDescriptor, DamagedDescriptorsAreRefused) {
    plat::input::HidCaps caps;
    // Each cut ends inside an item: after a lone prefix byte (1, 13 and 19), or with two of the
    // four data bytes of the long usage (42).
    for (std::size_t cut : {std::size_t{1}, std::size_t{13}, std::size_t{19}, std::size_t{42}}) {
        // Leftover value that a refused parse must reset to 0.
        caps.inputReportLength = 7;
        EXPECT_FALSE(plat::input::ParseHidReportDescriptor(std::span(kPadDescriptor).first(cut), caps)) << cut;
        EXPECT_EQ(caps.inputReportLength, 0);
    }
    const std::vector<uint8_t> popTooFar = {0xB4};
    EXPECT_FALSE(plat::input::ParseHidReportDescriptor(popTooFar, caps));
    // Nine pushes in a row must go beyond the nesting the parser accepts.
    std::vector<uint8_t> pushTooDeep(9, 0xA4);
    EXPECT_FALSE(plat::input::ParseHidReportDescriptor(pushTooDeep, caps));
    const std::vector<uint8_t> longItem = {0xFE, 0x05, 0x10, 1, 2};  // claims 5 data bytes, has 2
    EXPECT_FALSE(plat::input::ParseHidReportDescriptor(longItem, caps));
    // An empty descriptor is valid and describes no reports, so the length stays 0 without an id
    // byte.
    EXPECT_TRUE(plat::input::ParseHidReportDescriptor({}, caps));
    EXPECT_EQ(caps.featureReportLength, 0);
}

}  // namespace
