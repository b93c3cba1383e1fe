// The one reader of outside bytes: little-endian numbers, byte runs and fixed-size strings from a span, every read
// bounded by the span's end.
//
// A read that does not fit is refused: it returns zero (an empty span or text), leaves the position where it was and
// records the refusal, and every later read is refused too, so that a caller reads a whole record and asks once,
// `if (!reader.Ok())`. The first refusal stays in Error(): what was being read, the field, the offset, the bytes it
// needed and the bytes there were, e.g. "FontAtlas header: count: needs 4 bytes at offset 36, 2 left".
//
// Header only, on the standard library alone, so that every layer (the platform layers included) may use it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

// Little-endian loads from bytes the caller has bounded; the reader's reads, and hot loops that bound a whole run
// once (texel conversion), go through these.
inline uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8); }
inline uint32_t LoadLe32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline uint64_t LoadLe64(const uint8_t* p) { return uint64_t{LoadLe32(p)} | uint64_t{LoadLe32(p + 4)} << 32; }

// A refused read.
struct ByteReadError {
    const char* what = "";       // what the reader reads (its label)
    const char* field = nullptr;  // the field the read was for, when the caller named it
    std::size_t offset = 0;       // where the refused read (or seek) starts
    std::size_t needed = 0;       // bytes it needed
    std::size_t size = 0;         // the size of the bytes read

    // "what: field: needs 4 bytes at offset 36, 2 left", or "what: field: offset 90 lies past the end (64 bytes)".
    std::string Text() const {
        char line[256];
        const std::string_view name = field != nullptr ? std::string_view(field) : std::string_view();
        const int n = offset <= size
                          ? std::snprintf(line, sizeof line, "%s: %.*s%sneeds %zu bytes at offset %zu, %zu left", what,
                                          static_cast<int>(name.size()), name.data(), name.empty() ? "" : ": ",
                                          needed, offset, size - offset)
                          : std::snprintf(line, sizeof line, "%s: %.*s%soffset %zu lies past the end (%zu bytes)", what,
                                          static_cast<int>(name.size()), name.data(), name.empty() ? "" : ": ",
                                          offset, size);
        return std::string(line, n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1));
    }
};

class ByteReader {
public:
    ByteReader() = default;
    // `what` names the data in refusals ("FontAtlas header"); it must outlive the reader.
    explicit ByteReader(std::span<const uint8_t> bytes, const char* what = "bytes") : bytes_(bytes) {
        error_.what = what;
        error_.size = bytes.size();
    }

    // ---- at the position, moving past what they read ----
    uint8_t U8(const char* field = nullptr) { return Next<uint8_t>(field); }
    uint16_t U16(const char* field = nullptr) { return Next<uint16_t>(field); }
    uint32_t U32(const char* field = nullptr) { return Next<uint32_t>(field); }
    uint64_t U64(const char* field = nullptr) { return Next<uint64_t>(field); }
    int8_t I8(const char* field = nullptr) { return Next<int8_t>(field); }
    int16_t I16(const char* field = nullptr) { return Next<int16_t>(field); }
    int32_t I32(const char* field = nullptr) { return Next<int32_t>(field); }
    int64_t I64(const char* field = nullptr) { return Next<int64_t>(field); }
    float F32(const char* field = nullptr) { return Next<float>(field); }
    // The next n bytes.
    std::span<const uint8_t> Bytes(std::size_t n, const char* field = nullptr) {
        const std::span<const uint8_t> run = BytesAt(position_, n, field);
        if (ok_) position_ += n;
        return run;
    }
    // A fixed field of n bytes holding a string: the bytes up to its first zero (all n when it has none).
    std::string_view FixedString(std::size_t n, const char* field = nullptr) {
        const std::string_view text = FixedStringAt(position_, n, field);
        if (ok_) position_ += n;
        return text;
    }
    bool Skip(std::size_t n, const char* field = nullptr) {
        if (!Fits(position_, n, field)) return false;
        position_ += n;
        return true;
    }
    // Moves to `offset`; the end itself is a position.
    bool Seek(std::size_t offset, const char* field = nullptr) {
        if (!Fits(offset, 0, field)) return false;
        position_ = offset;
        return true;
    }

    // ---- at an offset from the start, leaving the position as it is ----
    uint8_t U8At(std::size_t offset, const char* field = nullptr) { return At<uint8_t>(offset, field); }
    uint16_t U16At(std::size_t offset, const char* field = nullptr) { return At<uint16_t>(offset, field); }
    uint32_t U32At(std::size_t offset, const char* field = nullptr) { return At<uint32_t>(offset, field); }
    uint64_t U64At(std::size_t offset, const char* field = nullptr) { return At<uint64_t>(offset, field); }
    int8_t I8At(std::size_t offset, const char* field = nullptr) { return At<int8_t>(offset, field); }
    int16_t I16At(std::size_t offset, const char* field = nullptr) { return At<int16_t>(offset, field); }
    int32_t I32At(std::size_t offset, const char* field = nullptr) { return At<int32_t>(offset, field); }
    int64_t I64At(std::size_t offset, const char* field = nullptr) { return At<int64_t>(offset, field); }
    float F32At(std::size_t offset, const char* field = nullptr) { return At<float>(offset, field); }
    std::span<const uint8_t> BytesAt(std::size_t offset, std::size_t n, const char* field = nullptr) {
        return Fits(offset, n, field) ? bytes_.subspan(offset, n) : std::span<const uint8_t>();
    }
    std::string_view FixedStringAt(std::size_t offset, std::size_t n, const char* field = nullptr) {
        const std::span<const uint8_t> run = BytesAt(offset, n, field);
        const auto* text = reinterpret_cast<const char*>(run.data());
        const void* zero = run.empty() ? nullptr : std::memchr(text, 0, run.size());
        return {text, zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : run.size()};
    }

    // ---- state ----
    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // The first refusal (meaningful once Ok() is false).
    const ByteReadError& Error() const { return error_; }
    std::size_t Position() const { return position_; }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    // Whether n bytes lie at `offset` (or at the position); asking refuses nothing.
    bool HasAt(std::size_t offset, std::size_t n) const {
        return offset <= bytes_.size() && n <= bytes_.size() - offset;
    }
    bool Has(std::size_t n) const { return HasAt(position_, n); }
    std::span<const uint8_t> Data() const { return bytes_; }

private:
    // Whether the n bytes at `offset` all lie inside and no read was refused before; records the refusal if not.
    bool Fits(std::size_t offset, std::size_t n, const char* field) {
        if (!ok_) return false;
        if (HasAt(offset, n)) return true;
        ok_ = false;
        error_.field = field;
        error_.offset = offset;
        error_.needed = n;
        return false;
    }

    template <class T>
    T At(std::size_t offset, const char* field) {
        if (!Fits(offset, sizeof(T), field)) return T{};
        const uint8_t* p = bytes_.data() + offset;
        if constexpr (sizeof(T) == 1) {
            return static_cast<T>(p[0]);
        } else if constexpr (sizeof(T) == 2) {
            return static_cast<T>(LoadLe16(p));
        } else if constexpr (sizeof(T) == 8) {
            return static_cast<T>(LoadLe64(p));
        } else {
            const uint32_t bits = LoadLe32(p);
            T value;
            std::memcpy(&value, &bits, sizeof value);  // a float's bits, or an int32's
            return value;
        }
    }

    template <class T>
    T Next(const char* field) {
        const T value = At<T>(position_, field);
        if (ok_) position_ += sizeof(T);
        return value;
    }

    std::span<const uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
    ByteReadError error_;
};
