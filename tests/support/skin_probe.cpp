/*
 * Records what a skin hands to program parts by registering a callback under a program id. The
 * callback is a plain function, so it reaches the living probe through g_probeDraws and appends
 * one ProbeDraw per call, which Of and Tags then filter.
 */
#include "support/skin_probe.h"

#include "draw2d/skin/skin_format.h"

namespace testsupport {

namespace {

// The draws of the probe that stands under its program id.
std::vector<ProbeDraw>* g_probeDraws = nullptr;

void NoteProbeDraw(KZT_Skin&, SkinRecord part, DrawParam* param) {
    if (g_probeDraws == nullptr || param == nullptr) return;
    const uint16_t parameter = skinfmt::Read<uint16_t>(part, 10);
    ProbeDraw draw;
    draw.tag = parameter & 0xFF;
    draw.data = param->userData;
    // A parameter of 0x0805 gives tag 5 and copies 8 bytes. The part must really pass a pointer to
    // that many bytes; with size 0 the user data is not dereferenced.
    if (const std::size_t size = parameter >> 8; size != 0 && param->userData != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(param->userData);
        draw.bytes.assign(bytes, bytes + size);
    }
    if (param->userData2 != nullptr) {
        draw.keyed = true;
        // Copied by value, so the record does not depend on the caller's key item after the draw.
        draw.key = *static_cast<const SkinKeyItem*>(param->userData2);
    }
    draw.flags = param->flags;
    draw.alpha = param->alpha;
    draw.brightness = param->brightness;
    draw.palette = param->paletteIndex;
    draw.x = param->x;
    draw.y = param->y;
    g_probeDraws->push_back(std::move(draw));
}

}  // namespace

// The old program is fetched in the initialiser list, before the body registers the probe over it.
SkinProbe::SkinProbe(int programId) : programId_(programId), saved_(GetSkinProgram(programId)) {
    g_probeDraws = &draws;
    RegisterSkinProgram(programId_, &NoteProbeDraw);
}

SkinProbe::~SkinProbe() {
    RegisterSkinProgram(programId_, saved_);
    // Cleared only if it is still this probe's, so a later probe under another id keeps collecting
    // when an earlier one goes first.
    if (g_probeDraws == &draws) g_probeDraws = nullptr;
}

std::vector<ProbeDraw> SkinProbe::Of(int32_t tag) const {
    std::vector<ProbeDraw> out;
    for (const ProbeDraw& draw : draws) {
        if (draw.tag == tag) out.push_back(draw);
    }
    return out;
}

std::vector<int32_t> SkinProbe::Tags() const {
    std::vector<int32_t> out;
    for (const ProbeDraw& draw : draws) out.push_back(draw.tag);
    return out;
}

}  // namespace testsupport
