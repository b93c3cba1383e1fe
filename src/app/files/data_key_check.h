// Whether an archive was built with the data key in use, told by its key check before any entry is read.
#pragma once
#include "platform/fs/file_system.h"

// True when the data key deciphers the bound archive's key check, or the archive has none (an older version).
bool DataKeyOpens(plat::fs::BindId bindId);
