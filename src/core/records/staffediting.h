#pragma once

#include "core/records/stafffile.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace Talirex {

// A row of the staff editor. The code is kept as typed: an empty code
// leaves the row out of the file, a blank is a code like any other.
struct StaffRow {
    QString name;
    QString birthNumber;
    QString code;
    quint16 rights = 0;
    QString password;

    friend bool operator==(const StaffRow &, const StaffRow &) = default;
};

// The row "Vložit řádek" inserts: "Nový", "0000000000", code " ", no rights.
StaffRow newStaffRow();
QList<StaffRow> staffRows(const StaffList &list);

// The list to save, from the rows top to bottom. A row without a code is
// left out. A row whose code an earlier row has taken (ignoring case) goes
// to `ignoreDuplicate`: true leaves it out, false stops: then there is no
// list and `stoppedAt` holds the row.
std::optional<StaffList> staffListFromRows(const QList<StaffRow> &rows,
                                           const std::function<bool(int row)> &ignoreDuplicate,
                                           int *stoppedAt = nullptr);

} // namespace Talirex
