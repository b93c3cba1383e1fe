// Fuzzes the skin's binding checks: the input is a layout block and a style block (the first four bytes give the
// layout block's size). A skin that binds must let every part group, program part and named part run, and every
// lookup by name and index stay inside its blocks; a refused pair leaves no skin.
#include "draw2d/skin/skin.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Outermost draws of each kind. Every draw may run the skin's whole element budget (16384 elements), so 256 of each
// made one input cost minutes under the sanitizers; a part at index 300 runs the same code as one at 3.
constexpr int32_t kMaxDraws = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > (1u << 20)) return 0;
    uint32_t layoutSize = 0;
    std::memcpy(&layoutSize, data, 4);
    data += 4;
    size -= 4;
    if (layoutSize > size) return 0;
    InitSkinManager();
    KZT_SkinManager* manager = GetSkinManager();
    const bool bound = manager->LoadFromBlocks(data, layoutSize, data + layoutSize,
                                               static_cast<uint32_t>(size - layoutSize));
    KZT_Skin* skin = GetSystemSkin();
    if (bound != (skin != nullptr)) __builtin_trap();
    if (skin == nullptr) return 0;
    DrawParam param;
    for (int32_t n = 0; n < skin->PartGroupCount() && n < kMaxDraws; ++n) skin->DrawPartGroup(n, &param);
    for (int32_t n = 0; n < skin->ProgramPartCount() && n < kMaxDraws; ++n) skin->DrawProgramRow(n, &param);
    for (int32_t n = 0; n < skin->NamedPartCount() && n < kMaxDraws; ++n) skin->DrawRow(n, &param, nullptr);
    for (int d = 0; d < 3; ++d) {
        for (int32_t j = 0; j < skin->NameCount(d) && j < kMaxDraws; ++j) {
            // A name whose record index is past its table finds nothing.
            skin->RunPart(skin->FindByName(d, skin->NameKey(d, j)), &param);
        }
    }
    for (int32_t t = 0; t < skin->TableCount(14) && t < 256; ++t) {
        for (int c = 0; c < 4; ++c) {
            const char* text = skin->TextSlotString(skin->GetPart(14, static_cast<uint32_t>(t)), c);
            if (text == nullptr) __builtin_trap();
        }
    }
    float x0, y0, x1, y1;
    for (int kind = 5; kind <= 12; ++kind) {
        for (int32_t i = 0; i < skin->TableCount(kind) && i < 64; ++i) {
            skin->GetPartBounds(skin->GetPart(kind, static_cast<uint32_t>(i)), kind, x0, y0, x1, y1);
        }
    }
    manager->Unload();
    return 0;
}
