/*
 * Retries opening the file, creating it if needed, after each pause while the only failure is a
 * sharing violation; any other outcome, or keepWaiting returning false, ends the loop with that
 * outcome.
 */
#include "core/files/filewait.h"

#include <thread>

namespace Talirex {

OpenOutcome waitForSharedFile(SharedFile &file, FileAccess access, FileSharing sharing,
                              const std::function<bool()> &keepWaiting, std::chrono::milliseconds pause)
{
    for (;;) {
        const OpenOutcome outcome = file.open(access, sharing, FileCreation::OpenOrCreate);
        if (outcome != OpenOutcome::SharingViolation || !keepWaiting())
            return outcome;
        std::this_thread::sleep_for(pause);
    }
}

} // namespace Talirex
