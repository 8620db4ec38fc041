#pragma once

#include "core/files/sharedfile.h"
#include "core/tables/tablerecords.h"

#include <QString>

#include <memory>
#include <optional>

namespace Talirex {

// A closed, unpaid account (".stc") as the register reads it to pay or to
// print it. The file is read exclusively, so that a total of 0 from a file
// another register is writing never reaches the payment, and it stays held
// while the result lives, so that nobody pays an account that is printing.
struct ClosedAccountRead {
    enum class Outcome {
        Read,
        NotOpened, // missing, or held by another program
        Damaged, // shorter than its header
    };
    Outcome outcome = Outcome::NotOpened;
    std::optional<AccountRecord> account; // when read
    std::unique_ptr<SharedFile> file; // held until the result is dropped
};

ClosedAccountRead readClosedAccount(const QString &path);

} // namespace Talirex
