// The campaign road's fixture: frames, presses, the frame probe and the state recorder.
#include "campaign/campaign_fixture.h"

#include "app/flow/main_sequence.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/frame2d.h"
#include "draw2d/glib.h"
#include "draw2d/skin/skin.h"
#include "map/sequence/map_sequence.h"
#include "support/scripted_services.h"

namespace campaign {

void PrintTo(const StateMark& mark, std::ostream* out) {
    *out << mark.machine << mark.state << "@" << mark.frame;
}

void StateRecorder::Note(int64_t frame) {
    const auto main = static_cast<int32_t>(GetMainSequence());
    // The map sequence's state counts while the map loop runs it.
    const int32_t map = main == kSeqMapLoop ? GetMapSequenceState() : map_;
    if (!started_ || main != main_) marks_.push_back({'M', main, frame});
    if (main == kSeqMapLoop && (!started_ || map != map_ || main != main_)) marks_.push_back({'m', map, frame});
    started_ = true;
    main_ = main;
    map_ = map;
}

std::vector<int32_t> StateRecorder::States(char machine) const {
    std::vector<int32_t> states;
    for (const StateMark& mark : marks_) {
        if (mark.machine == machine) states.push_back(mark.state);
    }
    return states;
}

int64_t StateRecorder::FirstFrame(char machine, int32_t state) const {
    for (const StateMark& mark : marks_) {
        if (mark.machine == machine && mark.state == state) return mark.frame;
    }
    return -1;
}

void CampaignFixture::SetUp() {
    std::string error;
    ASSERT_TRUE(world_.Start(DUN_DEMO_DATA_DIR, kClientWidth, kClientHeight, error)) << error;
    // The windows draw with the demo set's skin, as start-up loads it.
    LoadSkin();
    skinLoaded_ = true;
    recorder_.Note(frame_);
}

void CampaignFixture::TearDown() {
    if (!skinLoaded_) return;
    InitSkinManager();
    GetSkinManager()->Unload();
}

void CampaignFixture::Frame() {
    testsupport::DemoGameWorld::Frame();
    ++frame_;
    recorder_.Note(frame_);
}

void CampaignFixture::Press(int action) {
    testsupport::Trigger(action);
    Frame();
}

FrameProbe CampaignFixture::ProbeFrame() {
    CreateGLibInstance().BeginFrame();
    testsupport::RunFrame();
    const std::vector<draw2dtest::Pixel> pixels = draw2dtest::ReadTexture(GetOffScreenTexture(0));
    EndFrame2DScaled();
    ++frame_;
    recorder_.Note(frame_);
    FrameProbe probe;
    probe.total = static_cast<int64_t>(pixels.size());
    for (const draw2dtest::Pixel& p : pixels) probe.lit += p[0] > 8 || p[1] > 8 || p[2] > 8;
    return probe;
}

}  // namespace campaign
