/*
 * Builds text blocks from key-and-lines entries and puts them behind the running program's text
 * lookups. Both setters take the same path: the writer produces the bytes, they are copied into a
 * 16-byte-aligned allocation, and the scene table or the system dictionary attaches that copy. The
 * demo helpers read source files found through DUN_TEST_SOURCE_DIR and report trouble as test
 * failures.
 */
#include "support/scene_texts.h"

#include "base/memory.h"
#include "rules/providers/text_table.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

void SetSceneTexts(std::span<const contentkit::TextBlockEntry> entries) {
    const std::vector<uint8_t> bytes = contentkit::BuildTextBlock(entries);
    auto* block = static_cast<uint8_t*>(AlignedAlloc16(bytes.size()));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, bytes.data(), bytes.size());
    // Success is 0 here. The copy is freed only on refusal; once attached, it must stay allocated
    // because the table has taken it.
    if (TextTable::AttachBlock(block, static_cast<uint32_t>(bytes.size())) != 0) {
        AlignedFree(block);
        ADD_FAILURE() << "the scene text block was refused";
    }
}

std::map<std::string, std::size_t> DemoTextLineCounts(const char* language, const char* file) {
    std::map<std::string, std::size_t> lines;
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    if (source == nullptr) {
        ADD_FAILURE() << "DUN_TEST_SOURCE_DIR is not set";
        return lines;
    }
    std::vector<contentkit::TextBlockEntry> entries;
    std::string error;
    if (!contentkit::ReadTextSourceFile(std::string(source) + "/content/demo/systext/" + language + "/" + file, entries,
                                        error)) {
        ADD_FAILURE() << error;
        return lines;
    }
    // A repeated key keeps the line count of its last entry.
    for (const auto& entry : entries) lines[entry.key] = entry.lines.size();
    return lines;
}

void SetDemoSceneTexts() {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::vector<contentkit::TextBlockEntry> texts;
    std::string error;
    ASSERT_TRUE(contentkit::ReadTextSourceFile(std::string(source) + "/content/demo/systext/EN/scene.txt", texts, error))
        << error;
    SetSceneTexts(texts);
}

void SetSystemTexts(std::span<const contentkit::TextBlockEntry> entries) {
    const std::vector<uint8_t> bytes = contentkit::BuildTextBlock(entries);
    auto* block = static_cast<uint8_t*>(AlignedAlloc16(bytes.size()));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, bytes.data(), bytes.size());
    SysTextDictionary& dictionary = GetMainSysTextDictionary();
    dictionary.Clear(true);
    // Attach reports success with a positive value, unlike AttachBlock above. The old texts are
    // cleared before it and the index is built after it, so the index covers the new entries
    // alone.
    ASSERT_GT(dictionary.Attach(block, static_cast<uint32_t>(bytes.size())), 0);
    dictionary.BuildIndex(0);
}

}  // namespace testsupport
