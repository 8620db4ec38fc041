/*
 * Implements the takings subcommand. It parses the date bounds and an optional menu, then reads
 * every sales file into one Takings accumulator built on the menu's groups, so the output is the
 * combined total of all files. Printing waits until all files are read. Code rows come first, then
 * table rows for groups 0 and 1, then the "code" and "table" sums for each of those groups, and
 * finally one line per damaged or unread file. The exit code is 1 for damage and 3 once any file
 * could not be read, and 3 is never lowered back to 1.
 */
#include "tools/talirex-data/takingscommand.h"

#include "core/inspect/recordjson.h"
#include "core/records/menufile.h"
#include "core/sales/takings.h"
#include "core/sales/takingsview.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"

#include <QFileInfo>

#include <cstdio>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// The formats are tried in order on the trimmed text. "5.3.2024 7:05" matches the first;
// "5.3.2024" matches only the date-only format and gives midnight. The match is converted with
// dateTimeToDouble, the same scale as the read options' bounds.
std::optional<double> parseBound(const QString &text)
{
    for (const QString &format : {u"d.M.yyyy H:mm"_s, u"d.M.yyyy H:mm:ss"_s, u"d.M.yyyy"_s}) {
        const QDateTime when = QDateTime::fromString(text.trimmed(), format);
        if (when.isValid())
            return dateTimeToDouble(when);
    }
    return std::nullopt;
}

// Writes the bytes unchanged plus a newline, bypassing any text stream, so the JSON bytes reach
// stdout as built.
void print(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
}

// The problem comes first, then this command's help, both on stderr. It returns 2, the tool's
// wrong-usage code.
int wrongUsage(const QString &problem)
{
    std::fprintf(stderr, "%s\n%s", qPrintable(problem), qPrintable(takingsHelp()));
    return 2;
}

// Text fields go through jsonString. Group and pieces are bare JSON numbers, while price and total
// stay strings in the views' money format.
QByteArray codeLine(const CodeRow &row)
{
    return "{\"kind\":\"code\",\"code\":" + jsonString(row.code) + ",\"name\":" + jsonString(row.name)
           + ",\"group\":" + QByteArray::number(row.group) + ",\"price\":" + jsonString(row.price)
           + ",\"pieces\":" + QByteArray::number(row.pieces) + ",\"total\":" + jsonString(row.total) + "}";
}

QByteArray tableLine(const TableRow &row, int group)
{
    return "{\"kind\":\"table\",\"table\":" + jsonString(row.table)
           + ",\"group\":" + QByteArray::number(group) + ",\"money\":" + jsonString(row.money) + "}";
}

// view is inserted without escaping; the callers pass only the literals "code" and "table". The
// total is formatted by moneyText to match the views' "Celkem:" figure.
QByteArray sumLine(const char *view, int group, double sum)
{
    return "{\"kind\":\"sum\",\"view\":\"" + QByteArray(view) + "\",\"group\":" + QByteArray::number(group)
           + ",\"total\":" + jsonString(moneyText(sum)) + "}";
}

// Shared by "damage" and "unread" lines; unread files carry offset -1.
QByteArray problemLine(const char *kind, const QString &file, qint64 offset, const QString &reason)
{
    return "{\"kind\":\"" + QByteArray(kind) + "\",\"file\":" + jsonString(file)
           + ",\"offset\":" + QByteArray::number(offset) + ",\"reason\":" + jsonString(reason) + "}";
}

} // namespace

// These lines also fill the %2 slot of the tool's main help.
QString takingsHelp()
{
    return u"  talirex-data takings [--from \"d.M.yyyy H:mm\"] [--to \"d.M.yyyy H:mm\"]\n"
           "                       [--menu jidla.nrm] SOUBOR...\n"
           "      tržby souborů tržeb (zavreno.out, uzávěrky *.out) jako JSON řádky:\n"
           "      účty uzavřené od --from do --to; skupiny a názvy jídel z --menu\n"
           "      (the takings of sales files as JSON lines, accounts closed from\n"
           "      --from to --to; dish groups and names from --menu, else every code\n"
           "      is group 255, not on the menu). Lines, fields never change:\n"
           "      {\"kind\":\"code\",\"code\",\"name\",\"group\",\"price\",\"pieces\",\"total\"}\n"
           "          per code and price, all groups, sorted as the by-code view\n"
           "      {\"kind\":\"table\",\"table\",\"group\",\"money\"}  per table and group 0, 1\n"
           "      {\"kind\":\"sum\",\"view\":\"code\"|\"table\",\"group\",\"total\"}  the\n"
           "          \"Celkem:\" of each view and group 0, 1\n"
           "      {\"kind\":\"damage\"|\"unread\",\"file\",\"offset\",\"reason\"}\n"
           "      money as the views show it (\"156,00\"); exit 1 on damage,\n"
           "      3 when a file cannot be read\n"_s;
}

// Without bounds, from is 0 and to is infinity, so every account is included. A later --from or
// --to overrides an earlier one, and the bounds apply to every file. An option given last with no
// value is reported as an unexpected argument.
int takingsCommand(const QStringList &arguments)
{
    double from = 0;
    double to = std::numeric_limits<double>::infinity();
    QString menuPath;
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if ((arg == u"--from" || arg == u"--to") && i + 1 < arguments.size()) {
            const std::optional<double> bound = parseBound(arguments[++i]);
            if (!bound)
                return wrongUsage(u"Nečitelné datum / unreadable date: "_s + arguments[i]);
            (arg == u"--from" ? from : to) = *bound;
        } else if (arg == u"--menu" && i + 1 < arguments.size()) {
            menuPath = arguments[++i];
        } else if (arg.startsWith(u"--")) {
            return wrongUsage(u"Nečekaný argument / unexpected argument: "_s + arg);
        } else {
            files.append(arg);
        }
    }
    if (files.isEmpty())
        return wrongUsage(u"Chybí soubor / no file given"_s);

    NameValueList menu;
    if (!menuPath.isEmpty()) {
        // A menu path that is not a file is wrong usage (2), not an unread file (3). Without
        // --menu the list stays empty, and per the help every code then falls into group 255.
        if (!QFileInfo(menuPath).isFile())
            return wrongUsage(u"Jídelníček nelze číst / cannot read the menu: "_s + menuPath);
        menu = loadMenu(menuPath);
    }
    // One Takings object accumulates all files, so the same code from several files ends up in one
    // total.
    const MenuGroups groups(menu);
    Takings takings(groups);
    int exitCode = 0;
    QList<QByteArray> problems;
    for (const QString &path : files) {
        // Each file gets fresh options carrying the same bounds.
        SalesReadOptions options;
        options.from = from;
        options.to = to;
        const SalesReadOutcome outcome = takings.readFile(path, options);
        switch (outcome.status) {
        case SalesReadOutcome::Status::Read:
        case SalesReadOutcome::Status::Stopped:
            // A file read completely or stopped early still counts as damaged when its data ends
            // inside an account. Its totals so far are kept.
            if (outcome.problemAt >= 0) { // the data ends inside an account
                problems.append(problemLine("damage", path, outcome.problemAt, outcome.reason));
                exitCode = std::max(exitCode, 1);
            }
            break;
        case SalesReadOutcome::Status::Damaged:
            problems.append(problemLine("damage", path, outcome.problemAt, outcome.reason));
            exitCode = std::max(exitCode, 1);
            break;
        case SalesReadOutcome::Status::Missing:
        case SalesReadOutcome::Status::Abandoned:
        case SalesReadOutcome::Status::Failed:
            // The reason is "missing" for Missing. For the other two statuses it is the outcome's
            // message, or "held by another program" when that message is empty.
            problems.append(problemLine("unread", path, -1,
                                        outcome.status == SalesReadOutcome::Status::Missing ? u"missing"_s
                                        : outcome.message.isEmpty() ? u"held by another program"_s
                                                                    : outcome.message));
            // Assigned rather than maximised because 3 is the highest code; later damage uses
            // std::max and cannot lower it.
            exitCode = 3;
            break;
        }
    }
    const SalesTotals &totals = takings.totals();
    // The rows span all groups. Sums are only printed for groups 0 and 1, so codeRows is called
    // again per group for its sum.
    for (const CodeRow &row : codeRows(totals, menu, AllGroups).rows)
        print(codeLine(row));
    for (const int group : {0, 1})
        for (const TableRow &row : tableRows(totals, group).rows)
            print(tableLine(row, group));
    for (const int group : {0, 1}) {
        print(sumLine("code", group, codeRows(totals, menu, group).sum));
        print(sumLine("table", group, tableRows(totals, group).sum));
    }
    // Problem lines come after all totals so that totals are printed whole regardless of failures.
    // std::as_const avoids detaching the list in the range loop.
    for (const QByteArray &line : std::as_const(problems))
        print(line);
    std::fflush(stdout);
    return exitCode;
}

} // namespace Talirex
