// Small BMP, TGA and DDS images built in memory for tests of the image decoders and of everything that loads
// images. Pixels are given RGBA, top row first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// An uncompressed BMP of 24 or 32 bits; rows are stored bottom-up (biHeight > 0) unless topDown (biHeight < 0).
std::string MakeBmp(int32_t width, int32_t height, uint16_t bits, const std::vector<uint8_t>& rgba,
                    bool topDown = false);
// An 8-bit BMP: one palette index a pixel (top row first) and up to 256 RGBA palette entries.
std::string MakeBmp8(int32_t width, int32_t height, const std::vector<uint8_t>& indices,
                     const std::vector<uint8_t>& paletteRgba);

// An uncompressed true-colour TGA of 24 or 32 bits; topDown sets descriptor bit 5.
std::string MakeTga(uint16_t width, uint16_t height, uint8_t bits, const std::vector<uint8_t>& rgba, bool topDown);

// A DDS file: magic, the 124-byte header with the given fields, the 20-byte extension when fourCc is "DX10", then
// the payload as given.
struct DdsFields {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipCount = 0;
    uint32_t pixelFlags = 0x41;  // RGB | alpha pixels
    const char* fourCc = nullptr;
    uint32_t bitCount = 32;
};
std::string MakeDds(const DdsFields& fields, const std::string& payload);

}  // namespace testsupport
