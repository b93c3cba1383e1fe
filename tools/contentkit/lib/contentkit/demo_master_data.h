// The demo master data: the language text file and the encyclopedia file of each language folder and the one data
// file ("CommonData\MtData\..."). All names are our own. The rows the later rules anchor on are present: the first
// pilot 0x8010001a and robot 0x0110001a, a fixed pilot and robot, the sixteen name-editable protagonist pilots, a
// carrier, the robots and pilots the shape-change and exchange rules name, weapons with their sets, spirit rows
// 0-35, skills, growth, 87 part rows and 294 "brt-sp" rows.
#pragma once
#include "contentkit/demo.h"
#include "contentkit/master_data_set.h"

#include <string_view>

namespace contentkit {

inline constexpr std::string_view kDemoLanguageFolders[5] = {"JPN", "EN", "HG", "TWN", "HK"};
inline constexpr int32_t kDemoFirstPilotId = static_cast<int32_t>(0x8010001Au);
inline constexpr int32_t kDemoFirstRobotId = 0x0110001A;
inline constexpr int32_t kDemoFixedPilotId = static_cast<int32_t>(0x8020001Au);
inline constexpr int32_t kDemoFixedRobotId = 0x0120001A;
inline constexpr int32_t kDemoCarrierRobotId = 0x0130001A;

// The demo set. Master text 0 is empty (what zero text fields read) and text 1 the language folder's name, so a
// test sees which text file was loaded.
MasterDataSet BuildDemoMasterData(std::string_view languageFolder);

bool WriteDemoMasterData(const DemoOptions& options, std::string& error);

}  // namespace contentkit
