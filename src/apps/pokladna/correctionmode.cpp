/*
 * Runs a correction session on the held table. `identify` picks who corrects and `begin` holds the
 * correction log. After that, each change of a line's dish or count, and each removal, rewrites
 * that line in the table's file. It then updates the shown lines from the record the file gives
 * back, appends a before/after record to the log and updates the kitchen lists. The corrector's
 * code from `identify` goes into every log record, so `identify` comes first. The change methods
 * write through `m_log`, so they belong between `begin` and `end`.
 */
#include "correctionmode.h"

#include "core/records/dishlookup.h"
#include "core/tables/linecorrection.h"
#include "core/text/datetimeformat.h"
#include "ui/identificationdialog.h"
#include "ui/messagebox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// The current local time, in the numeric form the correction records carry.
double now()
{
    return dateTimeToDouble(QDateTime::currentDateTime());
}

// Writes each kitchen line as "code;name;count" in UTF-8 and replaces the file's content; when the
// file cannot be opened, nothing is written and no error is reported.
void writeLines(const QString &path, const QList<KitchenLine> &list)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    for (const KitchenLine &entry : list)
        file.write(u"%1;%2;%3\n"_s.arg(entry.record.code).arg(entry.name).arg(entry.record.count).toUtf8());
}

} // namespace

CorrectionMode::CorrectionMode(QWidget *window, Table table, QString logPath, bool debugDumps)
    : m_window(window),
      m_table(table),
      m_logPath(std::move(logPath)),
      m_debugDumps(debugDumps)
{
}

CorrectionMode::~CorrectionMode() = default;

bool CorrectionMode::identify(const StaffList &staff)
{
    const IdentificationDialog::Result ident = IdentificationDialog::ask(m_window, u"Identifikace oprav"_s);
    if (!ident.ok)
        return false;
    // The whole typed code is compared, so "AB" is nobody.
    const std::optional<Employee> person
        = ident.code.size() == 1 ? staff.find(ident.code.at(0)) : std::nullopt;
    if (!person) {
        showMessage(m_window, u"Špatný ident. kód"_s, u"Nelze opravovat"_s, MessageIcon::Error);
        return false;
    }
    // The stored password must match exactly; a wrong one refuses the correction even for a known
    // code.
    if (person->password != ident.password) {
        showMessage(m_window, u"Nesprávné heslo!"_s, u"Nelze opravovat"_s, MessageIcon::Error);
        return false;
    }
    // Even with the right password the employee must answer Yes to the named confirmation; any
    // other answer ends without a corrector.
    if (showMessage(m_window, u"Opravu provádí %1"_s.arg(person->name), u"Záznam o opravě."_s,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    // Only a completed identification sets the corrector, so a refused attempt leaves the previous
    // one in place.
    m_corrector = person->code;
    return true;
}

bool CorrectionMode::begin()
{
    // The log is built aside and kept only once it opens, so a failed `begin` leaves `m_log` and
    // `isActive` as they were.
    auto log = std::make_unique<CorrectionLog>(m_logPath);
    if (!log->open())
        return false; // another register corrects, or the sales program archives the log
    m_log = std::move(log);
    return true;
}

void CorrectionMode::end()
{
    // Dropping the log releases it for other registers and the sales program; `isActive` turns
    // false.
    m_log.reset();
}

CorrectionRecord CorrectionMode::record(quint8 kind, const QString &tableName) const
{
    CorrectionRecord record;
    record.tableName = tableName;
    record.corrector = m_corrector;
    // Each record is stamped when it is built; the callers fill `before` and `after` themselves.
    record.correctedAt = now();
    record.kind = kind;
    return record;
}

bool CorrectionMode::isKitchenDish(const ItemRecord &record) const
{
    // Group 1 of the menu marks a kitchen dish; the flag is passed on to the kitchen lists.
    return lookupDish(m_table.menu, record.code).group == 1;
}

bool CorrectionMode::changeDish(int row, const OrderLinesModel::Line &dish, const QString &tableName)
{
    const int line = row + 1;
    // The replacement is computed once, from the shown record with the new dish's code and price
    // and a fresh timestamp; the rewrite callback ignores what the file held.
    const ItemRecord changed
        = withOtherDish(m_table.lines.line(row).record, dish.record.code, dish.record.price, now());
    CorrectionRecord log = record(CorrectionRecord::Changed, tableName);
    const LineRewrite rewrite
        = rewriteTableLine(m_table.session, line, [&](const ItemRecord &) { return changed; });
    if (!rewrite.after) {
        showMessage(m_window, u"Chyba při přepisu!"_s, u"Error"_s, MessageIcon::None);
        return false;
    }
    // The grid takes the record the file gave back, not the one computed, together with the code
    // as typed.
    m_table.lines.setLine(row, {*rewrite.after, dish.codeText});
    log.before = *rewrite.before;
    log.after = *rewrite.after;
    // Choosing the same dish again still rewrites the file and the kitchen lists, but leaves no
    // log entry.
    if (log.before.code != log.after.code)
        m_log->append(log);
    // The kitchen lists learn the line's new record under its number and its menu name.
    trackCorrectedLine(m_table.kitchen, log.after, lookupDish(m_table.menu, log.after.code).name, line,
                       isKitchenDish(log.after));
    return true;
}

bool CorrectionMode::changeCount(int row, qint32 count, const QString &tableName)
{
    const int line = row + 1;
    const OrderLinesModel::Line shown = m_table.lines.line(row);
    CorrectionRecord log = record(CorrectionRecord::Changed, tableName);
    // Here the callback builds the new record from what the file held at that line, together with
    // the shown record and the new count.
    const LineRewrite rewrite = rewriteTableLine(m_table.session, line, [&](const ItemRecord &before) {
        return withOtherCount(before, shown.record, count, now());
    });
    if (!rewrite.before) {
        showMessage(m_window, u"Chyba pri prepisu 2"_s, u"Error"_s, MessageIcon::None);
        return false;
    }
    if (!rewrite.after) {
        // The grid keeps showing what the file holds.
        showMessage(m_window, u"Chyba pri prepisu 3"_s, u"Error"_s, MessageIcon::None);
        return false;
    }
    m_table.lines.setLine(row, {*rewrite.after, shown.codeText});
    log.before = *rewrite.before;
    log.after = *rewrite.after;
    // Only a real change of count is logged.
    if (log.before.count != log.after.count)
        m_log->append(log);
    trackCorrectedLine(m_table.kitchen, log.after, lookupDish(m_table.menu, shown.record.code).name, line,
                       isKitchenDish(log.after));
    return true;
}

CorrectionMode::Removal CorrectionMode::removeLine(int row, const QString &tableName)
{
    const int line = row + 1;
    // No is the default button, so a plain Enter does not delete.
    if (showMessage(m_window, u"Vymazat položku č. %1"_s.arg(line), u"Vymazání položky"_s,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return Removal::Declined;
    CorrectionRecord log = record(CorrectionRecord::Deleted, tableName);
    // The record is read before the deletion; if it cannot be read, the log gets an empty record.
    log.before = m_table.session.readItemAt(line).value_or(ItemRecord{});
    // The grid, the log and the file agree: the line goes only when the
    // file has lost it.
    if (!m_table.session.removeItemAt(line)) {
        showMessage(m_window, u"Chyba při přepisu!"_s, u"Error"_s, MessageIcon::None);
        return Removal::Failed;
    }
    // The grid, the kitchen lists and the log change only after the file removal succeeded.
    m_table.lines.removeLine(row);
    if (!m_table.kitchen.forgetKitchenItem(line) && m_debugDumps)
        dumpKitchenLists(line);
    m_log->append(log);
    return Removal::Removed;
}

void CorrectionMode::dumpKitchenLists(int line)
{
    const KitchenLists &kitchen = m_table.kitchen;
    // The message shows the size of the current kitchen list and the line's row index (line minus
    // one).
    showMessage(m_window,
                u"Count:"_s + QString::number(kitchen.current().size()) + u'\\' + QString::number(line - 1),
                u"Debug-BonNovy"_s, MessageIcon::None);
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/talirex/log"_s;
    // The folder is created when missing; `writeLines` truncates, so each dump replaces the last
    // one.
    QDir().mkpath(folder);
    // The current list goes to debug.tx1 and the sent list to debug.tx2.
    writeLines(folder + u"/debug.tx1"_s, kitchen.current());
    writeLines(folder + u"/debug.tx2"_s, kitchen.sent());
}

} // namespace Talirex
