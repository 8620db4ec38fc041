#pragma once

#include "core/files/sharedfile.h"

#include <chrono>
#include <functional>

namespace Talirex {

// Opens a shared file that another program may be holding, trying again
// after a short pause until it opens. `keepWaiting` runs between attempts
// (a progress window processes input there) and ends the wait by returning
// false. The file is created when it does not exist.
bool waitForSharedFile(SharedFile &file, FileAccess access, FileSharing sharing,
                       const std::function<bool()> &keepWaiting,
                       std::chrono::milliseconds pause = std::chrono::milliseconds(20));

} // namespace Talirex
