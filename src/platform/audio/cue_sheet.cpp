// Cue sheets: loading from files and memory, the external wave bank's table, and the kit's file reading.
#include "base/byte_reader.h"
#include "platform/audio/kit_internal.h"
#include "platform/os/paths.h"
#include "platform/os/regular_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace plat::audio {

namespace detail {

namespace {

// Longest path the kit accepts, before and after resolution.
constexpr std::size_t kMaxKitPath = 1024;
// 64 << 20 is 67,108,864 bytes. ReadKitFile compares it with the file's size before it takes any
// memory for the contents.
constexpr uint64_t kMaxSheetBytes = 64ull << 20;
// The wave count comes from the file, so it is held to 1,048,576 before it is multiplied into a
// table size.
constexpr uint32_t kMaxBankWaves = 1u << 20;

struct ClosingFile {
    std::FILE* file = nullptr;
    ~ClosingFile() {
        if (file != nullptr) std::fclose(file);
    }
};

// Seeks to the end to learn the size, then back to byte 0, because both callers read from the
// start straight afterwards. On failure `size` keeps its old value.
bool FileSize(std::FILE* file, uint64_t& size) {
    if (::fseeko(file, 0, SEEK_END) != 0) return false;
    const off_t end = ::ftello(file);
    if (end < 0 || ::fseeko(file, 0, SEEK_SET) != 0) return false;
    size = static_cast<uint64_t>(end);
    return true;
}

// Reads the header and table of an external wave bank and checks every wave against the file's size.
bool ReadBankTable(const std::string& path, std::vector<WaveRange>& waves) {
    ClosingFile f{plat::os::OpenRegularFileStream(path)};
    uint64_t size = 0;
    if (f.file == nullptr || !FileSize(f.file, size)) return false;
    std::vector<uint8_t> head(kWaveBankHeaderSize);
    if (size < head.size() || std::fread(head.data(), 1, head.size(), f.file) != head.size()) return false;
    const uint32_t count = ByteReader(head, "wave bank header").U32At(8, "wave count");
    if (count > kMaxBankWaves) return false;
    const std::size_t tableBytes = static_cast<std::size_t>(count) * kWaveBankEntrySize;
    // A table that claims more bytes than the file holds is turned down before the buffer grows to
    // take it.
    if (kWaveBankHeaderSize + tableBytes > size) return false;
    // The header stays in front of the table because the calls below take both as one block. The
    // next read carries on in the file where the header ended.
    head.resize(kWaveBankHeaderSize + tableBytes);
    if (std::fread(head.data() + kWaveBankHeaderSize, 1, tableBytes, f.file) != tableBytes) return false;
    if (ReadWaveBankCount(head, size) != static_cast<int64_t>(count)) return false;
    waves.resize(count);
    for (uint32_t i = 0; i < count; ++i) waves[i] = ReadWaveRange(head, i);
    return true;
}

// Builds the sheet aside and hands it to the kit as the last step, so an early return frees what
// was built and leaves the kit as it was. The kit owns the sheet; the returned pointer holds until
// ExAcb_Release or Ex_Finalize.
CueSheet* LoadSheet(std::span<const uint8_t> bytes, const char* awbPath) {
    Kit* kit = CurrentKit();
    if (kit == nullptr || static_cast<int>(kit->sheets.size()) >= kMaxSheets) return nullptr;
    const int32_t count = ReadCueSheetCount(bytes);
    if (count < 0) return nullptr;
    auto sheet = std::make_unique<CueSheet>();
    sheet->cues.resize(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) sheet->cues[static_cast<std::size_t>(i)] = ReadCueRecord(bytes, static_cast<uint32_t>(i));

    const std::span<const uint8_t> bank = EmbeddedWaveBank(bytes);
    if (!bank.empty()) {
        const auto waves = static_cast<uint32_t>(ReadWaveBankCount(bank, bank.size()));
        sheet->clips.resize(waves);
        std::vector<float> decoded;
        for (uint32_t i = 0; i < waves; ++i) {
            // A wave that does not decode leaves its clip unusable: its cues report the error status.
            const WaveRange range = ReadWaveRange(bank, i);
            SheetClip& clip = sheet->clips[i];
            // Skipping leaves the clip in its place, so a cue's wave number still indexes the
            // right clip.
            if (!DecodeWholeClip(bank.subspan(range.offset, range.size), 2, decoded, clip.rate, clip.channels)) {
                continue;
            }
            // Running out of kit memory gives up the whole sheet, unlike a wave that fails to
            // decode.
            if (!clip.samples.Allocate(decoded.size())) return nullptr;
            std::copy(decoded.begin(), decoded.end(), clip.samples.Data());
            // `decoded` counts single samples: 96,000 of them in two channels are 48,000 frames.
            clip.frames = decoded.size() / static_cast<std::size_t>(clip.channels);
            clip.ok = true;
        }
    }
    // A null or empty path means no external bank. The sheet still loads, and ExPlayer_Start later
    // refuses its streamed cues because awbPath is empty.
    if (awbPath != nullptr && *awbPath != '\0') {
        if (!ResolveKitPath(awbPath, sheet->awbPath) || !ReadBankTable(sheet->awbPath, sheet->awbWaves)) {
            return nullptr;
        }
    }
    kit->sheets.push_back(std::move(sheet));
    return kit->sheets.back().get();
}

}  // namespace

bool ResolveKitPath(const char* path, std::string& out) {
    if (path == nullptr) return false;
    // Looks at no more than 1025 bytes. A result of 1025 means the text goes on past the limit,
    // and the path is refused.
    const std::size_t length = ::strnlen(path, kMaxKitPath + 1);
    if (length == 0 || length > kMaxKitPath) return false;
    const std::string_view view(path, length);
    out = (view[0] == '/' || view[0] == '\\') ? plat::os::ResolvePath(view)
                                              : plat::os::ResolvePath(view, plat::os::DataDir());
    return out.size() <= kMaxKitPath;
}

// Reads the whole file or reports false. An empty file counts as success and leaves `out` empty.
bool ReadKitFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out) {
    ClosingFile f{plat::os::OpenRegularFileStream(path)};
    uint64_t size = 0;
    if (f.file == nullptr || !FileSize(f.file, size) || size > maxBytes) return false;
    out.resize(static_cast<std::size_t>(size));
    return std::fread(out.data(), 1, out.size(), f.file) == out.size();
}

}  // namespace detail

CueSheet* ExAcb_LoadAcbFile(const char* acbPath, const char* awbPath) {
    std::string resolved;
    std::vector<uint8_t> bytes;
    if (detail::CurrentKit() == nullptr || !detail::ResolveKitPath(acbPath, resolved) ||
        !detail::ReadKitFile(resolved, detail::kMaxSheetBytes, bytes)) {
        return nullptr;
    }
    return detail::LoadSheet(bytes, awbPath);
}

CueSheet* ExAcb_LoadAcbData(const void* data, uint32_t size, const char* awbPath) {
    if (data == nullptr) return nullptr;
    return detail::LoadSheet(std::span<const uint8_t>(static_cast<const uint8_t*>(data), size), awbPath);
}

// Voices playing from the sheet are released first, because a clip voice points straight into the
// sheet's samples. Players may keep the old pointer: ExPlayer_Start looks it up among the kit's
// sheets before using it.
void ExAcb_Release(CueSheet* sheet) {
    detail::Kit* kit = detail::CurrentKit();
    if (kit == nullptr || sheet == nullptr) return;
    for (const auto& pool : kit->pools) {
        for (int i = 0; i < pool->count; ++i) {
            detail::Voice& voice = pool->voices[i];
            if (voice.sheet == sheet) detail::ReleaseVoice(*kit, voice, kPlayerStatusStop);
        }
    }
    std::erase_if(kit->sheets, [&](const auto& s) { return s.get() == sheet; });
}

int32_t ExAcb_GetNumCues(const CueSheet* sheet) {
    return sheet != nullptr ? static_cast<int32_t>(sheet->cues.size()) : 0;
}

}  // namespace plat::audio
