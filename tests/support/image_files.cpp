/*
 * Assembles image files byte by byte in strings, with header fields in little-endian order and
 * pixels reordered from RGBA to BGR or BGRA. Both BMP makers append their data to one shared
 * header builder, while the DDS maker patches fields into a zero-filled header. Pixel and index
 * vectors must hold width times height entries, since rows are indexed directly.
 */
#include "support/image_files.h"

#include <cstring>

namespace testsupport {

namespace {

// Appends the low 16 bits, low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Builds the 14-byte file header and the 40-byte info header. A negative height keeps its two's
// complement bits through the cast.
std::string BmpHeader(int32_t width, int32_t height, uint16_t bits, uint32_t offset, uint32_t fileSize) {
    std::string out = "BM";
    Put32(out, fileSize);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, bits);
    // Compression, image size, both resolutions and both colour counts stay zero; at 8 bits a zero
    // colour count means the full 256 entries.
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    return out;
}

}  // namespace

std::string MakeBmp(int32_t width, int32_t height, uint16_t bits, const std::vector<uint8_t>& rgba, bool topDown) {
    const uint32_t bytes = bits / 8u;
    // BMP rows are padded to a multiple of 4 bytes: at 24 bits a width of 3 gives 9 bytes, rounded
    // up to 12.
    const uint32_t rowBytes = bits == 24 ? (3u * width + 3u) & ~3u : 4u * width;
    std::string pixels;
    for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
        const int32_t imageRow = topDown ? fileRow : height - 1 - fileRow;
        std::string row;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<std::size_t>(imageRow) * width + x) * 4];
            row += static_cast<char>(p[2]);
            row += static_cast<char>(p[1]);
            row += static_cast<char>(p[0]);
            if (bytes == 4) row += static_cast<char>(p[3]);
        }
        row.resize(rowBytes, '\0');
        pixels += row;
    }
    return BmpHeader(width, topDown ? -height : height, bits, 54, static_cast<uint32_t>(54 + pixels.size())) + pixels;
}

std::string MakeBmp8(int32_t width, int32_t height, const std::vector<uint8_t>& indices,
                     const std::vector<uint8_t>& paletteRgba) {
    std::string palette(1024, '\0');
    // Entries are stored blue, green, red with a zero fourth byte, so the given alpha is dropped.
    // Entries past 256 are ignored and absent ones stay black.
    for (std::size_t i = 0; i * 4 < paletteRgba.size() && i < 256; ++i) {
        palette[i * 4 + 0] = static_cast<char>(paletteRgba[i * 4 + 2]);
        palette[i * 4 + 1] = static_cast<char>(paletteRgba[i * 4 + 1]);
        palette[i * 4 + 2] = static_cast<char>(paletteRgba[i * 4 + 0]);
    }
    const uint32_t rowBytes = (static_cast<uint32_t>(width) + 3u) & ~3u;
    std::string pixels;
    for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
        std::string row;
        for (int32_t x = 0; x < width; ++x) {
            row += static_cast<char>(indices[static_cast<std::size_t>(height - 1 - fileRow) * width + x]);
        }
        row.resize(rowBytes, '\0');
        pixels += row;
    }
    // The pixels start after 54 header bytes and 1024 palette bytes, hence 1078.
    return BmpHeader(width, height, 8, 1078, static_cast<uint32_t>(1078 + pixels.size())) + palette + pixels;
}

std::string MakeTga(uint16_t width, uint16_t height, uint8_t bits, const std::vector<uint8_t>& rgba, bool topDown) {
    std::string out(12, '\0');
    // Type 2 is uncompressed true colour; the zeros around it mean no id field, no colour map and
    // an origin of 0, 0.
    out[2] = 2;
    Put16(out, width);
    Put16(out, height);
    out += static_cast<char>(bits);
    out += static_cast<char>(topDown ? 0x20 : 0x00);
    for (uint32_t fileRow = 0; fileRow < height; ++fileRow) {
        const uint32_t imageRow = topDown ? fileRow : height - 1u - fileRow;
        // TGA rows follow each other without padding, unlike the BMP rows.
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<std::size_t>(imageRow) * width + x) * 4];
            out += static_cast<char>(p[2]);
            out += static_cast<char>(p[1]);
            out += static_cast<char>(p[0]);
            if (bits == 32) out += static_cast<char>(p[3]);
        }
    }
    return out;
}

std::string MakeDds(const DdsFields& fields, const std::string& payload) {
    std::string out = "DDS ";
    // Offsets below count from the end of the magic, and fields not written stay zero.
    std::string header(124, '\0');
    auto at = [&header](std::size_t offset, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    at(0, 124);
    at(4, 0x1007);
    at(8, fields.height);
    at(12, fields.width);
    at(24, fields.mipCount);
    at(72, 32);
    // A fourCc adds 0x4 to the caller's flags, so the default 0x41 becomes 0x45.
    at(76, fields.pixelFlags | (fields.fourCc != nullptr ? 0x4u : 0u));
    if (fields.fourCc != nullptr) std::memcpy(&header[80], fields.fourCc, 4);
    at(84, fields.bitCount);
    out += header;
    // Each of the extension's five 32-bit fields reads as 0x01010101.
    if (fields.fourCc != nullptr && std::memcmp(fields.fourCc, "DX10", 4) == 0) out += std::string(20, '\x01');
    return out + payload;
}

}  // namespace testsupport
