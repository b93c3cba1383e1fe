/*
 * Builds a text block from the two word lists, attaches it to the cleared word-list dictionary and
 * indexes it.
 */
#include "support/word_list_fixture.h"

#include "base/memory.h"
#include "contentkit/text_block_writer.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace testsupport {

void InstallWordLists(const std::vector<std::string>& filter, const std::vector<std::string>& permitted) {
    const std::vector<contentkit::TextBlockEntry> entries = {
        {"PLAX_FILTER_WORDS", filter, {}},
        {"PLAX_WHITE_WORDS", permitted, {}},
    };
    const std::vector<uint8_t> block = contentkit::BuildTextBlock(entries);
    // Attach gets bytes from AlignedAlloc16 that are not freed here, whereas `block` goes away on
    // return.
    auto* bytes = static_cast<uint8_t*>(AlignedAlloc16(block.size()));
    std::memcpy(bytes, block.data(), block.size());
    SysTextDictionary& dictionary = GetWordListDictionary();
    dictionary.Clear(true);
    // On a mismatch ASSERT_EQ leaves this function only: the index is not built and the calling
    // test goes on.
    ASSERT_EQ(dictionary.Attach(bytes, static_cast<uint32_t>(block.size())), 2);
    dictionary.BuildIndex(2);
}

}  // namespace testsupport
