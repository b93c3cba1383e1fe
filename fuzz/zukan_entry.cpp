// Fuzzes the stored dictionary entries: the unscramble of a loaded entry, then the three readers on the result (and
// on the bytes as they came), every text they give read to its end.
#include "dialogue/files/zukan_scramble.h"
#include "encyclopedia/entries/zukan_entry.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Touch(const OwnedText& text) {
    if (!text.empty()) fuzzsupport::Sink(std::strlen(text.c_str()));
}

void ReadAll(std::span<const uint8_t> entry) {
    CharacterEntry character;
    if (ReadCharacterEntry(character, entry, 1)) {
        Touch(character.fullName);
        Touch(character.description);
        Touch(character.reading);
    }
    RobotEntry robot;
    if (ReadRobotEntry(robot, entry, 1)) {
        Touch(robot.robotName);
        Touch(robot.description);
    }
    WorkEntry work;
    if (ReadWorkEntry(work, entry)) Touch(work.description);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> entry(data, data + size);
    ReadAll(entry);
    const uint32_t length = DescrambleZkanEntry(entry);
    if (length != 0) ReadAll(std::span<const uint8_t>(entry).first(length));
    return 0;
}
