/*
 * Decodes descriptor entries from raw bytes into fixed name fields. ReadAddonDescriptor checks the
 * header and hands back a view of the records, from which ReadAddonRecord cuts and checks one at a
 * time. That view points into the caller's bytes, so these must outlive the AddonDescriptor. Both
 * readers zero their output first and pass every name through CopyAddonName, which sets the
 * terminator the later text checks rely on.
 */
#include "app/addons/addon_descriptor.h"

#include "base/byte_reader.h"

#include <algorithm>
#include <cstring>

namespace {

std::span<const char> AddonField(std::span<const uint8_t> bytes, std::size_t at, std::size_t size) {
    return {reinterpret_cast<const char*>(bytes.data() + at), size};
}

}  // namespace

bool IsAddonDescriptor(std::span<const uint8_t> entry) {
    return entry.size() >= sizeof(kAddonDescriptorMagic) &&
           std::memcmp(entry.data(), kAddonDescriptorMagic, sizeof(kAddonDescriptorMagic)) == 0;
}

bool ReadAddonDescriptor(std::span<const uint8_t> entry, AddonDescriptor& out) {
    out = AddonDescriptor{};
    if (!IsAddonDescriptor(entry) || entry.size() < kAddonDescriptorHeaderSize) return false;
    out.listedCount = ByteReader(entry, "add-on descriptor").U32At(kAddonDescriptorCountOffset, "record count");
    CopyAddonName(out.packName, AddonField(entry, kAddonDescriptorPackNameOffset, kAddonPackNameSize));
    // Whole records only: an entry of 400 bytes leaves 272 after the header, so held is 2 and the
    // last 16 bytes are ignored, even if the entry lists 5.
    const std::size_t held = (entry.size() - kAddonDescriptorHeaderSize) / kAddonRecordSize;
    out.recordCount = static_cast<uint32_t>(std::min<std::size_t>(out.listedCount, held));
    out.records = entry.subspan(kAddonDescriptorHeaderSize, std::size_t{out.recordCount} * kAddonRecordSize);
    return true;
}

bool ReadAddonRecord(const AddonDescriptor& descriptor, uint32_t n, AddonRecordData& out) {
    out = AddonRecordData{};
    if (n >= descriptor.recordCount || descriptor.records.size() < (std::size_t{n} + 1) * kAddonRecordSize) {
        return false;
    }
    const std::span<const uint8_t> record = descriptor.records.subspan(std::size_t{n} * kAddonRecordSize,
                                                                       kAddonRecordSize);
    // The struct mirrors the stored layout, giving 16 + 0 = 16 for the key and 16 + 24 = 40 for
    // the file name.
    constexpr std::size_t keyAt = offsetof(AddonRecordData, fields) + offsetof(AddonRecordFields, key);
    constexpr std::size_t fileAt = offsetof(AddonRecordData, fields) + offsetof(AddonRecordFields, fileName);
    CopyAddonName(out.kindName, AddonField(record, 0, kAddonKindNameSize));
    CopyAddonName(out.fields.key, AddonField(record, keyAt, kAddonKeySize));
    CopyAddonName(out.fields.fileName, AddonField(record, fileAt, kAddonFileNameSize));
    if (out.kindName[0] == '\0' || !IsSafeAddonFileName(out.fields.fileName)) {
        out = AddonRecordData{};
        return false;
    }
    return true;
}

bool IsSafeAddonFileName(std::string_view name) {
    if (!name.empty() && (name.front() == '\\' || name.front() == '/')) return false;
    if (name.find(':') != std::string_view::npos) return false;  // "C:x" is relative to a drive, not to DATA
    // Two dots are refused anywhere, so a name such as a..b fails too.
    return name.find("..") == std::string_view::npos;
}

void CopyAddonName(std::span<char> out, std::span<const char> field) {
    if (out.empty()) return;
    // One byte is kept for the terminator: 16 characters without one, copied into 16 bytes, keep
    // 15.
    const std::size_t limit = std::min(field.size(), out.size() - 1);
    std::size_t length = 0;
    while (length < limit && field[length] != '\0') ++length;
    std::copy_n(field.begin(), length, out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(length), out.end(), '\0');
}

void CopyAddonName(std::span<char> out, const char* text) {
    if (text == nullptr) text = "";
    CopyAddonName(out, std::span<const char>(text, std::strlen(text)));
}

bool AddonNameEquals(std::span<const char> field, const char* text) {
    if (text == nullptr) text = "";
    std::size_t i = 0;
    for (; i < field.size(); ++i) {
        // A text shorter than the field differs at its own terminator, so the loop never reads
        // past its end.
        if (field[i] != text[i]) return false;
        if (field[i] == '\0') return true;
    }
    // The whole field matched without a terminator: equal when the text ends there too.
    return std::strlen(text) == field.size();
}

// The upper bound is kAddonCodeIndex, not the array size, because the last entry is not a
// language.
const char* GetAddonLanguageCode(int language) {
    return kAddonCodes[static_cast<std::size_t>(language >= 0 && language < kAddonCodeIndex ? language : 0)];
}
