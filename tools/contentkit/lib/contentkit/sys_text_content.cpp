/*
 * Turns the editable texts of each language into archives of binary text blocks. The three
 * functions follow one path: read a source file below the language's folder, convert it with
 * BuildTextBlock, add it under a fixed index and hand the archive to WriteDemoArchive. The first
 * failure ends the run, after the archives of earlier languages have been handed over.
 */
#include "contentkit/sys_text_content.h"

#include "contentkit/archive_writer.h"
#include "contentkit/startup_content.h"
#include "contentkit/text_block_writer.h"
#include "draw2d/language_files.h"
#include "rules/providers/text_table.h"
#include "music/screens/extra_text_dictionary.h"

namespace contentkit {

bool WriteDemoSysText(const DemoOptions& options, std::string& error) {
    for (int language = 0; language < kUiLanguageCount; ++language) {
        // The language number picks the source folder here and the target path below, so the
        // folder list must keep the order of that numbering and have a name for every language.
        const std::string folder =
            options.sourceDir + "/systext/" + kSysTextLanguageFolders[static_cast<std::size_t>(language)];
        std::vector<TextBlockEntry> mainTexts;
        std::vector<TextBlockEntry> wordLists;
        if (!ReadTextSourceFile(folder + "/main.txt", mainTexts, error)) return false;
        if (!ReadTextSourceFile(folder + "/words.txt", wordLists, error)) return false;
        ArchiveWriter archive;
        archive.AddWithIndex(kSysTextMainEntry, "MainText.bin", BuildTextBlock(mainTexts));
        // English and Korean have the skin's character-width dictionary.
        if (language == 1 || language == 2) {
            // In folder order 1 is EN and 2 is KR. For these two widths.txt is required, and
            // failing to read it stops the run. The others get no entry 2, yet their word lists
            // still land at index 3 because the index is given explicitly.
            std::vector<TextBlockEntry> widths;
            if (!ReadTextSourceFile(folder + "/widths.txt", widths, error)) return false;
            archive.AddWithIndex(kSysTextWidthEntry, "CharWidths.bin", BuildTextBlock(widths));
        }
        archive.AddWithIndex(kSysTextWordListEntry, "WordLists.bin", BuildTextBlock(wordLists));
        const char* path = GetLanguageFilePathFor(language, kLanguageSysText);
        if (!WriteDemoArchive(options, GamePathToRelative(path), archive, error)) return false;
    }
    return true;
}

bool WriteDemoSceneTexts(const DemoOptions& options, std::string& error) {
    for (const char* code : kSysTextLanguageFolders) {
        std::vector<TextBlockEntry> texts;
        if (!ReadTextSourceFile(options.sourceDir + "/systext/" + code + "/scene.txt", texts, error)) return false;
        ArchiveWriter archive;
        archive.AddWithIndex(0, "LT00.bin", BuildTextBlock(texts));
        // The code names both the folder and the file: EN ends in "EN\LT00_EN.CPK".
        const std::string path = std::string(kSceneTextFolder) + code + "\\LT00_" + code + ".CPK";
        if (!WriteDemoArchive(options, GamePathToRelative(path.c_str()), archive, error)) return false;
    }
    return true;
}

bool WriteDemoExtraTexts(const DemoOptions& options, std::string& error) {
    for (int language = 0; language < kUiLanguageCount; ++language) {
        std::vector<TextBlockEntry> texts;
        const std::string source = options.sourceDir + "/systext/" +
                                   kSysTextLanguageFolders[static_cast<std::size_t>(language)] + "/extra.txt";
        if (!ReadTextSourceFile(source, texts, error)) return false;
        ArchiveWriter archive;
        archive.AddWithIndex(kExtraTextEntry, "defaultSS.bin", BuildTextBlock(texts));
        // The same language number selects the source folder and the archive path, so both must
        // count languages alike.
        if (!WriteDemoArchive(options, GamePathToRelative(ExtraTextArchivePath(language, 0)), archive, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace contentkit
