// The demo's stored encyclopedia entries, per language folder: "MtZkn_Pt.cpk" one CHAR entry per character,
// "MtZkn_Rt.cpk" one ROBO entry per robot and "MtZkn_Nm.cpk" one PDNM entry per work, each archive entry at the
// encyclopedia index of the demo master data, stored scrambled.
#pragma once
#include <string>
#include <vector>

#include "contentkit/demo.h"
#include "contentkit/zukan_entry_writer.h"

namespace contentkit {

// The fields of the demo's character entry at an encyclopedia index (a protagonist's full name is the runtime-name
// key of his or her category; the cast's texts are their own, the others' numbered), of its robot entry (the named
// frames' likewise) and of its work entry.
std::vector<ZukanFieldSource> DemoCharacterFields(int32_t pilotId, int32_t index);
std::vector<ZukanFieldSource> DemoRobotFields(int32_t robotId, int32_t index);
std::vector<ZukanFieldSource> DemoWorkFields(int32_t index);

bool WriteDemoEncyclopediaPacks(const DemoOptions& options, std::string& error);

}  // namespace contentkit
