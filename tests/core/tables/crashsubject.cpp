// One step of a register's work on a workplace, run as its own process so
// that a test can kill it at any file operation (support/killatstep.cpp):
//   crash_subject close  <root> <table>
//   crash_subject pay    <root> <table>
//   crash_subject split  <root> <table> <target>   (moves the first piece)
//   crash_subject delete <root> <table> <line>
// <root> holds the Stoly/ and Output/ folders; the settings file is
// $TALIREX_SETTINGS. Exits 0 when the step succeeded, 1 when it was refused.

#include "core/settings/settingsstore.h"
#include "core/tables/accountclosing.h"
#include "core/tables/accountpayment.h"
#include "core/tables/closedaccount.h"
#include "core/tables/splitsession.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablesession.h"

#include <QCoreApplication>
#include <QDateTime>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

int closeTable(const QString &tables, const QString &output, const QString &table)
{
    SettingsStore store;
    TableSession session(tables);
    if (!session.loadTableFile(table))
        return 1;
    return closeTableWithNextNumber(session, {store, tables, output}, QDateTime::currentDateTime()).outcome
                   == CloseOutcome::Closed
               ? 0
               : 1;
}

int payTable(const QString &tables, const QString &output, const QString &table)
{
    const QString closed = tableFilePath(tables, TableName(table), QString::fromUtf16(TableFile::ClosedExt));
    const JournalPaths paths{output + u"zavreno.out"_s, output + u"zavreno.bkp"_s};
    // The account as the payment dialog showed it.
    const std::optional<AccountRecord> shown = readClosedAccount(closed).account;
    if (!shown)
        return 1;
    const PaymentOutcome outcome = payClosedAccount(
        closed, paths, [] { return false; }, &shown->header);
    return outcome == PaymentOutcome::Paid || outcome == PaymentOutcome::AlreadyInJournal ? 0 : 1;
}

int splitTable(const QString &tables, const QString &table, const QString &target)
{
    SplitSession split(tables);
    if (split.load(table, 1) != SplitSession::LoadOutcome::Loaded)
        return 1;
    split.toggleMark(0);
    return split.transfer(target) == TransferOutcome::Transferred ? 0 : 1;
}

int deleteLine(const QString &tables, const QString &table, int line)
{
    TableSession session(tables);
    return session.loadTableFile(table) && session.removeItemAt(line) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return 2;
    const QString tables = args[1] + u"/Stoly/"_s;
    const QString output = args[1] + u"/Output/"_s;
    if (args[0] == u"close")
        return closeTable(tables, output, args[2]);
    if (args[0] == u"pay")
        return payTable(tables, output, args[2]);
    if (args[0] == u"split" && args.size() == 4)
        return splitTable(tables, args[2], args[3]);
    if (args[0] == u"delete" && args.size() == 4)
        return deleteLine(tables, args[2], args[3].toInt());
    return 2;
}
