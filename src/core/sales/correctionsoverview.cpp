/*
 * Builds the takings program's view of the corrections log and puts the log aside.
 * readCorrectionsOverview opens the log shared for reading, reads its records, and lets addRows
 * append two text rows per correction and update the deleted and changed sums. Dish names come
 * from the menu and corrector names from the staff list. putCorrectionsLogAside renames the log to
 * a free date-named file in its folder.
 */
#include "core/sales/correctionsoverview.h"

#include "core/files/sharedfile.h"
#include "core/records/dishlookup.h"
#include "core/tables/correctionrecord.h"
#include "core/text/datetimeformat.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

QString dishName(const NameValueList &menu, quint16 code)
{
    const QString name = lookupDish(menu, code).name;
    // A code the menu does not name shows as "neznámý".
    return name.isEmpty() ? u"neznámý"_s : name;
}

QString correctionTimeText(double dateTime)
{
    const QDateTime when = dateTimeFromDouble(dateTime);
    return czechShortDate(when.date()) + u' ' + czechShortTime(when.time());
}

void addRows(CorrectionsOverview &overview, const CorrectionRecord &c, const NameValueList &menu,
             const StaffList &staff)
{
    // The corrector is looked up by code; an unknown code shows as "Neznámý".
    const std::optional<Employee> corrector = staff.find(c.corrector);
    overview.rows.append({correctionTimeText(c.correctedAt), c.tableName.padded(),
                          QString::number(c.before.code), dishName(menu, c.before.code),
                          QString::number(c.before.count), corrector ? corrector->name : u"Neznámý"_s});
    switch (c.kind) {
    case CorrectionRecord::Deleted:
        overview.rows.append({u"  smazáno"_s, {}, {}, {}, {}, {}});
        // The count is widened before multiplying, so the product is formed in long double. A
        // deletion lowers the sum by the old line's value: 3 at 25.5 subtracts 76.5.
        overview.deleted -= (long double)c.before.count * c.before.price;
        break;
    case CorrectionRecord::Changed:
        overview.rows.append({u"  změna"_s,
                              {},
                              QString::number(c.after.code),
                              dishName(menu, c.after.code),
                              QString::number(c.after.count),
                              {}});
        overview.changed -= (long double)c.before.count * c.before.price;
        // A change counts as removing the old line and adding the new one: 2 at 30 changed to 3 at
        // 30 adds 30.
        overview.changed += (long double)c.after.count * c.after.price;
        break;
    default:
        // An unknown kind gets its marker row but no money effect.
        overview.rows.append({u"  ???"_s, {}, {}, {}, {}, {}});
        break;
    }
}

} // namespace

CorrectionsOverview readCorrectionsOverview(const QString &logPath, const NameValueList &menu,
                                            const StaffList &staff)
{
    CorrectionsOverview overview;
    SharedFile file(logPath);
    switch (file.open(FileAccess::Read, FileSharing::OthersMayOnlyRead)) {
    case OpenOutcome::Opened:
        break;
    case OpenOutcome::NotFound:
        overview.status = CorrectionsOverview::Status::Missing;
        return overview;
    case OpenOutcome::SharingViolation:
        overview.status = CorrectionsOverview::Status::InUse;
        overview.message
            = u"Přehled oprav právě používá pokladna (režim oprav).\r\nZkuste to znovu později."_s;
        return overview;
    case OpenOutcome::Failed:
        overview.status = CorrectionsOverview::Status::Failed;
        overview.message = u"Soubor oprav nelze otevřít:\r\n"_s + logPath + u"\r\n"_s + file.errorText();
        return overview;
    }
    const RecordsRead<CorrectionRecord> read = readCorrectionRecords(file.device());
    for (const CorrectionRecord &c : read.records)
        addRows(overview, c, menu, staff);
    // A last record cut short leaves the status Read; only damagedAt shows it.
    overview.damagedAt = read.damagedAt;
    return overview;
}

LogPutAside putCorrectionsLogAside(const QString &correctionsFolder, QDate day)
{
    LogPutAside result;
    // The folder is joined to the name directly, so it must end with a separator.
    const QString log = correctionsFolder + CorrectionsLogName;
    if (!QFileInfo::exists(log)) {
        result.status = LogPutAside::Status::Missing;
        result.message = u"Soubor oprav neexistuje:\r\n"_s + log;
        return result;
    }
    const FreeNameRename renamed = renameToFreeName(log, correctionsFolder, czechShortDate(day), u".rec"_s);
    // The path is taken from the rename in every outcome, not only on success.
    result.path = renamed.path;
    switch (renamed.outcome) {
    case OpenOutcome::Opened:
        result.status = LogPutAside::Status::Renamed;
        break;
    case OpenOutcome::SharingViolation:
        result.status = LogPutAside::Status::InUse;
        result.message = u"Přehled oprav nelze zrušit: soubor právě používá pokladna (režim oprav)."_s;
        break;
    default:
        result.status = LogPutAside::Status::Failed;
        result.message = u"Přehled oprav nelze zrušit:\r\n"_s + log + u"\r\n"_s + renamed.errorText;
        break;
    }
    return result;
}

} // namespace Talirex
