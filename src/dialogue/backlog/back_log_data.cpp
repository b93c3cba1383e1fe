/*
 * Walks an array of event records in both directions, finds the messages among them and keeps the
 * scroll position as a top record and a line offset in it. Setup stores the range and calls
 * FindStart, which picks the opening page; the line and entry moves then step through NextMessage
 * and PreviousMessage. Both walks jump over blocks whose condition does not hold now, so flags
 * changed while the log is open change what it shows. Records are borrowed and must stay in place
 * until Clear.
 */
#include "dialogue/backlog/back_log_data.h"

#include "app/progress/game_progress.h"

namespace ns_Mt {
namespace {

bool IsBlockOpener(int32_t type) { return type == kEvSrcCase || type == kEvSrcProtagonistBlock; }
bool IsBlockCloser(int32_t type) { return type == kEvSrcEndCase || type == kEvSrcEndProtagonistBlock; }

// The closer of an opener: the case closer with the same flag, or the next protagonist closer; searched from the
// record after it up to the limit (or the end record).
const EvSrcRecord* FindBlockCloser(const EvSrcRecord* opener) {
    // Case blocks are matched by flag, so a case with another flag may lie inside. Protagonist
    // blocks have no such match: the first closer found ends the block.
    const bool isCase = EvSrcTypeOf(opener) == kEvSrcCase;
    const int32_t flag = EvSrcParam(*opener, 2);
    const EvSrcRecord* p = opener;
    for (int32_t i = 0; i < CBackLogData::kForwardBlockLimit; ++i) {
        ++p;
        const int32_t type = EvSrcTypeOf(p);
        if (type == kEvSrcEnd) return nullptr;
        if (isCase ? type == kEvSrcEndCase && EvSrcParam(*p, 2) == flag : type == kEvSrcEndProtagonistBlock) return p;
    }
    return nullptr;
}

// The opener of a closer, searched backward from the record before it, never before the first record.
const EvSrcRecord* FindBlockOpener(const EvSrcRecord* closer, const EvSrcRecord* first) {
    const bool isCase = EvSrcTypeOf(closer) == kEvSrcEndCase;
    const int32_t flag = EvSrcParam(*closer, 2);
    const EvSrcRecord* p = closer;
    // The bound is tested before the step back, so the first record can still be found but nothing
    // before it is read.
    for (int32_t i = 0; i < CBackLogData::kBackwardBlockLimit && p > first; ++i) {
        --p;
        const int32_t type = EvSrcTypeOf(p);
        if (isCase ? type == kEvSrcCase && EvSrcParam(*p, 2) == flag : type == kEvSrcProtagonistBlock) return p;
    }
    return nullptr;
}

}  // namespace

bool IsBackLogMessage(const EvSrcRecord* record) {
    const int32_t type = EvSrcTypeOf(record);
    return EvSrcIsTextKind(type) && record->text != nullptr && record->text[0] != '\0';
}

// Counts line breaks plus one: "A\nB" gives 2, an empty text 1, and a break at the very end adds
// an empty line.
int32_t BackLogLineCount(const EvSrcRecord* record) {
    if (record == nullptr || record->text == nullptr) return 0;
    int32_t lines = 1;
    for (const char* c = record->text; *c != '\0'; ++c) lines += *c == '\n' ? 1 : 0;
    return lines;
}

bool IsUntakenBlockRecord(const EvSrcRecord* record) {
    const int32_t type = EvSrcTypeOf(record);
    if (type == kEvSrcCase || type == kEvSrcEndCase) {
        const bool set = GameFlagGet(EvSrcParam(*record, 2)) != 0;
        const int32_t wanted = EvSrcParam(*record, 3);
        // A set flag takes the block that wants 1, a clear flag the one that wants 0; with any
        // other wanted value the block is untaken either way.
        return set ? wanted != 1 : wanted != 0;
    }
    if (type == kEvSrcProtagonistBlock || type == kEvSrcEndProtagonistBlock) {
        return EvSrcParam(*record, 2) != IsFirstProtagonist();
    }
    return false;
}

bool CBackLogData::Setup(const EvSrcRecord* newest, const EvSrcRecord* oldest) {
    valid_ = false;
    if (newest == nullptr || oldest == nullptr || newest < oldest) return false;
    newest_ = top_ = newest;
    oldest_ = oldest;
    if (!FindStart()) return false;
    valid_ = true;
    return true;
}

void CBackLogData::Clear() {
    valid_ = false;
    oldest_ = earliest_ = newest_ = top_ = openTop_ = nullptr;
    topOffset_ = openOffset_ = 0;
}

const EvSrcRecord* CBackLogData::NextMessage(const EvSrcRecord* r) const {
    if (r == nullptr || newest_ == nullptr) return nullptr;
    for (int32_t step = 0; step < kWalkLimit; ++step) {
        const EvSrcRecord* p = r + 1;
        if (p > newest_) return nullptr;
        if (IsBlockOpener(EvSrcTypeOf(p)) && IsUntakenBlockRecord(p)) {
            // The walk goes on from the closer, which is no message. A block without a closer ends
            // the walk, since its extent is unknown.
            p = FindBlockCloser(p);
            if (p == nullptr) return nullptr;
        }
        // Checked again because the closer may lie beyond the newest record.
        if (EvSrcTypeOf(p) == kEvSrcEnd || p > newest_) return nullptr;
        if (IsBackLogMessage(p)) return p;
        r = p;
    }
    return nullptr;
}

const EvSrcRecord* CBackLogData::PreviousMessage(const EvSrcRecord* r) const {
    if (r == nullptr || earliest_ == nullptr || oldest_ == nullptr) return nullptr;
    for (int32_t step = 0; step < kWalkLimit; ++step) {
        if (r <= earliest_) return nullptr;
        const EvSrcRecord* p = r - 1;
        if (IsBlockCloser(EvSrcTypeOf(p)) && IsUntakenBlockRecord(p)) {
            // Searched down to oldest_ and not earliest_, because a block may open before the
            // first message; the test below then refuses what lies too early.
            p = FindBlockOpener(p, oldest_);
            if (p == nullptr) return nullptr;
        }
        if (EvSrcTypeOf(p) == kEvSrcEnd) return nullptr;
        if (IsBackLogMessage(p) && p >= earliest_) return p;
        r = p;
    }
    return nullptr;
}

bool CBackLogData::FindStart() {
    if (!IsBackLogMessage(newest_)) return false;
    // Must be set before the page is filled, as PreviousMessage answers null without it.
    earliest_ = newest_;
    const EvSrcRecord* p = newest_;
    for (int32_t i = 0; i < kEarliestScanLimit && p > oldest_; ++i) {
        --p;
        if (IsBackLogMessage(p)) earliest_ = p;
    }
    // Counts back from the newest message until the page is full. With 12 lines a page and
    // messages of 5, 4 and 6 lines, room goes 7, 3, -3: the third becomes the top at offset 3,
    // showing its last 3 lines.
    int32_t room = linesPerPage_;
    const EvSrcRecord* remembered = newest_;
    const EvSrcRecord* q = newest_;
    while (q != nullptr) {
        room -= BackLogLineCount(q);
        if (room <= 0) break;
        remembered = q;
        q = PreviousMessage(q);
    }
    // The messages ran out before the page was full, so it starts at the first line of the
    // earliest one reached.
    if (q == nullptr) {
        top_ = remembered;
        topOffset_ = 0;
    } else {
        top_ = q;
        topOffset_ = -room;
    }
    openTop_ = top_;
    openOffset_ = topOffset_;
    return true;
}

bool CBackLogData::LineUp() {
    if (!Usable()) return false;
    if (topOffset_ > 0) {
        --topOffset_;
        return true;
    }
    const EvSrcRecord* p = PreviousMessage(top_);
    if (p == nullptr) return false;
    top_ = p;
    // Going up enters the previous message at its last line, so the page moves by exactly one
    // line.
    topOffset_ = BackLogLineCount(p) - 1;
    return true;
}

// Not held at the opening page: it can go on until the newest message's last line is the top one.
bool CBackLogData::LineDown() {
    if (!Usable()) return false;
    if (topOffset_ + 1 < BackLogLineCount(top_)) {
        ++topOffset_;
        return true;
    }
    const EvSrcRecord* p = NextMessage(top_);
    if (p == nullptr) return false;
    top_ = p;
    topOffset_ = 0;
    return true;
}

bool CBackLogData::EntryUp() {
    if (!Usable()) return false;
    const EvSrcRecord* p = PreviousMessage(top_);
    const int32_t before = topOffset_;
    topOffset_ = 0;
    // With no earlier message the move still goes to the start of the top one, and counts as a
    // move if that was cut.
    if (p == nullptr) return before != 0;
    top_ = p;
    return true;
}

bool CBackLogData::EntryDown() {
    if (!Usable()) return false;
    const EvSrcRecord* p = NextMessage(top_);
    if (p == nullptr) return false;
    const EvSrcRecord* oldTop = top_;
    const int32_t oldOffset = topOffset_;
    // Stops at the opening page so that the view does not run past it. If that page opened on
    // message 8 at offset 3, message 6 leads to 7 at offset 0, and 7 leads to 8 at offset 3.
    if (p < openTop_) {
        top_ = p;
        topOffset_ = 0;
    } else {
        top_ = openTop_;
        topOffset_ = openOffset_;
    }
    return top_ != oldTop || topOffset_ != oldOffset;
}

}  // namespace ns_Mt
