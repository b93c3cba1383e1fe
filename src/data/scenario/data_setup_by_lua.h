// The Lua set-up of the scenario data: the loaded script package of a scenario demo or dialogue event.
#pragma once

namespace vela::mt {

class DataSetupByLuaCsFile {
public:
    // Created on first use.
    static DataSetupByLuaCsFile* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~DataSetupByLuaCsFile() = default;
};

}  // namespace vela::mt
