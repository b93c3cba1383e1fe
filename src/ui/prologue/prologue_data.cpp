#include "ui/prologue/prologue_data.h"

#include <cstring>

namespace {

uint16_t PrologueU16(std::span<const uint8_t> b, std::size_t at) {
    return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] | b[at + 1] << 8) : 0;
}
int16_t PrologueI16(std::span<const uint8_t> b, std::size_t at) { return static_cast<int16_t>(PrologueU16(b, at)); }

}  // namespace

PrologueCommand ReadPrologueCommand(std::span<const uint8_t> c) {
    PrologueCommand out;
    if (c.size() < static_cast<std::size_t>(kPrologueCommandSize)) return out;
    out.effectId = PrologueU16(c, 0);
    out.effectOperation = PrologueU16(c, 2);
    out.effectA = PrologueI16(c, 4);
    out.effectB = PrologueI16(c, 6);
    out.picture = c[8];
    out.type = c[10];
    out.pictureDelay = PrologueU16(c, 12);
    out.pictureFade = PrologueU16(c, 14);
    out.delay = PrologueU16(c, 20);
    out.length = PrologueU16(c, 22);
    out.a = PrologueI16(c, 24);
    out.b = PrologueI16(c, 26);
    out.c = PrologueI16(c, 28);
    return out;
}

bool PrologueData::Bind(std::span<const uint8_t> block) {
    *this = PrologueData{};
    if (block.size() < static_cast<std::size_t>(kPrologueHeaderSize)) return false;
    PrologueHeader h;
    h.lineCount = PrologueU16(block, 0);
    h.textLength = block[2];
    h.flags = block[3];
    h.glyphWidth = block[4];
    h.glyphHeight = block[5];
    h.spacing = static_cast<int8_t>(block[6]);
    h.pitch = static_cast<int8_t>(block[7]);
    h.fastForward = static_cast<int8_t>(block[8]);
    h.leftX = block[9];
    h.endWait = PrologueU16(block, 10);
    h.bgmIndex = PrologueI16(block, 12);
    h.bgmResumeDelay = PrologueU16(block, 14);
    std::memcpy(&h.scrollSpeed, block.data() + 16, 4);
    h.tabStop1 = PrologueI16(block, 20);
    h.tabStop2 = PrologueI16(block, 22);
    const std::size_t stride = static_cast<std::size_t>(h.textLength) + kPrologueCommandSize;
    if (static_cast<std::size_t>(kPrologueHeaderSize) + h.lineCount * stride > block.size()) return false;
    for (std::size_t n = 0; n < h.lineCount; ++n) {
        const uint8_t* text = block.data() + kPrologueHeaderSize + n * stride;
        if (std::memchr(text, 0, h.textLength) == nullptr) return false;
    }
    block_ = block;
    header_ = h;
    bound_ = true;
    return true;
}

std::string_view PrologueData::Text(int n) const {
    if (!bound_ || n < 0 || n >= header_.lineCount) return {};
    const std::size_t stride = static_cast<std::size_t>(header_.textLength) + kPrologueCommandSize;
    const auto* text = reinterpret_cast<const char*>(block_.data() + kPrologueHeaderSize + n * stride);
    return std::string_view(text, std::strlen(text));
}

PrologueCommand PrologueData::Command(int n) const {
    if (!bound_ || n < 0 || n >= header_.lineCount) return PrologueCommand{};
    const std::size_t stride = static_cast<std::size_t>(header_.textLength) + kPrologueCommandSize;
    return ReadPrologueCommand(
        block_.subspan(kPrologueHeaderSize + n * stride + header_.textLength, kPrologueCommandSize));
}
