// The demo's cast and frames as a player reads them: the named pilots (name, family and given name, the
// encyclopedia's nickname, voice, description and after-clear line) and the named robots (name, the names of their
// weapons in slot order and the encyclopedia's description). The master data and the encyclopedia entries both take
// their texts from here, so a name reads the same on every screen.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace contentkit {

struct DemoCastMember {
    int32_t pilotId;
    std::string_view name;
    std::string_view familyName;
    std::string_view givenName;
    std::string_view nickname;
    std::string_view actor;
    std::string_view description;  // before the clear
    std::string_view afterClear;
};

inline constexpr int kDemoFrameWeaponsMax = 3;

struct DemoFrame {
    int32_t robotId;
    std::string_view name;
    std::array<std::string_view, kDemoFrameWeaponsMax> weapons;  // by the robot's weapon slots in order
    std::string_view pilot;                                      // who flies it, as the encyclopedia says
    std::string_view description;
};

// Null for a pilot or robot the demo leaves unnamed.
const DemoCastMember* FindDemoCastMember(int32_t pilotId);
const DemoFrame* FindDemoFrame(int32_t robotId);

// The demo's three works: what the encyclopedia names for the products of its pilots, robots and keywords.
inline constexpr std::array<std::string_view, 3> kDemoWorkNames = {"Iron Coast", "Harbour Watch", "Raider Season"};
inline constexpr std::array<std::string_view, 3> kDemoWorkDescriptions = {
    "The coast guard's war against the raiders, told from the harbour road.",
    "The harbour's carrier and the squads it keeps supplied.",
    "One summer of raids along the coast, and the pilots who met them."};

}  // namespace contentkit
