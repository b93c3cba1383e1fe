// Writer of the robots' ability text file (rules/robots/robot_ability_texts.h): 146 records {int32 length counting
// itself, UTF-8 text with its zero}, the 73 names then the 73 descriptions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace contentkit {

inline constexpr std::size_t kAbilityTextRecordCount = 73;

// Missing names or descriptions are written as empty texts; more than 73 of either are cut.
std::vector<uint8_t> BuildAbilityTextFile(const std::vector<std::string>& names,
                                          const std::vector<std::string>& descriptions);

}  // namespace contentkit
