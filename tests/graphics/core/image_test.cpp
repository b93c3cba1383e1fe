/*
 * Feeds BMP, TGA and DDS images built in memory to the texture loader and compares the resulting
 * pixels, storage formats, status codes and log text. Most cases go through Decode, which captures
 * the log around one load and leaves the texture in an object that releases it. Good images are
 * read back and compared byte for byte, while bad ones are made by changing or cutting a good file
 * and must give no texture. A few cases use the reader directly or load from a temporary folder,
 * to check how the decoder is chosen, how paths are resolved and how failures name the file.
 */
#include "graphics/core/graphics_loader.h"
#include "graphics/core/image_reader.h"
#include "graphics/graphics_fixture.h"
#include "platform/gpu/texture.h"
#include "support/image_files.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sce::SampleUtil::Graphics::kStatusReadPastEnd;
using sce::SampleUtil::Graphics::kStatusRefused;
using sce::SampleUtil::Graphics::kStatusUnsupportedImage;

namespace {

using namespace graphicstest;
using sce::SampleUtil::ReleaseResource;
using plat::gpu::Format;

// Distinct RGBA values for every pixel of a width x height image.
std::vector<uint8_t> Pattern(uint32_t width, uint32_t height, bool opaque) {
    std::vector<uint8_t> rgba;
    for (uint32_t i = 0; i < width * height; ++i) {
        // Pixel 4 becomes 90, 172, 12 with alpha 44. The casts wrap modulo 256, so red passes 255
        // from pixel 13 on; the images made here have at most six pixels.
        rgba.push_back(static_cast<uint8_t>(10 + i * 20));
        rgba.push_back(static_cast<uint8_t>(200 - i * 7));
        rgba.push_back(static_cast<uint8_t>(i * 3));
        rgba.push_back(opaque ? 255 : static_cast<uint8_t>(40 + i));
    }
    return rgba;
}

// Lays the pixels out as plain RGBA bytes, the form Pattern uses, so a whole image can be compared
// in one step.
std::vector<uint8_t> Flat(const std::vector<Pixel>& pixels) {
    std::vector<uint8_t> out;
    for (const Pixel& p : pixels) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Decodes through the loader (the log captured) and hands back the texture or null. Nothing goes to standard
// output; what goes to standard error is kept.
struct Decoded {
    int32_t result = 0;
    G::Texture* texture = nullptr;
    std::string output;  // standard error
    // The object owns one reference and can be copied by the language's default rules, but a copy
    // would release the texture twice. That is why Decode fills it by reference.
    ~Decoded() {
        if (texture != nullptr) ReleaseResource(texture);
    }
};

void Decode(const std::string& file, Decoded& out) {
    // Capture has to begin before the load and be taken after it, so the text belongs to this one
    // image and cannot leak into the next case.
    testsupport::CaptureLog();
    out.result = Context().CreateTextureFromMemory(&out.texture, file.data(), static_cast<uint32_t>(file.size()));
    const testsupport::CapturedLogs logs = testsupport::TakeCapturedLogs();
    EXPECT_EQ(logs.output, "");
    out.output = logs.error;
}

Format StorageFormat(G::Texture* texture) {
    // The public interface does not show the format, so the implementation class is used. The
    // texture must not be null.
    return static_cast<G::Impl::TextureImpl*>(texture)->GetStorage()->GetDxgiFormat();
}

// The one line a TGA header of another kind is told with.
std::string TgaHeaderLine(const std::string& file) {
    std::string line = "Unsupported texture format: TGA header";
    // The line shows the first 12 bytes of the header, so the file must have at least that many.
    for (int i = 0; i < 12; ++i) {
        char hex[4];
        // A space, two digits and the terminator fill the four characters. Without the cast to an
        // unsigned byte, 0xff could be negative and print as ffffffff.
        std::snprintf(hex, sizeof hex, " %02x", static_cast<uint8_t>(file[static_cast<std::size_t>(i)]));
        line += hex;
    }
    return line + "\n";
}

// The 3x2 size tells width from height, and in 24-bit files it makes row padding necessary, so a
// reader that ignored either would return wrong pixels.
TEST(ImageDecoders, BmpRowsAndDepthsDecodeExactly) {
    const std::vector<uint8_t> opaque = Pattern(3, 2, true);
    const std::vector<uint8_t> translucent = Pattern(3, 2, false);
    // In the palette case, index 2 picks the third entry, blue, and its alpha reads 255 although
    // the fourth byte of the entry is 0.
    const struct {
        const char* name;
        std::string file;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"24-bit bottom-up", testsupport::MakeBmp(3, 2, 24, opaque), opaque},
        {"24-bit top-down", testsupport::MakeBmp(3, 2, 24, opaque, true), opaque},
        {"32-bit keeps alpha", testsupport::MakeBmp(3, 2, 32, translucent), translucent},
        {"8-bit palette", testsupport::MakeBmp8(3, 2, {2, 0, 1, 1, 2, 0}, {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0}),
         {0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        Decoded decoded;
        Decode(c.file, decoded);
        ASSERT_EQ(decoded.result, 0) << c.name;
        ASSERT_NE(decoded.texture, nullptr) << c.name;
        EXPECT_EQ(decoded.texture->GetWidth(), 3u) << c.name;
        EXPECT_EQ(decoded.texture->GetHeight(), 2u) << c.name;
        EXPECT_EQ(StorageFormat(decoded.texture), Format::R8G8B8A8_TYPELESS) << c.name;
        EXPECT_EQ(Flat(ReadPixels(decoded.texture)), c.expected) << c.name;
        EXPECT_EQ(decoded.output, "") << c.name;  // chosen by its signature: nothing is offered to the TGA decoder
    }
    // The 3x2 24-bit file has rows of 12 bytes from offset 54, and its first file row is image row 1.
    const std::string file = testsupport::MakeBmp(3, 2, 24, opaque);
    EXPECT_EQ(file.size(), 54u + 24u);
    // Pixels are stored as blue, green, red, so red is the third byte. Image pixel (0, 1) is pixel
    // 3 of the pattern, with red 10 + 3 * 20 = 70.
    EXPECT_EQ(static_cast<uint8_t>(file[54 + 2]), opaque[12]);  // red of image pixel (0, 1)
}

// Each bad file changes one property of a valid 2x2 image: byte 28 holds the bit count, byte 14
// the header size, byte 30 the compression and byte 18 the start of the width.
TEST(ImageDecoders, BmpOfOtherKindsIsRefused) {
    const std::vector<uint8_t> pixels = Pattern(2, 2, true);
    std::string sixteen = testsupport::MakeBmp(2, 2, 24, pixels);
    sixteen[28] = 16;
    std::string notInfo = testsupport::MakeBmp(2, 2, 24, pixels);
    notInfo[14] = 12;
    std::string compressed = testsupport::MakeBmp(2, 2, 24, pixels);
    compressed[30] = 1;
    std::string negativeWidth = testsupport::MakeBmp(2, 2, 24, pixels);
    negativeWidth[18] = negativeWidth[19] = negativeWidth[20] = negativeWidth[21] = '\xFE';  // biWidth -2
    std::string shortRows = testsupport::MakeBmp(2, 2, 24, pixels);
    shortRows.resize(shortRows.size() - 1);
    // A single row would need more than 6 GB, which does not fit in 32 bits. The size check must
    // not wrap round to a small number that seems to fit.
    std::string hugeRows = testsupport::MakeBmp(2, 2, 24, pixels);
    hugeRows[18] = hugeRows[19] = hugeRows[20] = '\xFF';  // width 0x7FFFFFFF+: rows far past the data
    hugeRows[21] = '\x7F';
    hugeRows[22] = hugeRows[23] = hugeRows[24] = '\xFF';
    hugeRows[25] = '\x7F';
    // Code -7 stands for a kind that is not supported and -6 for data that ends too early. The
    // last case still has 16 in its bit count field but gives -6, so the missing header bytes are
    // noticed first.
    const struct {
        const char* name;
        std::string file;
        int32_t code;
        const char* message;
    } cases[] = {
        {"16 bits", sixteen, -7, "unsupported biBitCount(16)\n"},
        {"core header", notInfo, -7, "unsupported BMP, bfType(0x4d42), biSize(12)\n"},
        {"compressed", compressed, -7, "unsupported BMP, biCompression(1), biPlanes(1)\n"},
        {"negative width", negativeWidth, -7, ""},
        {"rows missing", shortRows, -6, ""},
        {"rows far past the data", hugeRows, -6, ""},
        {"header cut short", sixteen.substr(0, 40), -6, ""},
    };
    for (const auto& c : cases) {
        Decoded decoded;
        Decode(c.file, decoded);
        EXPECT_EQ(decoded.result, c.code) << c.name;
        EXPECT_EQ(decoded.texture, nullptr) << c.name;
        // Only an unsupported header field is explained in the log; a negative width or missing
        // data is reported by its code alone.
        EXPECT_EQ(decoded.output, c.message) << c.name;
    }
}

// Both row orders must give the same picture from the same pixels, and the 24-bit file must gain
// an alpha of 255. The storage is UNORM here, whereas BMP textures are typeless.
TEST(ImageDecoders, TgaKeepsOrFlipsRowsByItsDescriptor) {
    const std::vector<uint8_t> translucent = Pattern(3, 2, false);
    const std::vector<uint8_t> opaque = Pattern(3, 2, true);
    const struct {
        const char* name;
        std::string file;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"32-bit top-down", testsupport::MakeTga(3, 2, 32, translucent, true), translucent},
        {"32-bit bottom-up", testsupport::MakeTga(3, 2, 32, translucent, false), translucent},
        {"24-bit", testsupport::MakeTga(3, 2, 24, opaque, false), opaque},
    };
    for (const auto& c : cases) {
        Decoded decoded;
        Decode(c.file, decoded);
        ASSERT_EQ(decoded.result, 0) << c.name;
        EXPECT_EQ(decoded.output, "") << c.name;
        EXPECT_EQ(StorageFormat(decoded.texture), Format::R8G8B8A8_UNORM) << c.name;
        EXPECT_EQ(Flat(ReadPixels(decoded.texture)), c.expected) << c.name;
    }
    // Descriptor 0x00 stores the bottom row first: the same bytes read with 0x20 come out upside down.
    std::string flipped = testsupport::MakeTga(3, 2, 32, translucent, false);
    flipped[17] = 0x20;
    Decoded decoded;
    Decode(flipped, decoded);
    const std::vector<uint8_t> pixels = Flat(ReadPixels(decoded.texture));
    // A row is 3 * 4 = 12 bytes. The bottom row was stored first and is now taken as the top one,
    // so the first 12 bytes read must equal bytes 12 to 23 of the pattern.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 12, translucent.begin() + 12));
}

// Unsupported kinds are told in the log once, with the header bytes or the size and depth. Files
// that end too early give a different code and stay silent.
TEST(ImageDecoders, TgaOfOtherKindsOrCutShortIsRefused) {
    const std::vector<uint8_t> pixels = Pattern(2, 2, true);
    std::string runLength = testsupport::MakeTga(2, 2, 32, pixels, true);
    // Byte 2 is the image type; 10 is run-length true colour, which the loader does not take. It
    // shows up as 0a in the expected header text.
    runLength[2] = 10;
    std::string sixteen = testsupport::MakeTga(2, 2, 32, pixels, true);
    sixteen[16] = 16;
    std::string cut = testsupport::MakeTga(2, 2, 32, pixels, true);
    cut.resize(cut.size() - 1);
    std::string huge = testsupport::MakeTga(2, 2, 24, pixels, true);
    // At 3 bytes a pixel this announces about 12.9 billion bytes, more than 32 bits can hold, so
    // the length check has to survive the multiplication.
    huge[12] = huge[13] = huge[14] = huge[15] = '\xFF';  // 65535 x 65535 pixels announced

    Decoded rle;
    Decode(runLength, rle);
    EXPECT_EQ(rle.result, kStatusUnsupportedImage);
    EXPECT_EQ(rle.output, TgaHeaderLine(runLength));  // once, on standard error
    EXPECT_NE(rle.output.find(" 00 00 0a 00 "), std::string::npos);

    Decoded depth;
    Decode(sixteen, depth);
    EXPECT_EQ(depth.result, kStatusUnsupportedImage);
    EXPECT_EQ(depth.output, "Unsupported texture format: TGA of 2 x 2, 16 bits a pixel\n");

    for (const std::string* file : {&cut, &huge}) {
        Decoded decoded;
        Decode(*file, decoded);
        EXPECT_EQ(decoded.result, kStatusReadPastEnd);
        EXPECT_EQ(decoded.texture, nullptr);
        EXPECT_EQ(decoded.output, "");
    }
}

// The payload must come back unchanged, whatever the format. The case with the extension header
// has a mip count of 0 and must still make a texture.
TEST(ImageDecoders, DdsPixelsAreCopiedAsStored) {
    std::string rgba;
    for (int i = 0; i < 4 * 2 * 4; ++i) rgba += static_cast<char>(i * 7);
    // Six bytes are exactly 3x2 pixels of one byte, so the rows are 3 bytes long without padding.
    const std::string luminance = "\x01\x02\x03\x04\x05\x06";
    const struct {
        const char* name;
        testsupport::DdsFields fields;
        std::string payload;
        Format storage;
        uint32_t bytesPerPixel;
    } cases[] = {
        {"RGBA8", {4, 2, 1, 0x41, nullptr, 32}, rgba, Format::R8G8B8A8_TYPELESS, 4},
        {"RGBA8 after the extension header", {4, 2, 0, 0x41, "DX10", 32}, rgba, Format::R8G8B8A8_TYPELESS, 4},
        {"8-bit luminance", {3, 2, 1, 0x20000, nullptr, 8}, luminance, Format::R8_TYPELESS, 1},
        {"8-bit alpha", {3, 2, 1, 0x2, nullptr, 8}, luminance, Format::A8_UNORM, 1},
    };
    for (const auto& c : cases) {
        const std::string file = testsupport::MakeDds(c.fields, c.payload);
        Decoded decoded;
        Decode(file, decoded);
        ASSERT_EQ(decoded.result, 0) << c.name;
        EXPECT_EQ(decoded.output, "") << c.name;
        EXPECT_EQ(StorageFormat(decoded.texture), c.storage) << c.name;
        EXPECT_EQ(decoded.texture->GetWidth(), c.fields.width) << c.name;
        // Pixels are read from the GPU texture itself, because the usual helper returns four
        // channels and would hide how one-byte formats are stored.
        auto* storage = static_cast<G::Impl::TextureImpl*>(decoded.texture)->GetStorage()->GetGpuTexture();
        std::string back(c.payload.size(), '\0');
        // The row pitch is width times bytes per pixel, 16 for the RGBA cases and 3 for the
        // others, so the rows arrive packed like the payload.
        ASSERT_EQ(storage->ReadPixels(0, back.data(), c.fields.width * c.bytesPerPixel), plat::gpu::kOk);
        EXPECT_EQ(back, c.payload) << c.name;
    }
}

TEST(ImageDecoders, DdsSpecialCases) {
    // Neither a block-compressed DDS (no per-pixel size: nothing to copy) nor one with nine mip levels (dynamic
    // textures have one) can become a texture with pixels: both are failures, so callers take their failure path.
    Decoded compressed;
    // The data is complete, 8x8 pixels being four blocks of 8 bytes, so the refusal comes from the
    // format and not from a short file.
    Decode(testsupport::MakeDds({8, 8, 1, 0, "DXT1", 0}, std::string(32, '\x55')), compressed);
    EXPECT_EQ(compressed.result, -7);
    EXPECT_EQ(compressed.texture, nullptr);
    Decoded mipped;
    Decode(testsupport::MakeDds({4, 2, 9, 0x41, nullptr, 32}, std::string(32, '\0')), mipped);
    EXPECT_EQ(mipped.result, -1);
    EXPECT_EQ(mipped.texture, nullptr);
    G::ImageReader reader;
    const std::string dxt5 = testsupport::MakeDds({4, 4, 1, 0, "DXT5", 0}, std::string(16, '\x55'));
    // Opening accepts the header of a block-compressed image; the refusal comes only when its
    // pixels are asked for.
    ASSERT_EQ(reader.Open(dxt5.data(), dxt5.size()), 0);
    std::vector<uint8_t> out(4 * 4 * 4, 0xAB);
    EXPECT_EQ(reader.ReadPixels(out.data(), 0), -7);
    reader.Close();

    std::string wrongMagic = testsupport::MakeDds({4, 2, 1, 0x41, nullptr, 32}, std::string(32, '\0'));
    // The first three letters still choose the DDS decoder, so it is that decoder's own check of
    // the fourth byte that fails, with its own code.
    wrongMagic[3] = 'X';
    const std::string cutRows = testsupport::MakeDds({4, 2, 1, 0x41, nullptr, 32}, std::string(31, '\0'));
    // The magic and header take 128 bytes and the extension 20 more, so 100 bytes end inside the
    // header and 140 inside the extension.
    const std::string cutHeader = testsupport::MakeDds({4, 2, 1, 0x41, nullptr, 32}, "").substr(0, 100);
    const std::string cutExtension = testsupport::MakeDds({4, 2, 1, 0x41, "DX10", 32}, "").substr(0, 140);
    std::string hugeRows = testsupport::MakeDds({0xFFFFFFFFu, 0xFFFFFFFFu, 1, 0x41, nullptr, 32}, std::string(64, '\0'));
    const struct {
        const char* name;
        const std::string* file;
        int32_t code;
    } refused[] = {{"magic", &wrongMagic, -11},
                   {"rows", &cutRows, -6},
                   {"header", &cutHeader, -6},
                   {"extension", &cutExtension, -6},
                   {"rows far past the data", &hugeRows, -6}};
    for (const auto& c : refused) {
        Decoded decoded;
        Decode(*c.file, decoded);
        EXPECT_EQ(decoded.result, c.code) << c.name;
        EXPECT_EQ(decoded.texture, nullptr) << c.name;
    }
    Decoded three;
    Decode("DDS", three);  // too short for the magic
    EXPECT_EQ(three.result, kStatusReadPastEnd);
}

// Two letters are enough for BMP and three are needed for DDS. Anything else goes to the TGA
// decoder, as that format has no signature at its start.
TEST(ImageDecoders, ReaderChoosesByTheFirstBytes) {
    const struct {
        std::string data;
        G::ImageReader::Kind kind;
    } cases[] = {{"BM", G::ImageReader::kBmp},        {"BX" + std::string(20, '\0'), G::ImageReader::kTga},
                 {"DDS", G::ImageReader::kDds},       {"DD", G::ImageReader::kTga},
                 {"B", G::ImageReader::kTga},         {"", G::ImageReader::kTga}};
    for (const auto& c : cases) {
        G::ImageReader reader;
        testsupport::CaptureLog();
        // The result is ignored because these inputs are too short to be images; the kind has to
        // be set even when opening fails.
        reader.Open(c.data.data(), c.data.size());
        testsupport::TakeCapturedLog();
        EXPECT_EQ(reader.GetKind(), c.kind) << c.data;
        reader.Close();
    }
}

// The file is written as Images/Face.bmp and asked for under another spelling, so success depends
// on the loader's own path lookup. The pattern is opaque because a 24-bit file has no alpha to
// give back.
TEST(ImageDecoders, TexturesLoadFromFiles) {
    testsupport::TempDir dir;
    const std::vector<uint8_t> pixels = Pattern(2, 2, true);
    ASSERT_TRUE(dir.WriteFile("Images/Face.bmp", testsupport::MakeBmp(2, 2, 24, pixels)));
    G::Impl::GraphicsContextImpl& context = Context();
    Held<G::Texture> texture;
    testsupport::CaptureLog();
    // The system writes paths with '\' and any letter case.
    const std::string path = dir.Path() + "\\IMAGES\\face.BMP";
    EXPECT_EQ(context.CreateTextureFromFile(texture.Out(), path.c_str()), 0);
    testsupport::TakeCapturedLog();
    ASSERT_NE(texture.get(), nullptr);
    EXPECT_EQ(Flat(ReadPixels(texture.get())), pixels);

    G::Texture* missing = nullptr;
    EXPECT_EQ(context.CreateTextureFromFile(&missing, (dir.Path() + "/none.bmp").c_str()), kStatusRefused);
    EXPECT_EQ(context.CreateTextureFromFile(&missing, dir.Path().c_str()), kStatusRefused);  // a folder is no file
    EXPECT_EQ(missing, nullptr);
}

// The files can be opened, so the failure comes from making the texture. The caller must get the
// code and a null texture, and the log must say which file it was.
TEST(ImageDecoders, ImagesThatMakeNoTextureAreFailuresNamingTheFile) {
    testsupport::TempDir dir;
    // One row of 20000 pixels at 4 bytes each. The TGA itself is complete, so the decoder has no
    // reason to refuse it.
    const std::vector<uint8_t> wide(20000 * 4, 0x7F);  // wider than any texture the device makes
    const struct {
        const char* name;
        std::string file;
        int32_t code;
    } cases[] = {
        {"mipped.dds", testsupport::MakeDds({4, 2, 9, 0x41, nullptr, 32}, std::string(32, '\0')), -1},
        {"dxt1.dds", testsupport::MakeDds({8, 8, 1, 0, "DXT1", 0}, std::string(32, '\x55')), -7},
        {"wide.tga", testsupport::MakeTga(20000, 1, 32, wide, true), -1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dir.WriteFile(c.name, c.file));
        G::Texture* texture = nullptr;
        const std::string path = dir.Path() + "/" + c.name;
        testsupport::CaptureLog();
        EXPECT_EQ(Context().CreateTextureFromFile(&texture, path.c_str()), c.code) << c.name;
        const std::string errors = testsupport::TakeCapturedErrorLog();
        EXPECT_EQ(texture, nullptr) << c.name;
        // Only the path and the colon after it are checked, which leaves the wording of the reason
        // free to change.
        EXPECT_NE(errors.find(path + ": "), std::string::npos) << errors;
    }
}

}  // namespace
