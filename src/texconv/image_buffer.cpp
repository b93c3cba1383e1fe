/*
 * Implements the owning image and palette records, the conversion of 32-bit images to palette
 * indices, and the format lookup. Both records get zero-filled blocks from the same pair of
 * helpers, which keep the allocation registry in step, and an ownership flag decides whether a
 * release frees the block or leaves a borrowed one alone. Indexing reads a palette that must
 * already have storage and extends it in place, so one palette can collect colours over several
 * images.
 */
#include "texconv/image_buffer.h"

#include "base/memory.h"
#include "texconv/texel_codec.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// A zero-filled, 16-byte aligned block entered in the allocation registry, or null.
uint8_t* AllocateZeroedBlock(uint64_t byteCount) {
    // Byte sizes are kept in 32-bit fields, so a larger count is refused here before it could be
    // cut short.
    if (byteCount > 0xFFFFFFFFu) return nullptr;
    return static_cast<uint8_t*>(AllocateZeroedBuffer(static_cast<std::size_t>(byteCount)));
}

// Leaves the registry first, so that a release-all cannot free the block a second time.
void FreeBlock(uint8_t* block) {
    if (block == nullptr) return;
    UnregisterAllocation(block);
    AlignedFree(block);
}

}  // namespace

// ---- ImageBuffer ----

ImageBuffer::ImageBuffer(ImageBuffer&& other) noexcept {
    // The header copy leaves out the pointer and the ownership flag. Those are taken by exchange,
    // so the other record's destructor finds nothing to free.
    CopyHeaderFrom(other);
    pixels = std::exchange(other.pixels, nullptr);
    ownsPixels = std::exchange(other.ownsPixels, uint8_t{0});
}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& other) noexcept {
    if (this != &other) {
        // Must come before the header and pointer are overwritten, or the block owned so far would
        // leak; the self-assignment test keeps it from freeing the very pixels being moved.
        Release();
        CopyHeaderFrom(other);
        pixels = std::exchange(other.pixels, nullptr);
        ownsPixels = std::exchange(other.ownsPixels, uint8_t{0});
    }
    return *this;
}

int32_t ImageBuffer::Allocate(uint64_t byteCount) {
    Release();
    // Release leaves a borrowed pointer in place, so it is dropped here; otherwise a failed
    // allocation would still show the old pixels.
    pixels = nullptr;
    uint8_t* block = AllocateZeroedBlock(byteCount);
    if (block == nullptr) return -1;
    pixels = block;
    size = static_cast<uint32_t>(byteCount);
    ownsPixels = 1;
    return 0;
}

void ImageBuffer::Release() {
    if (ownsPixels != 0) {
        Free(*this);
        // Free clears the pointer but not this flag, so it is reset here, and pixels borrowed
        // later are not freed by mistake.
        ownsPixels = 0;
    }
}

void ImageBuffer::Free(ImageBuffer& record) {
    FreeBlock(record.pixels);
    record.pixels = nullptr;
}

void ImageBuffer::CopyHeaderFrom(const ImageBuffer& source) {
    size = source.size;
    width = source.width;
    height = source.height;
    texelCount = source.texelCount;
    formatCode = source.formatCode;
    level = source.level;
    attributeA = source.attributeA;
    attributeB = source.attributeB;
    rowPitch = source.rowPitch;
    // Copies the view and not the bytes, so the family's record has to outlive this image too.
    descriptor = source.descriptor;
    reserved[0] = source.reserved[0];
    reserved[1] = source.reserved[1];
    mipmapped = source.mipmapped;
    swizzled = source.swizzled;
    spare = source.spare;
}

std::span<const uint8_t> ImageBuffer::Bytes() const {
    if (pixels == nullptr) return {};
    return {pixels, size};
}

std::span<uint8_t> ImageBuffer::Bytes() {
    if (pixels == nullptr) return {};
    return {pixels, size};
}

// ---- PaletteBuffer ----

int32_t PaletteBuffer::Allocate(uint32_t newEntrySize, uint32_t newCapacity) {
    Release();
    entries = nullptr;
    byteSize = 0;
    count = 0;
    // Multiplied in 64 bits: 0x10000 entries of 0x10000 bytes would wrap to 0 in 32 bits, but here
    // the block helper sees the true size and refuses it.
    const uint64_t bytes = uint64_t{newEntrySize} * newCapacity;
    uint8_t* block = AllocateZeroedBlock(bytes);
    if (block == nullptr) return -1;
    entries = block;
    byteSize = static_cast<uint32_t>(bytes);
    entrySize = newEntrySize;
    capacity = newCapacity;
    ownsEntries = 1;
    return 0;
}

void PaletteBuffer::Release() {
    if (ownsEntries != 0) {
        FreeBlock(entries);
        entries = nullptr;
        ownsEntries = 0;
    }
}

uint32_t PaletteBuffer::HeldEntries() const {
    if (entries == nullptr || entrySize == 0) return 0;
    // With 1024 bytes of 4-byte entries this is 256, so a capacity of 16 gives 16 and a capacity
    // of 300 gives 256.
    const uint32_t stored = byteSize / entrySize;
    return stored < capacity ? stored : capacity;
}

int32_t PaletteBuffer::GetEntry(uint32_t index, uint32_t& out) const {
    out = 0;
    if (entrySize != 4 || index >= HeldEntries()) return -1;
    std::memcpy(&out, entries + uint64_t{index} * 4, 4);
    return 0;
}

int32_t PaletteBuffer::IndexImage(const ImageBuffer& source, ImageBuffer& destination) {
    const uint32_t rowLength = source.rowPitch > source.width ? source.rowPitch : source.width;
    const uint64_t texels = texconv::Area(rowLength, source.height);
    // Entries of another size count as none held, so the check below rejects such a palette along
    // with an empty one.
    const uint32_t held = entrySize == 4 ? HeldEntries() : 0;
    if (source.pixels == nullptr || !texconv::Holds(source, texels * 4) || held == 0 || count > held) {
        destination.Release();
        return -1;
    }
    if (texconv::MakeTarget(source, destination, texels, 1) != 0) return -1;
    destination.width = source.width;

    const uint8_t* in = source.pixels;
    uint8_t* out = destination.pixels;
    uint32_t lastIndex = 0;  // most images repeat the previous colour
    for (uint32_t row = 0; row < source.height; ++row) {
        for (uint32_t j = 0; j < rowLength; ++j, in += 4, ++out) {
            // Padding texels get index 0 without being read, so stray colours there never take up
            // palette entries. With width 5 and pitch 8, the last three texels of each row are
            // such padding.
            if (j >= source.width) {
                *out = 0;
                continue;
            }
            uint32_t colour;
            std::memcpy(&colour, in, 4);
            uint32_t entry;
            // The previous texel's index is the first entry equal to its colour, so it also answers a repeat.
            if (lastIndex < count && std::memcmp(entries + lastIndex * 4, &colour, 4) == 0) {
                *out = static_cast<uint8_t>(lastIndex);
                continue;
            }
            // The count doubles as the "not found" mark and as the slot a new colour will take:
            // with 3 entries in use, an unseen colour goes to slot 3 and the count becomes 4.
            uint32_t found = count;
            for (uint32_t k = 0; k < count; ++k) {
                std::memcpy(&entry, entries + k * 4, 4);
                // All four bytes are compared, so colours that differ only in alpha get separate
                // entries.
                if (entry == colour) {
                    found = k;
                    break;
                }
            }
            if (found == count) {
                // An index is one byte, so 256 entries is the limit even when the storage holds
                // more.
                if (count >= held || count >= 256) {
                    destination.Release();
                    return -1;
                }
                std::memcpy(entries + count * 4, &colour, 4);
                ++count;
            }
            lastIndex = found;
            *out = static_cast<uint8_t>(found);
        }
    }
    return 0;
}

// ---- format tables ----

const FormatEntry* FindFormat(std::span<const FormatEntry> table, uint32_t code) {
    for (const FormatEntry& row : table) {
        // Tested before the match, so a search for the end code itself returns null and rows after
        // the end row are not reached.
        if (row.code == kFormatTableEnd) return nullptr;
        if (row.code == code) return &row;
    }
    return nullptr;
}
