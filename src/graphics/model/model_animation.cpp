/*
 * Turns a document's animation channels into key tables and uses them to pose a node tree at a
 * given time. Building runs from the library down to single channels: each target text is parsed,
 * the keys are checked and a lookup grid is filled. Binding then resolves each channel's target to
 * an element, and applying samples each bound channel and sets its element. A bound instance
 * points into both the animation and the tree, so neither may be rebuilt or freed while it is in
 * use.
 */
#include "graphics/model/model_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "graphics/model/model_node.h"
#include "platform/os/log_sink.h"

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

// Seeds the searches for a smallest value: the key gap and the range start.
constexpr float kLargestFloat = 3.4028235e38f;
constexpr float kSmallestNormalFloat = 1.1754944e-38f;
constexpr float kFallbackKeyStep = 0.016666668f;  // 1/60 s, when two keys share a time

// The decimal number at the start of `text` as atoi reads it (leading white space, a sign, digits), but saturated
// instead of overflowing: any value out of the int32 range comes back as that range's end.
int32_t ReadIndex(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping at the first value past the range keeps the 64-bit sum from overflowing.
        // "99999999999" stops at 9999999999 and is clamped to 2147483647, while "-2147483648"
        // stops on its last digit and still comes back exact.
        if (value > std::numeric_limits<int32_t>::max()) break;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A channel refused while it is built; always -1.
int32_t RefuseChannel(std::string_view target, const char* reason) {
    // The length is passed along because a string_view need not end in a null character.
    plat::os::LogOut("animation channel %.*s: %s\n", static_cast<int>(target.size()), target.data(), reason);
    return -1;
}

// The keys to sample at t: key 0 alone without grid slots, else the pair found from the grid.
AnimationKeyPair SampledKeys(const TransformAnimationChannel& channel, float t) {
    // A single key spans no time and so has no slots; its value then holds for every t.
    if (channel.slotCount == 0) return {0, 0};
    return FindKeyPair(channel, t, FindStartingKey(channel, t));
}

// Fills the grid in one pass: slot times never decrease, so the key index only moves forward.
// Needs at least one key. Key times 0, 1, 3 with step 1 give three slots at 0, 1 and 2, holding
// keys 0, 1 and 1. Where keys share a time, the last of them is stored.
void FillLookupGrid(TransformAnimationChannel& channel) {
    const std::vector<float>& times = channel.keyTimes;
    const uint32_t last = channel.keyCount - 1;
    channel.lookup.assign(channel.slotCount, 0);
    uint32_t key = 0;
    for (uint32_t j = 0; j < channel.slotCount; ++j) {
        const float g = channel.startTime + static_cast<float>(j) * channel.step;  // never decreases with j
        if (g < times[0]) continue;
        if (g >= times[last]) {
            channel.lookup[j] = static_cast<int32_t>(last);
            continue;
        }
        while (key + 1 < channel.keyCount && times[key + 1] <= g) ++key;
        channel.lookup[j] = static_cast<int32_t>(key);
    }
}

}  // namespace

uint32_t AnimationValueWidth(AnimationTargetKind kind) {
    switch (kind) {
        case kTargetVector: return 3;
        case kTargetMatrix: return 16;
        // Width 0 lets an unsupported target pass the value count check, so it does not fail the
        // model load.
        case kTargetUnsupported: return 0;
        default: return 1;
    }
}

bool ParseAnimationTarget(AnimationTarget& target, std::string_view text, bool matrixFlag) {
    target = {};
    target.text = std::string(text);
    const size_t slash = text.find('/');
    target.nodeId = std::string(text.substr(0, slash));
    // Without a slash the whole text is the node id, and the element sid and member stay empty.
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);

    size_t at = rest.find_first_of("(.");
    target.elementSid = std::string(rest.substr(0, at));
    if (at != std::string_view::npos && rest[at] == '.') {
        // A member may be followed by indices, so it ends at the next parenthesis. In "m.AB(1)(2)"
        // the dot is at 1 and the parenthesis at 4, giving a member of 4 - 1 - 1 = 2 characters,
        // "AB". With no parenthesis, the position becomes npos and the matrix entry branch is
        // skipped.
        const size_t open = rest.find('(', at + 1);
        const std::string_view afterDot = rest.substr(at + 1);
        target.member = std::string(open == std::string_view::npos ? afterDot : afterDot.substr(0, open - at - 1));
        at = open;
    }
    if (at != std::string_view::npos) {  // "(first)(second)": one matrix entry
        target.kind = kTargetMatrixEntry;
        const size_t close = rest.find(')', at + 1);
        if (close == std::string_view::npos) return false;
        target.firstIndex = ReadIndex(rest.substr(at + 1, close - at - 1));
        // Steps over ")(" to the second number. In "matrix(3)(0)" the first closing parenthesis is
        // at 8, so the second number starts at 10. If the text ends early, this position lies past
        // the end and the find below returns npos, which refuses the target.
        const size_t secondAt = close + 2;
        const size_t secondClose = rest.find(')', secondAt);
        if (secondClose == std::string_view::npos) return false;
        target.secondIndex = ReadIndex(rest.substr(secondAt, secondClose - secondAt));
        return true;
    }

    if (target.member == "ANGLE") {
        target.kind = kTargetAngle;
    } else if (target.member == "X") {
        target.kind = kTargetX;
    } else if (target.member == "Y") {
        target.kind = kTargetY;
    } else if (target.member == "Z") {
        target.kind = kTargetZ;
    } else if (target.member.empty()) {
        // Only a target without a member depends on the flag; a named coordinate or angle is a
        // scalar whatever the source's type.
        target.kind = matrixFlag ? kTargetMatrix : kTargetVector;
    } else {
        target.kind = kTargetUnsupported;
        plat::os::LogOut("collada\\source\\graphics\\collada\\collada_animation:%d: unsupported targetString=%s\n", 78,
                         target.text.c_str());
    }
    return true;
}

// The target is parsed first because its kind decides how many values each key needs. The checks
// come before the keys are copied, since the grid and the samplers rely on finite, ordered times
// and enough values.
int32_t BuildAnimationChannel(TransformAnimationChannel& channel, std::span<const float> keyTimes,
                              std::span<const float> keyValues, const std::string& targetText, bool matrixFlag) {
    if (!ParseAnimationTarget(channel.target, targetText, matrixFlag)) {
        return RefuseChannel(targetText, "malformed matrix entry");
    }
    if (keyTimes.empty()) return RefuseChannel(targetText, "no keys");
    for (size_t i = 0; i < keyTimes.size(); ++i) {
        if (!std::isfinite(keyTimes[i])) return RefuseChannel(targetText, "key time not finite");
        // Equal neighbours are accepted; they make an instant jump between two values.
        if (i > 0 && keyTimes[i] < keyTimes[i - 1]) return RefuseChannel(targetText, "key times go down");
    }
    const AnimationTarget& target = channel.target;
    // ApplyAnimationTargets casts these indices to unsigned, so negative ones must stop here.
    // Numbers that ReadIndex clamped are refused here too.
    if (target.kind == kTargetMatrixEntry &&
        (target.firstIndex < 0 || target.firstIndex > 3 || target.secondIndex < 0 || target.secondIndex > 3)) {
        return RefuseChannel(targetText, "matrix entry out of range");
    }
    if (keyValues.size() < uint64_t{keyTimes.size()} * AnimationValueWidth(target.kind)) {
        return RefuseChannel(targetText, "fewer values than keys");
    }
    // Two finite times can still lie too far apart for a float, such as -3e38 and 3e38, and an
    // infinite range would spoil the grid.
    const float range = keyTimes.back() - keyTimes.front();
    if (!std::isfinite(range)) return RefuseChannel(targetText, "key time range too large");

    channel.keyCount = static_cast<uint32_t>(keyTimes.size());
    channel.keyTimes.assign(keyTimes.begin(), keyTimes.end());
    channel.keyValues.assign(keyValues.begin(), keyValues.end());
    float step = kLargestFloat;
    // The smallest gap becomes the slot width. With one key the step stays at its huge start
    // value, and the range of 0 then gives no slots.
    for (size_t i = 0; i + 1 < keyTimes.size(); ++i) step = std::min(step, keyTimes[i + 1] - keyTimes[i]);
    // Keys that share a time make the smallest gap 0, which would be a division by zero below.
    if (channel.keyCount > 1 && !(step > 0.0f)) step = kFallbackKeyStep;
    channel.startTime = keyTimes.front();
    channel.endTime = keyTimes.back();

    float slots = range / step;
    // Caps the grid's memory. Keys at 0, 0.001 and 100 would need about 100000 slots, so the step
    // grows to 100 / 65536, about 0.0015. A slot may then span several keys, which FindKeyPair
    // makes up for by walking on.
    if (slots > static_cast<float>(kMaxAnimationSlots)) {
        step = range / static_cast<float>(kMaxAnimationSlots);
        slots = range / step;
    }
    channel.step = step;
    // The limit is tested before the conversion, which drops the fraction: keys 0, 1, 2.5 give 2
    // slots. Times past the last slot start from that slot's key.
    channel.slotCount =
        slots >= static_cast<float>(kMaxAnimationSlots) ? kMaxAnimationSlots : static_cast<uint32_t>(slots);
    FillLookupGrid(channel);
    return 0;
}

int32_t BuildTransformAnimation(TransformAnimation& animation, const Dae::Animation::Animation& document) {
    animation.channels.clear();
    animation.channels.reserve(document.channels.size());
    for (const Dae::Animation::Channel& record : document.channels) {
        const auto refuse = [&](const char* reason) {
            plat::os::LogOut("animation %s: channel %s: %s\n", document.id.c_str(), record.target.c_str(), reason);
            return -1;
        };
        std::string_view samplerId;
        const Dae::Animation::Sampler* sampler = nullptr;
        if (Dae::ReferenceId(record.source, samplerId)) {
            // The first sampler with the id wins if the document repeats it.
            for (const Dae::Animation::Sampler& candidate : document.samplers) {
                if (candidate.id == samplerId) {
                    sampler = &candidate;
                    break;
                }
            }
        }
        if (sampler == nullptr) return refuse("sampler not found");

        // Follows one sampler input to its source within the same animation. A missing input, an
        // unreadable reference, an unknown source and a source without floats all come back as
        // null, so one test covers them.
        const auto floatsOf = [&](uint32_t semantic) -> const Dae::DataFlow::Source* {
            const Dae::Common::Input* input = Dae::Common::FindInput(sampler->inputs, semantic);
            std::string_view id;
            if (input == nullptr || !Dae::ReferenceId(input->source, id)) return nullptr;
            const Dae::DataFlow::Source* source = Dae::DataFlow::FindSource(document.sources, id);
            return source != nullptr && source->floatArray ? source : nullptr;
        };
        const Dae::DataFlow::Source* times = floatsOf(Dae::kSemanticInput);
        if (times == nullptr) return refuse("no key times");
        const Dae::DataFlow::Source* values = floatsOf(Dae::kSemanticOutput);
        if (values == nullptr) return refuse("no key values");
        // The parameter count is tested first, so the technique and accessor are dereferenced only
        // when there is a first parameter to read.
        const bool matrixFlag =
            values->ParamCount() > 0 && values->technique->accessor->params[0].type == "float4x4";

        // The channel is built in place, so a refused one stays behind half filled.
        // BuildLibraryTransformAnimations clears the whole library in that case.
        TransformAnimationChannel& channel = animation.channels.emplace_back();
        if (BuildAnimationChannel(channel, times->floatArray->values, values->floatArray->values, record.target,
                                  matrixFlag) != 0) {
            return -1;
        }
    }
    return 0;
}

int32_t BuildLibraryTransformAnimations(LibraryTransformAnimations& library,
                                        const Dae::Animation::LibraryAnimations& document) {
    library.animations.clear();
    library.animations.resize(document.animations.size());
    for (size_t i = 0; i < document.animations.size(); ++i) {
        if (BuildTransformAnimation(library.animations[i], document.animations[i]) != 0) {
            library.animations.clear();
            return -1;
        }
    }
    return 0;
}

uint32_t FindStartingKey(const TransformAnimationChannel& channel, float t) {
    if (channel.slotCount == 0) return 0;
    const float slot = (t - channel.startTime) / channel.step;
    const uint32_t lastSlot = channel.slotCount - 1;
    // Written as a negation so that a NaN slot also lands on the first entry. This and the next
    // test must precede the cast, as converting a negative or too large float to unsigned is
    // undefined.
    if (!(slot > 0.0f)) return static_cast<uint32_t>(channel.lookup[0]);
    if (slot >= static_cast<float>(lastSlot)) return static_cast<uint32_t>(channel.lookup[lastSlot]);
    return static_cast<uint32_t>(channel.lookup[static_cast<uint32_t>(slot)]);
}

// The start key is only a hint: the search walks forward, then backward, so a wrong one costs
// steps but not correctness. For key times 0, 1, 3 and t = 2.5, a start at key 0 moves to key 1
// and gives (1, 2).
AnimationKeyPair FindKeyPair(const TransformAnimationChannel& channel, float t, uint32_t startKey) {
    const std::vector<float>& times = channel.keyTimes;
    if (channel.keyCount < 2) return {0, 0};
    const uint32_t last = channel.keyCount - 1;
    // Kept at most last - 1 so that key i + 1 exists in the loops below.
    uint32_t i = startKey < last ? startKey : last - 1;
    while (t >= times[i + 1] && i + 1 != last) ++i;
    while (t < times[i] && i > 0) --i;
    if (t >= times[last]) return {last, last};
    if (t < times[0]) return {0, 0};
    return {i, i + 1};
}

float SampleScalar(const TransformAnimationChannel& channel, float t) {
    const auto [a, b] = SampledKeys(channel, t);
    const std::vector<float>& v = channel.keyValues;
    // The second key is never below the first, so this one test covers both reads.
    if (b >= v.size()) return 0.0f;
    if (a == b) return v[a];
    // Not a division by zero: two different keys are returned only when t is at or after the first
    // and before the second. With times 0, 1, 3, values 10, 20, 40 and t = 2.5, f is 0.75 and the
    // result 0.25 x 20 + 0.75 x 40 = 35.
    const float f = (t - channel.keyTimes[a]) / (channel.keyTimes[b] - channel.keyTimes[a]);
    return (1.0f - f) * v[a] + f * v[b];
}

std::array<float, 4> SampleVector(const TransformAnimationChannel& channel, float t) {
    // Only the earlier key is used, so the vector holds until the next key is reached. Key 1 reads
    // floats 3 to 5.
    const size_t a = SampledKeys(channel, t).first;
    const std::vector<float>& v = channel.keyValues;
    if (3 * a + 3 > v.size()) return {};
    return {v[3 * a], v[3 * a + 1], v[3 * a + 2], 0.0f};
}

Matrix4 SampleMatrix(const TransformAnimationChannel& channel, float t) {
    const size_t a = SampledKeys(channel, t).first;
    const std::vector<float>& v = channel.keyValues;
    Matrix4 m{};
    if (16 * a + 16 > v.size()) return m;
    for (size_t r = 0; r < 4; ++r) {
        // Swaps rows and columns: the key's value 3 goes to m[12] and its value 12 to m[3].
        for (size_t c = 0; c < 4; ++c) m[4 * r + c] = v[16 * a + 4 * c + r];
    }
    return m;
}

AnimationTimeRange GetAnimationTimeRange(const TransformAnimation& animation) {
    AnimationTimeRange range{kLargestFloat, kSmallestNormalFloat};
    for (const TransformAnimationChannel& channel : animation.channels) {
        range.start = std::min(range.start, channel.startTime);
        range.end = std::max(range.end, channel.endTime);
    }
    return range;
}

AnimationTimeRange GetLibraryTimeRange(const LibraryTransformAnimations& library) {
    AnimationTimeRange range{kLargestFloat, kSmallestNormalFloat};
    for (const TransformAnimation& animation : library.animations) {
        // An animation without channels returns the start values themselves, which leave the
        // library's range unchanged.
        const AnimationTimeRange one = GetAnimationTimeRange(animation);
        range.start = std::min(range.start, one.start);
        range.end = std::max(range.end, one.end);
    }
    return range;
}

void BindAnimationTargets(TransformAnimationTargetInstance& instance, const TransformAnimation& animation,
                          NodeInternal& root) {
    instance.animation = &animation;
    // One entry per channel at the same index, null until found; ApplyAnimationTargets pairs the
    // two lists by position.
    instance.elements.assign(animation.channels.size(), nullptr);
    for (size_t i = 0; i < animation.channels.size(); ++i) {
        const AnimationTarget& target = animation.channels[i].target;
        // Every node of a template tree is a NodeInternal.
        auto* node = static_cast<NodeInternal*>(root.FindNodeById(target.nodeId));
        if (node != nullptr) instance.elements[i] = node->FindElementBySid(target.elementSid);
    }
}

void ApplyAnimationTargets(const TransformAnimationTargetInstance& instance, float t) {
    if (instance.animation == nullptr) return;
    const std::vector<TransformAnimationChannel>& channels = instance.animation->channels;
    for (size_t i = 0; i < channels.size() && i < instance.elements.size(); ++i) {
        TransformationElement* element = instance.elements[i];
        if (element == nullptr) continue;
        const TransformAnimationChannel& channel = channels[i];
        switch (channel.target.kind) {
            case kTargetMatrixEntry:
                element->SetMatrixElement(static_cast<uint32_t>(channel.target.firstIndex),
                                          static_cast<uint32_t>(channel.target.secondIndex),
                                          SampleScalar(channel, t));
                break;
            case kTargetAngle: element->SetAngle(SampleScalar(channel, t)); break;
            // The sampled array is a temporary that lives until the call returns, so the pointer
            // is valid only during SetVector.
            case kTargetVector: element->SetVector(SampleVector(channel, t).data()); break;
            case kTargetMatrix: element->SetMatrix(SampleMatrix(channel, t)); break;
            case kTargetX: element->SetX(SampleScalar(channel, t)); break;
            case kTargetY: element->SetY(SampleScalar(channel, t)); break;
            case kTargetZ: element->SetZ(SampleScalar(channel, t)); break;
            case kTargetUnsupported: break;
        }
    }
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
