#pragma once

#include "core/records/stafffile.h"
#include "core/text/namevaluelist.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace Talirex {

// The corrections log (Opravy/opravy.rec) as the takings program lists it:
// two rows per correction ("Datum a čas", "Stůl", "Kód", "Název", "Počet",
// "Změnil"), the first with the old line, the second "  smazáno", "  změna"
// with the new line, or "  ???", and the money effect of deletions and of
// changes summed in extended precision.
struct CorrectionsOverview {
    enum class Status {
        Read,
        Missing, // no log: nothing was corrected
        InUse, // a register holds the log in correction mode
        Failed, // see message
    };
    Status status = Status::Read;
    QString message;
    QList<QStringList> rows;
    long double deleted = 0;
    long double changed = 0;
    qint64 damagedAt = -1; // a last record cut short

    long double total() const { return deleted + changed; }
};

CorrectionsOverview readCorrectionsOverview(const QString &logPath, const NameValueList &menu,
                                            const StaffList &staff);

// The log put aside as "<date>.rec" ("<date>(1).rec", ...) in its folder,
// never over an existing file; refused while a register holds it.
struct LogPutAside {
    enum class Status { Renamed, Missing, InUse, Failed };
    Status status = Status::Failed;
    QString path; // the name taken
    QString message; // why it failed
};
LogPutAside putCorrectionsLogAside(const QString &correctionsFolder, QDate day);

inline const QString CorrectionsLogName = QStringLiteral("opravy.rec");

} // namespace Talirex
