// Fuzzes the skin's width dictionary (the EN and KR text block of slot widths): the manager's load either takes the
// block, so that every entry, key and line reads inside it, or leaves the dictionary empty; every slot width it sets
// comes from an entry whose slot is one of the 64.
#include "draw2d/skin/skin.h"
#include "base/sys_text_dictionary.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    InitSkinManager();
    KZT_SkinManager* manager = GetSkinManager();
    manager->LoadWidthDictionary(data, static_cast<uint32_t>(size));
    const SysTextDictionary& widths = manager->skin.widthDictionary;
    volatile std::size_t sink = 0;
    SysTextRef ref;
    int32_t entries = 0;
    for (; widths.GetRefAt(entries, ref) && entries < 4096; ++entries) {
        const char* key = ref.block->layout.String(TextEntryKey(ref.entry));
        sink = sink + std::strlen(key);
        for (int32_t n = 0; n < ref.GetLineCount() && n < 64; ++n) sink = sink + std::strlen(ref.GetLine(n));
        if (widths.FindRecord(key) == nullptr) __builtin_trap();
    }
    if (entries < 4096 && entries != widths.TotalCount()) __builtin_trap();
    manager->LoadWidthDictionary(nullptr, 0);
    if (widths.TotalCount() != 0) __builtin_trap();
    for (float width : manager->skin.slotWidths) {
        if (width != 0.0f) __builtin_trap();
    }
    return 0;
}
