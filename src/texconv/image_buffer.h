// Images, palettes and format tables of the texture conversion library.
//
// The library turns console texture formats into one working form and back: 4 bytes per texel in the memory order
// R, G, B, A, rows of exactly width texels, first row first. A caller picks the format table of a family, finds the
// row of a format code (FindFormat) and calls the row's operations. Every operation returns 0 on success and -1 on
// failure; the library keeps no global state of its own (its buffers are entered in the allocation registry).
#pragma once
#include <cstdint>
#include <span>

// An image (or, for a written file, the file's bytes) with the facts the families need to read or write it.
struct ImageBuffer {
    uint8_t* pixels = nullptr;
    uint32_t size = 0;        // byte size of the pixel buffer
    uint32_t width = 0;       // texels per row
    uint32_t height = 0;      // rows
    uint32_t texelCount = 0;  // texels the pixel data covers
    uint32_t formatCode = 0;  // in the numbering of the image's family
    uint32_t level = 0;       // mip level this image holds
    uint32_t attributeA = 0;  // per family (BMP: rows top-down; GCM: dimension; TIM2 encode: CLUT type)
    uint32_t attributeB = 0;  // per family (BMP: A, B, G, R texel order; GCM: cube-map flag)
    uint32_t rowPitch = 0;    // stored row length in texels when it exceeds the width, else 0 or the width
    // Bytes of a family's record describing the source: the GNM texture record (bytes 4-5 the tiling mode, 28-31
    // the row pitch of untiled data) or the 48-byte TIM2 picture header. Not owned.
    std::span<const uint8_t> descriptor;
    uint64_t reserved[2] = {0, 0};
    uint8_t mipmapped = 0;   // one level of a mip chain
    uint8_t swizzled = 0;    // texels in the family's swizzled (or tiled) order
    uint8_t spare = 0;
    uint8_t ownsPixels = 0;  // the pixel buffer belongs to this record

    ImageBuffer() = default;
    ~ImageBuffer() { Release(); }
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    ImageBuffer(ImageBuffer&& other) noexcept;
    ImageBuffer& operator=(ImageBuffer&& other) noexcept;

    // Releases an owned buffer, then takes byteCount zero-filled, 16-byte aligned bytes, entered in the allocation
    // registry (base/memory.h). A count beyond 32 bits or an allocation failure leaves the record without
    // pixels and returns -1.
    int32_t Allocate(uint64_t byteCount);
    // Frees the pixels when the record owns them.
    void Release();
    // Takes the block of a record out of the allocation registry, frees it and clears its pointer (nothing happens
    // without a block).
    static void Free(ImageBuffer& record);

    // Copies every header field (size to the spare flag); pixels and ownership stay.
    void CopyHeaderFrom(const ImageBuffer& source);
    // The pixel bytes (empty without pixels).
    std::span<const uint8_t> Bytes() const;
    std::span<uint8_t> Bytes();
};

// A colour table. Entries built by IndexImage are 32-bit values in the byte order of the indexed image.
struct PaletteBuffer {
    uint8_t* entries = nullptr;
    uint32_t byteSize = 0;
    uint32_t entrySize = 0;  // bytes per entry
    uint32_t capacity = 0;   // entries the storage holds
    uint32_t count = 0;      // entries in use
    uint8_t ownsEntries = 0;

    PaletteBuffer() = default;
    ~PaletteBuffer() { Release(); }
    PaletteBuffer(const PaletteBuffer&) = delete;
    PaletteBuffer& operator=(const PaletteBuffer&) = delete;

    // Releases owned entries, then takes entrySize x capacity zero-filled bytes (registered as an image's are);
    // count becomes 0.
    int32_t Allocate(uint32_t entrySize, uint32_t capacity);
    void Release();
    // Entries the storage really covers: the capacity, limited by the byte size.
    uint32_t HeldEntries() const;
    // The 32-bit entry at index (memory order). -1 without storage, with entries other than 4 bytes, or for an
    // index the storage does not hold; out is then 0.
    int32_t GetEntry(uint32_t index, uint32_t& out) const;
    // Turns a 32-bit image into one palette index byte per texel, adding unseen colours to this palette in order of
    // first appearance (exact matches only). Rows are max(width, row pitch) texels long in the source and in the
    // result. Fails when the palette is full, has no 32-bit storage, or the source is shorter than its rows; the
    // destination is then released and the palette keeps the colours added so far.
    int32_t IndexImage(const ImageBuffer& source, ImageBuffer& destination);
};

// Conversion operations of a format table row.
using ConvertOp = int32_t (*)(ImageBuffer& source, PaletteBuffer& palette, ImageBuffer& destination);
using WriteOp = int32_t (*)(std::span<ImageBuffer> images, ImageBuffer& file);

inline constexpr uint32_t kFormatTableEnd = 0xFFFFFFFFu;
inline constexpr uint32_t kIndexedTexels = 0x80000000u;  // texel descriptor flag; the low bits count the entries

// One row of a format table. An empty operation means the conversion is not offered for that code.
struct FormatEntry {
    uint32_t code = kFormatTableEnd;
    uint32_t zero = 0;
    ConvertOp decode = nullptr;  // format to working form
    ConvertOp encode = nullptr;  // working form to format
    WriteOp write = nullptr;     // working-form images to a file image
    uint32_t texelDescriptor = 0;  // bytes per texel, or kIndexedTexels + palette entries
    uint32_t paletteEntrySize = 0;
};

// Scans a table from its first row; returns the first row with the code, or null at the end row.
const FormatEntry* FindFormat(std::span<const FormatEntry> table, uint32_t code);
