#include "core/files/filewait.h"

#include <thread>

namespace Talirex {

bool waitForSharedFile(SharedFile &file, FileAccess access, FileSharing sharing,
                       const std::function<bool()> &keepWaiting, std::chrono::milliseconds pause)
{
    while (file.open(access, sharing, FileCreation::OpenOrCreate) != OpenOutcome::Opened) {
        if (!keepWaiting())
            return false;
        std::this_thread::sleep_for(pause);
    }
    return true;
}

} // namespace Talirex
