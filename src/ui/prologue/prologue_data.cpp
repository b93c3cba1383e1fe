/*
 * Decodes a prologue block into a header and per-line records. Bind has to succeed first: it
 * checks the block's size and every line's terminator once, so Text and Command can find a line
 * from its index with no more than a check of that index and the bound flag. The block is viewed,
 * not copied, so its bytes must outlive the view.
 */
#include "ui/prologue/prologue_data.h"

#include "base/byte_reader.h"

#include <cstring>

PrologueCommand ReadPrologueCommand(std::span<const uint8_t> c) {
    PrologueCommand out;
    // A span that is too short gives the default command, whose zero type and effect id start
    // nothing.
    if (c.size() < static_cast<std::size_t>(kPrologueCommandSize)) return out;
    ByteReader r(c, "prologue command");
    out.effectId = r.U16At(0);
    out.effectOperation = r.U16At(2);
    out.effectA = r.I16At(4);
    out.effectB = r.I16At(6);
    out.picture = r.U8At(8);
    out.type = r.U8At(10);
    out.pictureDelay = r.U16At(12);
    out.pictureFade = r.U16At(14);
    out.delay = r.U16At(20);
    out.length = r.U16At(22);
    out.a = r.I16At(24);
    out.b = r.I16At(26);
    out.c = r.I16At(28);
    return out;
}

bool PrologueData::Bind(std::span<const uint8_t> block) {
    *this = PrologueData{};
    if (block.size() < static_cast<std::size_t>(kPrologueHeaderSize)) return false;
    ByteReader r(block, "prologue header");
    PrologueHeader h;
    h.lineCount = r.U16At(0);
    h.textLength = r.U8At(2);
    h.flags = r.U8At(3);
    h.glyphWidth = r.U8At(4);
    h.glyphHeight = r.U8At(5);
    h.spacing = r.I8At(6);
    h.pitch = r.I8At(7);
    h.fastForward = r.I8At(8);
    h.leftX = r.U8At(9);
    h.endWait = r.U16At(10);
    h.bgmIndex = r.I16At(12);
    h.bgmResumeDelay = r.U16At(14);
    h.scrollSpeed = r.F32At(16);
    h.tabStop1 = r.I16At(20);
    h.tabStop2 = r.I16At(22);
    const std::size_t stride = static_cast<std::size_t>(h.textLength) + kPrologueCommandSize;
    // Example: 3 lines with L = 64 have a stride of 94 and need 24 + 282 = 306 bytes; surplus
    // bytes are accepted.
    if (static_cast<std::size_t>(kPrologueHeaderSize) + h.lineCount * stride > block.size()) return false;
    for (std::size_t n = 0; n < h.lineCount; ++n) {
        const uint8_t* text = block.data() + kPrologueHeaderSize + n * stride;
        // With L = 0 the search finds nothing, so such a block is refused as soon as it has a
        // line.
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
    // Bind found a NUL within the L bytes, so strlen cannot run on into the command.
    return std::string_view(text, std::strlen(text));
}

PrologueCommand PrologueData::Command(int n) const {
    if (!bound_ || n < 0 || n >= header_.lineCount) return PrologueCommand{};
    const std::size_t stride = static_cast<std::size_t>(header_.textLength) + kPrologueCommandSize;
    return ReadPrologueCommand(
        block_.subspan(kPrologueHeaderSize + n * stride + header_.textLength, kPrologueCommandSize));
}
