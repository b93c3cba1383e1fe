// The demo's message texts (messages/message.txt of the demo sources) as a stage-data archive: entry 0,
// "Message.bin", the text block that the message dictionary loads from stage-data entry 4. Nothing locates stage
// data yet, so the demo set does not ship it; tests write it where they mount that entry.
#pragma once
#include <string>

namespace contentkit {

// False with the reason in `error` when the source does not parse or the archive cannot be written.
bool WriteMessageArchive(const std::string& demoSourceDir, const std::string& archivePath, std::string& error);

}  // namespace contentkit
