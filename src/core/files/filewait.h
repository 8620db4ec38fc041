#pragma once

#include "core/files/sharedfile.h"

#include <chrono>
#include <functional>

namespace Talirex {

// Opens a shared file that another program may be holding, trying again
// after a short pause while it is held. `keepWaiting` runs between attempts
// (a progress window processes input there) and ends the wait by returning
// false: SharingViolation then. The file is created when it does not exist.
// Any other failure (no permission, no such folder) ends the wait at once
// with that outcome; the file's errorText() says why.
OpenOutcome waitForSharedFile(SharedFile &file, FileAccess access, FileSharing sharing,
                              const std::function<bool()> &keepWaiting,
                              std::chrono::milliseconds pause = std::chrono::milliseconds(20));

} // namespace Talirex
