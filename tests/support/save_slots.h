// The save slots of tests that run the game's save operations: a storage root of their own, never the user's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Points the save storage at a folder of this test program (made on first use, emptied on every call) and turns
// the remote storage off; waits for a save operation still running to end, clears the slot table and selects the
// autosave. The folder's path.
const std::string& UseEmptySaveStorage();
// A small known game state to save (settings marker 10, money 1000, play-time clock stopped, empty data model, stage
// state, backup area and map state record) and an empty save storage (UseEmptySaveStorage).
void UseSmallKnownSaveState();
// "<storage>/DUNA/Saves/<folder>" ("" for the root), where the operations read and write.
std::string SaveSlotFolder(const char* folder);
// Writes a save of `kind` (1 map save, 2 stage save) built from the live state into slot 1..10 through the content
// kit, reads the slot descriptions as the boot does and selects the newest slot. False with a test failure.
bool PrepareSaveSlot(int slot, uint8_t kind);
// The bytes of a file in a slot folder (SaveSlotFolder's names); empty when it cannot be read.
std::vector<uint8_t> ReadSaveSlotFile(const char* folder, const char* name);
// Polls the running save operation until it ends (at most a few seconds); its result, or 0 when it did not end.
int FinishSaveOperationForTest();

}  // namespace testsupport
