/*
 * Deciphers a local copy of an archive's key check and compares all its bytes with the known text
 * to judge the current key.
 */
#include "app/files/data_key_check.h"

#include "app/files/blowfish.h"

#include <cstdint>
#include <cstring>

bool DataKeyOpens(plat::fs::BindId bindId) {
    uint8_t check[plat::fs::kArchiveKeyCheckSize] = {};
    bool present = false;
    if (plat::fs::GetKeyCheck(bindId, check, present) != plat::fs::Status::kOk || !present) return true;
    DecipherBlowfish(check);
    return std::memcmp(check, plat::fs::kArchiveKeyCheckText, sizeof check) == 0;
}
