// The battle animation's descriptor tables as the game loads them: the content kit's demo file taken through the
// tables' reader.
#pragma once

namespace testsupport {

// False (the reader's complaint in the log) when the demo file breaks the file's rules.
bool UseDemoBattleDescriptors();

}  // namespace testsupport
