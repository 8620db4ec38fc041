/*
 * Converts between the staff list and the editor's rows. staffRows copies each employee into a
 * row, staffListFromRows builds a list back from the rows top to bottom, and newStaffRow gives the
 * row an insert starts with.
 */
#include "core/records/staffediting.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace Talirex {

StaffRow newStaffRow()
{
    return {u"Nový"_s, u"0000000000"_s, u" "_s, 0, {}};
}

QList<StaffRow> staffRows(const StaffList &list)
{
    QList<StaffRow> rows;
    for (const Employee &person : list.all())
        rows.append({person.name, person.birthNumber, QString(person.code), person.rights, person.password});
    return rows;
}

std::optional<StaffList> staffListFromRows(const QList<StaffRow> &rows,
                                           const std::function<bool(int row)> &ignoreDuplicate,
                                           int *stoppedAt)
{
    StaffList list;
    QSet<QString> taken;
    for (int row = 0; row < rows.size(); ++row) {
        const StaffRow &r = rows.at(row);
        if (r.code.isEmpty())
            continue;
        // Only the first character of the code counts. It is folded so that "a" and "A" collide,
        // which matches how StaffList compares codes.
        const QChar code = r.code.at(0);
        const QString folded = QString(code).toCaseFolded();
        if (taken.contains(folded)) {
            if (ignoreDuplicate && ignoreDuplicate(row))
                continue;
            if (stoppedAt)
                *stoppedAt = row;
            return std::nullopt;
        }
        taken.insert(folded);
        list.put({r.name, r.birthNumber, code, r.password, r.rights});
    }
    return list;
}

} // namespace Talirex
