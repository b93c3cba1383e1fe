/*
 * Checks how animation channels are parsed, built, searched and sampled. A target string becomes a
 * kind plus node, element, member and indices, and together with key times and values it makes a
 * channel that carries a uniform lookup grid. Sampling finds a starting key in that grid, corrects
 * it to the pair of keys around the time, and then blends or steps depending on the kind. The
 * later tests take whole documents through writing, reading back and building, to fix which
 * malformed channels are refused and what is left in the library afterwards.
 */
#include "graphics/model/model_animation.h"
#include "graphics/core/graphics_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "graphics/model/model_test_support.h"
#include "support/log_capture.h"

using sce::SampleUtil::Graphics::kStatusRefused;

namespace {

using namespace modeltest;
using contentkit::AddAnimationChannel;
using contentkit::MakeFloatSource;
using internal::AnimationKeyPair;
using internal::TransformAnimationChannel;
using sce::SampleUtil::Graphics::Matrix4;

// The largest finite float. It is the expected step of a channel with a single key and the start
// of an empty time range.
constexpr float kLargest = 3.4028235e38f;

// The default target is a scalar, so values needs one entry per key; vectors need three and whole
// matrices sixteen.
TransformAnimationChannel Channel(std::vector<float> times, std::vector<float> values,
                                  const std::string& target = "Box/translate.X", bool matrix = false) {
    TransformAnimationChannel channel;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a channel. After a failure the test goes on with whatever was built.
    EXPECT_EQ(internal::BuildAnimationChannel(channel, times, values, target, matrix), 0) << target;
    return channel;
}

TEST(ModelAnimation, TargetTexts) {
    struct Case {
        const char* text;
        bool matrixFlag;
        internal::AnimationTargetKind kind;
        const char* nodeId;
        const char* sid;
        const char* member;
        int32_t first;
        int32_t second;
    };
    // The flag matters only when neither a member nor indices are given: "Box/transform" with it
    // is a whole matrix, "Box/translate" without it a vector. Two indices select a matrix entry
    // even without the flag, and even when a member is named as well. Members are case sensitive,
    // so ".x" is unsupported while ".X" is not.
    const Case cases[] = {
        {"Box/rotateY.ANGLE", false, internal::kTargetAngle, "Box", "rotateY", "ANGLE", 0, 0},
        {"Box/translate", false, internal::kTargetVector, "Box", "translate", "", 0, 0},
        {"Box/transform", true, internal::kTargetMatrix, "Box", "transform", "", 0, 0},
        {"Box/transform(0)(3)", true, internal::kTargetMatrixEntry, "Box", "transform", "", 0, 3},
        {"Box/transform.X(2)(1)", false, internal::kTargetMatrixEntry, "Box", "transform", "X", 2, 1},
        {"Box/m( 2)(-1)", false, internal::kTargetMatrixEntry, "Box", "m", "", 2, -1},  // read as by atoi
        {"Box/m(7x)(99999999999)", false, internal::kTargetMatrixEntry, "Box", "m", "", 7, 2147483647},
        {"Box/scale.X", false, internal::kTargetX, "Box", "scale", "X", 0, 0},
        {"Box/scale.Y", false, internal::kTargetY, "Box", "scale", "Y", 0, 0},
        {"Box/scale.Z", true, internal::kTargetZ, "Box", "scale", "Z", 0, 0},
        {"Box", false, internal::kTargetVector, "Box", "", "", 0, 0},
        {"Box/scale.x", false, internal::kTargetUnsupported, "Box", "scale", "x", 0, 0},
        {"Box/rotateY.AXIS", false, internal::kTargetUnsupported, "Box", "rotateY", "AXIS", 0, 0},
    };
    for (const Case& c : cases) {
        internal::AnimationTarget target;
        testsupport::CaptureLog();
        // An unsupported member still parses successfully. Its text is split into parts as usual,
        // and only the kind and the log line show the difference.
        EXPECT_TRUE(internal::ParseAnimationTarget(target, c.text, c.matrixFlag)) << c.text;
        const std::string output = testsupport::TakeCapturedLog();
        EXPECT_EQ(target.kind, c.kind) << c.text;
        EXPECT_EQ(target.text, c.text);
        EXPECT_EQ(target.nodeId, c.nodeId) << c.text;
        EXPECT_EQ(target.elementSid, c.sid) << c.text;
        EXPECT_EQ(target.member, c.member) << c.text;
        // The parser does not check the range of indices: -1, 7 and a value clamped to 2147483647
        // all come through. Refusing them is left to the build, as the malformed channels below
        // show.
        EXPECT_EQ(target.firstIndex, c.first) << c.text;
        EXPECT_EQ(target.secondIndex, c.second) << c.text;
        const std::string message = c.kind == internal::kTargetUnsupported
                                        ? "collada\\source\\graphics\\collada\\collada_animation:78: "
                                          "unsupported targetString=" + std::string(c.text) + "\n"
                                        : "";
        EXPECT_EQ(output, message);
    }

    // A matrix entry without its closing parenthesis or its second index cannot be read.
    for (const char* text : {"Box/m(0)", "Box/m(1", "Box/m(1)(2", "Box/m(1)"}) {
        internal::AnimationTarget target;
        EXPECT_FALSE(internal::ParseAnimationTarget(target, text, false)) << text;
    }
}

TEST(ModelAnimation, LookupGridAndKeyPairs) {
    // The gaps between the keys are 0.5, 0.25 and 1.25. The smallest becomes the step, and the
    // range of 2 divided by 0.25 gives 8 slots.
    const TransformAnimationChannel channel = Channel({0.0f, 0.5f, 0.75f, 2.0f}, {0, 1, 2, 3});
    EXPECT_EQ(channel.keyCount, 4u);
    EXPECT_EQ(channel.step, 0.25f);
    EXPECT_EQ(channel.slotCount, 8u);
    EXPECT_EQ(channel.startTime, 0.0f);
    EXPECT_EQ(channel.endTime, 2.0f);
    // Each slot holds the last key that is not later than the slot's start. Slot 1 starts at 0.25
    // and still gives key 0, slot 2 starts at 0.5 and gives key 1, and slot 3 at 0.75 gives key 2.
    // The last key, at 2.0, lies just past the final slot and so does not appear.
    EXPECT_EQ(channel.lookup, (std::vector<int32_t>{0, 0, 1, 2, 2, 2, 2, 2}));
    EXPECT_EQ(internal::FindStartingKey(channel, 1.9f), 2u);  // slot 7
    // Times outside the range are clamped to the first or last slot, so the lookup is not indexed
    // out of bounds.
    EXPECT_EQ(internal::FindStartingKey(channel, -4.0f), 0u);
    EXPECT_EQ(internal::FindStartingKey(channel, 50.0f), 2u);  // the last slot

    // The pair does not depend on where the search starts.
    const std::pair<float, AnimationKeyPair> pairs[] = {
        {-1.0f, {0, 0}}, {0.0f, {0, 1}}, {0.6f, {1, 2}}, {0.75f, {2, 3}},
        {1.9f, {2, 3}},  {2.0f, {3, 3}}, {5.0f, {3, 3}},
    };
    for (const auto& [t, expected] : pairs) {
        // Starting keys both before and after the right one are tried, so the search has to move
        // in either direction. Before the first key, and from the last key on, both halves of the
        // pair are the same key, which is what holds the end values.
        for (uint32_t start = 0; start < 4; ++start) {
            EXPECT_EQ(internal::FindKeyPair(channel, t, start), expected) << "t " << t << " from key " << start;
        }
    }

    // Keys sharing a time fall back to a 1/60 s grid; the later of two equal keys is the one at that time.
    const TransformAnimationChannel shared = Channel({0.0f, 1.0f, 1.0f, 2.0f}, {0, 10, 20, 30});
    // The smallest gap here is 0, which cannot serve as a divisor for the slot number.
    EXPECT_EQ(shared.step, 0.016666668f);
    EXPECT_EQ(shared.slotCount, 119u);  // 2 / 0.016666668 is 119.99999 in single precision
    EXPECT_EQ(internal::FindKeyPair(shared, 1.0f, 0), (AnimationKeyPair{2, 3}));
    // Pair {2, 3} starts exactly at time 1, so the result is key 2's own value of 20, not key 1's
    // 10.
    EXPECT_EQ(internal::SampleScalar(shared, 1.0f), 20.0f);
    EXPECT_EQ(internal::SampleScalar(shared, 0.5f), 5.0f);

    // A tiny gap between two keys of a long channel gets a coarser grid that samples the same values.
    const TransformAnimationChannel gap = Channel({0.0f, 1e-6f, 100.0f}, {0, 1, 100});
    // A step of 1e-6 over 100 seconds would need about a hundred million slots, so the count stops
    // at the maximum.
    EXPECT_EQ(gap.slotCount, internal::kMaxAnimationSlots);
    EXPECT_EQ(gap.lookup.size(), internal::kMaxAnimationSlots);
    // Both early keys may fall into one coarse slot, so the starting key is only a hint and
    // FindKeyPair must still reach the exact pair.
    EXPECT_EQ(internal::FindKeyPair(gap, 50.0f, internal::FindStartingKey(gap, 50.0f)), (AnimationKeyPair{1, 2}));
    // Key 1 holds 1 and key 2 holds 100. Halfway between them gives 1 + 99 * 0.5 = 50.5, apart
    // from the tiny offset of key 1's time.
    EXPECT_NEAR(internal::SampleScalar(gap, 50.0f), 50.5f, 1e-3f);
}

TEST(ModelAnimation, SamplingByKind) {
    // Scalars move linearly and hold the end values outside the keys.
    const TransformAnimationChannel scalar = Channel({0, 1, 2}, {0, 10, 20});
    // At 1.25 the pair is keys 1 and 2 with a fraction of 0.25, so the value is 10 + 0.25 * 10 =
    // 12.5.
    for (const auto& [t, value] : std::initializer_list<std::pair<float, float>>{
             {0.5f, 5.0f}, {1.0f, 10.0f}, {1.25f, 12.5f}, {-1.0f, 0.0f}, {5.0f, 20.0f}}) {
        EXPECT_EQ(internal::SampleScalar(scalar, t), value) << t;
    }

    // A single key: no slots, the same value at every time.
    const TransformAnimationChannel single = Channel({0.25f}, {7.0f});
    // The range has no length, so there is no grid, and sampling has to work without reading a
    // slot.
    EXPECT_EQ(single.slotCount, 0u);
    EXPECT_EQ(single.step, kLargest);
    for (float t : {-100.0f, 0.25f, 3.0f}) EXPECT_EQ(internal::SampleScalar(single, t), 7.0f);

    // Vectors step from key to key, with 0 as the fourth value.
    const TransformAnimationChannel vector = Channel({0, 1}, {1, 2, 3, 4, 5, 6}, "Box/translate");
    EXPECT_EQ(vector.target.kind, internal::kTargetVector);
    // At 0.99 a blend would be almost at the second key, so getting exactly the first key's values
    // shows that vectors are not interpolated.
    EXPECT_EQ(internal::SampleVector(vector, 0.99f), (std::array<float, 4>{1, 2, 3, 0}));
    EXPECT_EQ(internal::SampleVector(vector, 1.0f), (std::array<float, 4>{4, 5, 6, 0}));
    EXPECT_EQ(internal::SampleVector(vector, -1.0f), (std::array<float, 4>{1, 2, 3, 0}));

    // Matrices step too, and are transposed: row r, column c is value 4c + r of the key.
    std::vector<float> values(32);
    // Each value equals its own position in the array, so a sampled entry tells directly where it
    // was read from.
    for (int i = 0; i < 32; ++i) values[i] = static_cast<float>(i);
    const TransformAnimationChannel matrix = Channel({0, 1}, values, "Box/transform", true);
    EXPECT_EQ(matrix.target.kind, internal::kTargetMatrix);
    const Matrix4 first = internal::SampleMatrix(matrix, 0.5f);
    const Matrix4 second = internal::SampleMatrix(matrix, 1.5f);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // For example, row 1, column 2 is entry 6 of the result and must hold value 4 * 2 + 1
            // = 9.
            EXPECT_EQ(first[4 * r + c], static_cast<float>(4 * c + r));
            // Time 1.5 is past the last key, so the second key is held; its sixteen values begin
            // at 16.
            EXPECT_EQ(second[4 * r + c], static_cast<float>(16 + 4 * c + r));
        }
    }
}

TEST(ModelAnimation, TimeRanges) {
    internal::LibraryTransformAnimations library;
    const auto empty = internal::GetLibraryTimeRange(library);
    // With nothing to cover, start stays above end, which sets the empty range apart from the
    // ranges built below.
    EXPECT_EQ(empty.start, kLargest);
    EXPECT_EQ(empty.end, 1.1754944e-38f);  // the smallest normal float, not the most negative one

    library.animations.resize(2);
    library.animations[0].channels.push_back(Channel({0.5f, 1.0f}, {0, 1}));
    library.animations[0].channels.push_back(Channel({-0.25f, 0.5f}, {0, 1}));
    library.animations[1].channels.push_back(Channel({1.0f, 3.0f}, {0, 1}));
    // The two ends come from different channels: -0.25 from the second and 1.0 from the first.
    const auto first = internal::GetAnimationTimeRange(library.animations[0]);
    EXPECT_EQ(first.start, -0.25f);
    EXPECT_EQ(first.end, 1.0f);
    // The library's range is merged over its animations in the same way, with the end at 3.0 now
    // coming from the second animation.
    const auto all = internal::GetLibraryTimeRange(library);
    EXPECT_EQ(all.start, -0.25f);
    EXPECT_EQ(all.end, 3.0f);
}

// One animation "A": times "T" (0, 1), values "V" (two scalars) through sampler "VSampler" to "Box/scale.X".
dae::Collada OneChannelDocument() {
    dae::Collada document;
    dae::Animation::Animation& animation = document.animations.animations.emplace_back();
    animation.id = "A";
    animation.sources.push_back(MakeFloatSource("T", {0.0f, 1.0f}, {"TIME"}));
    // The times stay at sources[0] and the values follow at sources[1]. The edits in the
    // malformed-channel test rely on these positions.
    AddAnimationChannel(animation, "V", "T", {1.0f, 2.0f}, {"X"}, "Box/scale.X");
    return document;
}

TEST(ModelAnimation, DocumentAnimationsBuildOneChannelEach) {
    dae::Collada document = contentkit::MakeSkinnedStripModel("strip.dae");
    // An unsupported member is reported once and built; a second animation reads the same sources.
    AddAnimationChannel(document.animations.animations[0], "Axis", "Bone1Times", {}, {"X"},
                        "Armature_Bone1/rotateZ.AXIS");
    internal::LibraryTransformAnimations library;
    testsupport::CaptureLog();
    // The build reads the document after a round trip through writing and reading, not the
    // structures assembled here.
    ASSERT_EQ(internal::BuildLibraryTransformAnimations(library, WriteAndReadBack(document).animations), 0);
    EXPECT_EQ(testsupport::TakeCapturedLog(),
              "collada\\source\\graphics\\collada\\collada_animation:78: unsupported "
              "targetString=Armature_Bone1/rotateZ.AXIS\n");

    ASSERT_EQ(library.animations.size(), 4u);
    // The outer index is the animation and the inner one the channel, both in document order. The
    // added channel comes second in the first animation.
    const std::vector<std::vector<internal::AnimationTargetKind>> kinds = {
        {internal::kTargetAngle, internal::kTargetUnsupported},
        {internal::kTargetVector, internal::kTargetX, internal::kTargetY, internal::kTargetZ},
        {internal::kTargetMatrix},
        {internal::kTargetMatrixEntry}};
    for (size_t a = 0; a < kinds.size(); ++a) {
        // ASSERT, because the loop below indexes the channels by the expected count.
        ASSERT_EQ(library.animations[a].channels.size(), kinds[a].size());
        for (size_t c = 0; c < kinds[a].size(); ++c) {
            EXPECT_EQ(library.animations[a].channels[c].target.kind, kinds[a][c]) << a << "/" << c;
        }
    }
    const TransformAnimationChannel& stretchY = library.animations[1].channels[2];
    EXPECT_EQ(stretchY.keyTimes, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(stretchY.keyValues, (std::vector<float>{1.0f, 2.0f}));
    // Two keys of sixteen values each.
    EXPECT_EQ(library.animations[2].channels[0].keyValues.size(), 32u);
    const TransformAnimationChannel& rise = library.animations[3].channels[0];
    EXPECT_EQ(rise.target.firstIndex, 3);
    EXPECT_EQ(rise.target.secondIndex, 1);
}

// Each edit breaks one thing in a document that otherwise builds, so a refusal can be put down to
// that edit.
TEST(ModelAnimation, MalformedChannelsFailTheBuild) {
    using Edit = std::function<void(dae::Animation::Animation&)>;
    // The return type is spelled out because a deduced one would return a copy of the vector, and
    // the edits would be lost.
    const auto values = [](dae::Animation::Animation& a) -> std::vector<float>& {
        return a.sources[1].floatArray->values;
    };
    const auto times = [](dae::Animation::Animation& a) -> std::vector<float>& {
        return a.sources[0].floatArray->values;
    };
    const auto retarget = [](const char* text) {
        // The text is captured by copy, since the outer call has already returned by the time the
        // edit runs.
        return [=](dae::Animation::Animation& a) { a.channels[0].target = text; };
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Times must be finite and must not go down, and the range itself has to fit a float: from
    // -3e38 to 3e38 is 6e38, more than the largest float of about 3.4e38, though both ends are
    // representable.
    const std::pair<const char*, Edit> cases[] = {
        {"sampler not found", [](auto& a) { a.channels[0].source = "#NoSampler"; }},
        {"empty sampler reference", [](auto& a) { a.channels[0].source = ""; }},
        {"sampler without INPUT", [](auto& a) { a.samplers[0].inputs.erase(a.samplers[0].inputs.begin()); }},
        {"sampler without OUTPUT", [](auto& a) { a.samplers[0].inputs.pop_back(); }},
        {"INPUT names no source", [](auto& a) { a.samplers[0].inputs[0].source = "#Nothing"; }},
        {"OUTPUT source without floats",
         [](auto& a) { a.sources[1] = contentkit::MakeNameSource("VValues", {"a", "b"}, 0); }},
        {"no keys", [&](auto& a) { times(a).clear(); }},
        {"times go down", [&](auto& a) { times(a) = {1.0f, 0.5f}; }},
        {"time not a number", [&](auto& a) { times(a)[1] = nan; }},
        {"infinite time", [&](auto& a) { times(a)[1] = infinity; }},
        {"range beyond floats", [&](auto& a) { times(a) = {-3e38f, 3e38f}; }},
        {"scalar values short", [&](auto& a) { values(a).pop_back(); }},
        {"vector values short",
         [&](auto& a) {
             // Two keys need 2 * 3 = 6 values, and five are given.
             values(a) = {0, 0, 0, 1, 1};
             a.channels[0].target = "Box/translate";
         }},
        {"matrix values short",
         [&](auto& a) {
             // Two matrices need 32 values. The new source keeps the id "VValues", so the
             // reference still resolves and the length is what gets refused.
             a.sources[1] = MakeFloatSource("VValues", std::vector<float>(31, 0.0f), {"TRANSFORM"});
             a.channels[0].target = "Box/transform";
         }},
        {"matrix entry group 4", retarget("Box/m(4)(0)")},
        {"matrix entry value 4", retarget("Box/m(0)(4)")},
        {"negative matrix entry", retarget("Box/m(-1)(0)")},
        {"matrix entry beyond int", retarget("Box/m(99999999999)(0)")},
        {"matrix entry without second index", retarget("Box/m(0)")},
        {"matrix entry without parenthesis", retarget("Box/m(0")},
    };
    for (const auto& [name, edit] : cases) {
        // A fresh document for each case keeps one edit from leaking into the next.
        dae::Collada document = OneChannelDocument();
        edit(document.animations.animations[0]);
        internal::LibraryTransformAnimations library;
        testsupport::CaptureLog();
        EXPECT_EQ(internal::BuildLibraryTransformAnimations(library, WriteAndReadBack(document).animations),
                  kStatusRefused)
            << name;
        EXPECT_NE(testsupport::TakeCapturedLog(), "") << name;
        // A failed build must leave no animation behind, not even a partly built one.
        EXPECT_TRUE(library.animations.empty()) << name;
    }

    // What the checks let through: keys sharing a time, more values than keys, the last matrix entry.
    const std::pair<const char*, Edit> accepted[] = {
        {"equal times", [&](auto& a) { times(a) = {0.5f, 0.5f}; }},
        {"extra values", [&](auto& a) { values(a).push_back(3.0f); }},
        {"matrix entry 3, 3", retarget("Box/m(3)(3)")},
    };
    // The entry (3)(3) builds with two values for two keys, so a matrix entry takes one value per
    // key like a scalar. Together with the refused 4 and -1 this puts both indices in the range 0
    // to 3.
    for (const auto& [name, edit] : accepted) {
        dae::Collada document = OneChannelDocument();
        edit(document.animations.animations[0]);
        internal::LibraryTransformAnimations library;
        EXPECT_EQ(internal::BuildLibraryTransformAnimations(library, WriteAndReadBack(document).animations), 0)
            << name;
    }
}

}  // namespace
