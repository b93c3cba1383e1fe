/*
 * Compresses a block by greedy LZ matching. PackLz walks the input and asks MatchFinder for the
 * longest earlier copy at each position. It groups a run of literals with the matches right after
 * it, and PutSequence writes each group through PutMatch and PutVarint. A position is searched
 * before it is inserted, and insertion runs in rising order; the hash chains rely on both.
 */
#include "contentkit/lz_writer.h"

#include <algorithm>
#include <cstring>

namespace contentkit {

namespace {

constexpr uint32_t kWindowExponent = 9;               // window 2^(8 + 9) bytes
constexpr std::size_t kMaxDistance = (std::size_t{1} << 17) - 1;
constexpr std::size_t kMinMatch = 4;
constexpr int kHashBits = 16;
// Caps the candidates tried per position, trading compression for speed.
constexpr int kChainDepth = 24;
constexpr uint32_t kNoPosition = UINT32_MAX;

// Equal 4-byte groups share a hash, but different ones may too, so Find still compares the bytes.
uint32_t Hash4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - kHashBits);
}

// Distance counts back from the current position, 1 being the byte before; length 0 means no
// match.
struct Match {
    std::size_t distance;
    std::size_t length;
};

// A match's bytes: the match byte (distance start, length nibble), the distance's varint tail, the length varint.
void PutMatch(std::vector<uint8_t>& out, const Match& m) {
    const uint32_t value = static_cast<uint32_t>(m.distance - 1);
    const uint32_t lengthCode = static_cast<uint32_t>(m.length - 1);
    // Lengths 2 to 16 fit the nibble as 1 to 15. Zero announces a varint, so length 20 is written
    // as varint 19.
    const uint32_t lengthNibble = lengthCode >= 1 && lengthCode <= 15 ? lengthCode : 0;
    // A set low bit ends the distance: distance 5 with length 6 gives the single byte 0x59.
    if (value <= 7) {
        out.push_back(static_cast<uint8_t>(lengthNibble << 4 | value << 1 | 1));
    } else {
        // The nibble holds the top 3 value bits; each following byte 7 more.
        int groups = 1;
        while (groups < 4 && (value >> (3 + 7 * groups)) != 0) ++groups;
        // Distance 1000 has value 999: the top bits are 7 and the one following byte is 103 << 1 |
        // 1 = 0xCF.
        const uint32_t top = (value >> (7 * groups)) & 7;
        out.push_back(static_cast<uint8_t>(lengthNibble << 4 | top << 1));
        for (int g = groups - 1; g >= 0; --g) {
            out.push_back(static_cast<uint8_t>(((value >> (7 * g)) & 0x7F) << 1 | (g == 0 ? 1 : 0)));
        }
    }
    if (lengthNibble == 0) PutVarint(out, lengthCode);
}

void PutSequence(std::vector<uint8_t>& out, std::span<const uint8_t> literals, std::span<const Match> matches) {
    const auto literalCount = static_cast<uint32_t>(literals.size());
    // The last sequence may end on its literals; its match count is read but not used, so any non-zero one will do.
    const auto matchCount = static_cast<uint32_t>(std::max<std::size_t>(matches.size(), 1));
    // A zero nibble sends the count to a varint, literals first: 20 literals and 2 matches start
    // with 0x20, 0x29.
    const uint32_t lowNibble = literalCount <= 15 ? literalCount : 0;
    const uint32_t highNibble = matchCount <= 15 ? matchCount : 0;
    out.push_back(static_cast<uint8_t>(highNibble << 4 | lowNibble));
    if (lowNibble == 0) PutVarint(out, literalCount);
    if (highNibble == 0) PutVarint(out, matchCount);
    out.insert(out.end(), literals.begin(), literals.end());
    for (const Match& m : matches) PutMatch(out, m);
}

// Hash chains over the input: head_ holds the newest position of each hash, previous_ links each
// position to the next older one.
class MatchFinder {
public:
    explicit MatchFinder(std::span<const uint8_t> data)
        : data_(data), head_(std::size_t{1} << kHashBits, kNoPosition), previous_(data.size(), kNoPosition) {}

    void Insert(std::size_t pos) {
        // The last three positions have no four bytes to hash.
        if (pos + 4 > data_.size()) return;
        const uint32_t h = Hash4(data_.data() + pos);
        previous_[pos] = head_[h];
        head_[h] = static_cast<uint32_t>(pos);
    }

    // The position must not be inserted yet, or it would find itself at distance 0. On equal
    // lengths the nearest candidate wins.
    Match Find(std::size_t pos) const {
        Match best{0, 0};
        if (pos + kMinMatch > data_.size()) return best;
        const std::size_t limit = data_.size() - pos;
        uint32_t candidate = head_[Hash4(data_.data() + pos)];
        for (int depth = 0; depth < kChainDepth && candidate != kNoPosition; ++depth) {
            const std::size_t distance = pos - candidate;
            // Chains run from new to old, so all further candidates lie even farther back.
            if (distance > kMaxDistance) break;
            const uint8_t* a = data_.data() + candidate;
            const uint8_t* b = data_.data() + pos;
            // A candidate that differs at this byte cannot beat the best length, so the full
            // comparison is skipped.
            if (best.length < limit && a[best.length] == b[best.length]) {
                // The copy may overlap the current position: in eight equal bytes, the second
                // starts a match of distance 1 and length 7.
                std::size_t length = 0;
                while (length < limit && a[length] == b[length]) ++length;
                if (length > best.length) best = {distance, length};
                if (length == limit) break;
            }
            candidate = previous_[candidate];
        }
        return best.length >= kMinMatch ? best : Match{0, 0};
    }

private:
    std::span<const uint8_t> data_;
    std::vector<uint32_t> head_;
    std::vector<uint32_t> previous_;
};

}  // namespace

// Writes 7-bit groups, highest first, with the low bit set on the last byte only: 300 becomes
// 0x04, 0x59, and 0 becomes 0x01.
void PutVarint(std::vector<uint8_t>& out, uint32_t value) {
    int groups = 1;
    while (groups < 5 && (value >> (7 * groups)) != 0) ++groups;
    for (int g = groups - 1; g >= 0; --g) {
        out.push_back(static_cast<uint8_t>(((value >> (7 * g)) & 0x7F) << 1 | (g == 0 ? 1 : 0)));
    }
}

// For "abcabcabcX" the first sequence holds three literals and a match of distance 3, length 6;
// the second holds the literal X.
std::vector<uint8_t> PackLz(std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    // An empty result means the input is too large; empty input still yields the three header
    // bytes.
    if (data.size() > kMaxPackedSize) return out;
    PutVarint(out, static_cast<uint32_t>(data.size()));
    PutVarint(out, kWindowExponent << 1);  // no flags: the optional field is absent
    PutVarint(out, 0);                     // the field that is always present
    if (data.empty()) return out;
    out.reserve(out.size() + data.size() / 2 + 16);

    MatchFinder finder(data);
    std::vector<Match> matches;
    std::size_t literalStart = 0;
    std::size_t literalEnd = 0;  // end of the current sequence's literals once its first match is found
    std::size_t pos = 0;
    while (pos < data.size()) {
        // Every sequence starts with a literal, so the first byte after a flushed group is one.
        const Match m = pos > literalStart || !matches.empty() ? finder.Find(pos) : Match{0, 0};
        if (m.length > 0) {
            // Later matches follow directly, so only the first one fixes where the literals end.
            if (matches.empty()) literalEnd = pos;
            matches.push_back(m);
            // Covered positions are inserted too, so later matches can start inside this one.
            for (std::size_t i = 0; i < m.length; ++i) finder.Insert(pos + i);
            pos += m.length;
            continue;
        }
        // A literal after matches closes the group and opens the next one.
        if (!matches.empty()) {
            PutSequence(out, data.subspan(literalStart, literalEnd - literalStart), matches);
            matches.clear();
            literalStart = pos;
        }
        finder.Insert(pos);
        ++pos;
    }
    if (!matches.empty()) {
        PutSequence(out, data.subspan(literalStart, literalEnd - literalStart), matches);
        // Keeps the bytes just covered by matches from being written again as literals.
        literalStart = data.size();
    }
    if (literalStart < data.size()) PutSequence(out, data.subspan(literalStart), {});
    return out;
}

}  // namespace contentkit
