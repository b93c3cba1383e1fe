// A save slot's folder changes all at once. The files an operation writes go into a stage, "<folder>.new"; when the
// operation has ended well the stage is completed with the folder's files it does not replace and renamed to
// "<folder>.commit" (the commit point), the folder moves aside to "<folder>.old", the commit takes its place and the
// old folder is removed. A kill at any step leaves the old slot or the new one: RecoverSlotFolder, run before the
// folder is used again, finishes a commit that was made and throws away a stage that was not.
#pragma once
#include <span>
#include <string>

namespace plat::store {

// "<folder>.new", where an operation's files for the folder are written.
std::string SlotStagePath(const std::string& folder);
// A new empty stage (a stale one is removed first); false when it cannot be made.
bool OpenSlotStage(const std::string& folder);
// Completes the stage with every file of the folder it does not hold and whose name is not in `dropped`, and puts it
// in the folder's place. False (the folder as it was, the stage gone) when any step fails.
bool CommitSlotStage(const std::string& folder, std::span<const std::string> dropped);
// Removes the stage and what it holds.
void DiscardSlotStage(const std::string& folder);
// Brings the folder to its last committed state after a kill (see above) and removes the temporary files a cut-short
// atomic write left in it ("*.tmp").
void RecoverSlotFolder(const std::string& folder);
// Removes the "*.tmp" files a cut-short atomic write left in the folder.
void RemoveTemporaryFiles(const std::string& folder);

}  // namespace plat::store
