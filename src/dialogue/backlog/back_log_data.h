// The back log's view over message records: the records of a scene's stream (or of the map-dialogue recent lines,
// laid out the same way) between an oldest and a newest record, walked in place with the blocks that were not taken
// skipped, and a top position scrolled by line and by entry.
#pragma once
#include <cstdint>

#include "dialogue/source/ev_src_data_manager.h"

namespace ns_Mt {

// A record of types 0 to 14 with a non-empty text.
bool IsBackLogMessage(const EvSrcRecord* record);
// The lines of a record's text: its line feeds plus one (0 without text).
int32_t BackLogLineCount(const EvSrcRecord* record);
// A case opener or closer (43/44: param2 the flag, param3 the value it was taken for) or a protagonist opener or
// closer (45/46: param2 the protagonist) whose block was not taken; false for any other record.
bool IsUntakenBlockRecord(const EvSrcRecord* record);

class CBackLogData {
public:
    static constexpr int32_t kWalkLimit = 0x7FFF;
    static constexpr int32_t kForwardBlockLimit = 32766;
    static constexpr int32_t kBackwardBlockLimit = 32767;
    static constexpr int32_t kEarliestScanLimit = 32768;
    static constexpr int32_t kLinesPerPage = 12;

    // Sets the view over oldest..newest with the newest record's last line at the page's bottom. False, and no
    // valid view, when a record is missing, newest lies before oldest or newest is no message record.
    bool Setup(const EvSrcRecord* newest, const EvSrcRecord* oldest);
    void Clear();

    // The next message record after r, never past newest; null at the end record, past newest or after the walk
    // limit.
    const EvSrcRecord* NextMessage(const EvSrcRecord* r) const;
    // The previous message record, never before earliest; null after the walk limit.
    const EvSrcRecord* PreviousMessage(const EvSrcRecord* r) const;

    // Each returns whether the view moved.
    bool LineUp();
    bool LineDown();
    bool EntryUp();
    bool EntryDown();

    bool IsValid() const { return valid_; }
    const EvSrcRecord* Oldest() const { return oldest_; }
    const EvSrcRecord* Earliest() const { return earliest_; }
    const EvSrcRecord* Newest() const { return newest_; }
    const EvSrcRecord* Top() const { return top_; }
    int32_t TopLineOffset() const { return topOffset_; }
    int32_t LinesPerPage() const { return linesPerPage_; }

private:
    bool FindStart();
    bool Usable() const { return valid_ && top_ != nullptr; }

    const EvSrcRecord* oldest_ = nullptr;
    const EvSrcRecord* earliest_ = nullptr;
    const EvSrcRecord* newest_ = nullptr;
    const EvSrcRecord* top_ = nullptr;
    const EvSrcRecord* openTop_ = nullptr;
    int32_t openOffset_ = 0;
    int32_t linesPerPage_ = kLinesPerPage;
    int32_t topOffset_ = 0;
    bool valid_ = false;
};

}  // namespace ns_Mt
