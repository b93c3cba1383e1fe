/*
 * Parses the message source into entries, packs them as one text block and writes it as the
 * archive's single entry. A source that fails to parse returns before any archive is written.
 */
#include "contentkit/message_content.h"

#include "contentkit/archive_writer.h"
#include "contentkit/text_block_writer.h"

#include <vector>

namespace contentkit {

bool WriteMessageArchive(const std::string& demoSourceDir, const std::string& archivePath, std::string& error) {
    std::vector<TextBlockEntry> entries;
    if (!ReadTextSourceFile(demoSourceDir + "/messages/message.txt", entries, error)) return false;
    ArchiveWriter archive;
    archive.AddWithIndex(0, "Message.bin", BuildTextBlock(entries));
    return archive.WriteFile(archivePath, error);
}

}  // namespace contentkit
