// The register window's corrections (F9) and splitting (F8).

#include "core/records/dishlookup.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"
#include "core/text/textroutines.h"
#include "ordergrid.h"
#include "registerprinting.h"
#include "registerwindow.h"
#include "splittabledialog.h"
#include "ui/identificationdialog.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

qint32 countOfText(const QString &countText)
{
    return parseOrderCount(QString(countText).remove(u'x')).value_or(0);
}

void writeLines(const QString &path, const QList<KitchenLine> &list)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    for (const KitchenLine &entry : list)
        file.write(u"%1;%2;%3\n"_s.arg(entry.record.code).arg(entry.name).arg(entry.record.count).toUtf8());
}

} // namespace

void RegisterWindow::toggleCorrectionMode()
{
    if (m_correctionMode || m_orderGrid->lineCount() == 0)
        return;
    const IdentificationDialog::Result ident = IdentificationDialog::ask(this, u"Identifikace oprav"_s);
    if (!ident.ok)
        return;
    // The whole typed code is compared, so "AB" is nobody.
    const std::optional<Employee> person
        = ident.code.size() == 1 ? m_staff.find(ident.code.at(0)) : std::nullopt;
    if (!person) {
        showMessage(this, u"Špatný ident. kód"_s, u"Nelze opravovat"_s, MessageIcon::Error);
        return;
    }
    if (person->password != ident.password) {
        showMessage(this, u"Nesprávné heslo!"_s, u"Nelze opravovat"_s, MessageIcon::Error);
        return;
    }
    if (showMessage(this, u"Opravu provádí %1"_s.arg(person->name), u"Záznam o opravě."_s,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_corrector = person->code;
    setCorrectionMode(true);
}

void RegisterWindow::setCorrectionMode(bool on)
{
    if (on) {
        auto log
            = std::make_unique<CorrectionLog>(m_startup.filePath(DirectoryRole::Opravy, u"opravy.rec"_s));
        if (!log->open())
            return; // another register corrects, or the sales program archives the log
        m_correctionLog = std::move(log);
        m_correctionMode = true;
        m_orderGrid->removeEntryRow();
        selectLine(m_orderGrid->rowCount() - 1);
        m_codeEdit->setFocus();
        return;
    }
    m_correctionMode = false;
    m_correctionLog.reset();
    newEntryRow();
    m_codeEdit->setFocus();
}

void RegisterWindow::selectLine(int row)
{
    row = qBound(0, row, m_orderGrid->rowCount() - 1);
    const QSignalBlocker blocker(m_orderGrid);
    m_orderGrid->selectRow(row);
    m_orderGrid->setCurrentCell(row, 0);
    const OrderLine line = m_orderGrid->line(row);
    m_codeEdit->setText(line.codeText);
    m_countEdit->setText(QString(line.countText).remove(u'x'));
    m_dishNameLabel->setText(line.name);
    m_priceLabel->setText(line.priceText);
    m_totalField->setText(line.totalText);
}

void RegisterWindow::moveSelection(int key)
{
    const int rows = m_orderGrid->rowCount();
    const int rowHeight = qMax(1, m_orderGrid->rowHeight(0));
    const int visible = qMax(1, m_orderGrid->viewport()->height() / rowHeight);
    if (m_correctionMode) {
        const int r = m_orderGrid->currentRow();
        int target = r;
        if (key == Qt::Key_Up)
            target = qMax(0, r - 1);
        else if (key == Qt::Key_Down)
            target = qMin(rows - 1, r + 1);
        else if (key == Qt::Key_PageUp)
            target = qMax(0, r - visible + 1);
        else
            target = r + visible - 1 < rows - visible + 1 ? r + visible - 1 : rows - 1;
        selectLine(target);
        return;
    }
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown)
        return;
    const int top = m_orderGrid->rowAt(0) < 0 ? 0 : m_orderGrid->rowAt(0);
    int newTop;
    if (key == Qt::Key_PageUp) {
        newTop = qMax(0, top - visible + 1);
    } else {
        const int t = top + visible - 1;
        newTop = t < rows - visible + 1 ? t : qMax(0, rows - visible);
    }
    if (QTableWidgetItem *item = m_orderGrid->item(newTop, 0))
        m_orderGrid->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

CorrectionRecord RegisterWindow::correctionRecord(quint8 kind) const
{
    CorrectionRecord record;
    record.tableName = currentTableName();
    record.corrector = m_corrector;
    record.correctedAt = dateTimeToDouble(QDateTime::currentDateTime());
    record.kind = kind;
    return record;
}

void RegisterWindow::trackCorrectedLine(const ItemRecord &record, const QString &name, int line)
{
    if (lookupDish(m_menu, record.code).group == 1) {
        m_kitchen.trackKitchenItem(record, name, line, false);
        return;
    }
    // A kitchen dish corrected into a bar dish: the kitchen is told to
    // cancel the dish it had been sent.
    const QList<KitchenLine> &current = m_kitchen.current();
    if (current.size() >= line && current[line - 1].record.count > 0) {
        ItemRecord nothing = record;
        nothing.count = 0;
        m_kitchen.trackKitchenItem(nothing, name, line, false);
    }
}

void RegisterWindow::correctDish()
{
    const int row = m_orderGrid->currentRow();
    const int line = row + 1;
    const std::optional<int> code = parseDishCode(m_codeEdit->text());
    if (row < 0 || !code)
        return;
    const qint32 count = countOfText(m_orderGrid->cell(row, OrderGrid::Count));
    ItemRecord changed;
    changed.code = quint16(*code);
    changed.price = priceOfText(m_priceLabel->text());
    changed.count = count;
    changed.writtenAt = dateTimeToDouble(QDateTime::currentDateTime());

    CorrectionRecord log = correctionRecord(CorrectionRecord::Changed);
    const std::optional<ItemRecord> before = m_session.readItemAt(line);
    const bool written = before && m_session.writeItemAt(line, changed);
    const std::optional<ItemRecord> after = written ? m_session.readItemAt(line) : std::nullopt;
    if (!after) {
        showMessage(this, u"Chyba při přepisu!"_s, u"Error"_s, MessageIcon::None);
        m_countEdit->setFocus();
        return;
    }
    m_orderGrid->setCell(row, OrderGrid::Code, m_codeEdit->text());
    m_orderGrid->setCell(row, OrderGrid::Name, m_dishNameLabel->text());
    m_orderGrid->setCell(row, OrderGrid::Price, m_priceLabel->text());
    // The line's total follows its new price at once, like the file.
    m_orderGrid->setCell(row, OrderGrid::Total, moneyText(lineTotal(changed.price, count)));
    updateTotal();
    log.before = *before;
    log.after = *after;
    if (before->code != after->code)
        m_correctionLog->append(log);
    trackCorrectedLine(*after, m_dishNameLabel->text(), line);
    m_countEdit->setFocus();
}

void RegisterWindow::correctCount()
{
    const std::optional<qint32> count = parseOrderCount(m_countEdit->text());
    const int row = m_orderGrid->currentRow();
    if (!count || row < 0)
        return;
    const int line = row + 1;
    CorrectionRecord log = correctionRecord(CorrectionRecord::Changed);
    const std::optional<ItemRecord> before = m_session.readItemAt(line);
    if (!before) {
        showMessage(this, u"Chyba pri prepisu 2"_s, u"Error"_s, MessageIcon::None);
        return;
    }
    ItemRecord changed = *before;
    changed.code = quint16(parseDishCode(m_orderGrid->cell(row, OrderGrid::Code)).value_or(before->code));
    changed.price = priceOfText(m_orderGrid->cell(row, OrderGrid::Price));
    changed.count = *count;
    changed.writtenAt = dateTimeToDouble(QDateTime::currentDateTime());
    const std::optional<ItemRecord> after
        = m_session.writeItemAt(line, changed) ? m_session.readItemAt(line) : std::nullopt;
    if (!after) {
        // The grid keeps showing what the file holds.
        showMessage(this, u"Chyba pri prepisu 3"_s, u"Error"_s, MessageIcon::None);
        return;
    }
    m_orderGrid->setCell(row, OrderGrid::Count, QString::number(after->count) + u'x');
    m_orderGrid->setCell(row, OrderGrid::Total, moneyText(lineTotal(after->price, after->count)));
    updateTotal();
    log.before = *before;
    log.after = *after;
    if (before->count != after->count)
        m_correctionLog->append(log);
    trackCorrectedLine(*after, m_orderGrid->cell(row, OrderGrid::Name), line);
    setCorrectionMode(false);
}

void RegisterWindow::deleteLine()
{
    const int row = m_orderGrid->currentRow();
    if (row < 0)
        return;
    const int line = row + 1;
    if (showMessage(this, u"Vymazat položku č. %1"_s.arg(line), u"Vymazání položky"_s, MessageIcon::Question,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    CorrectionRecord log = correctionRecord(CorrectionRecord::Deleted);
    log.before = m_session.readItemAt(line).value_or(ItemRecord{});
    // The grid, the log and the file agree: the line goes only when the
    // file has lost it.
    if (!m_session.removeItemAt(line)) {
        showMessage(this, u"Chyba při přepisu!"_s, u"Error"_s, MessageIcon::None);
        setCorrectionMode(false);
        return;
    }
    m_orderGrid->removeLine(row);
    if (!m_kitchen.forgetKitchenItem(line) && m_options.debug)
        dumpKitchenLists(line);
    m_correctionLog->append(log);
    updateTotal();
    setCorrectionMode(false);
}

void RegisterWindow::dumpKitchenLists(int line)
{
    showMessage(this,
                u"Count:"_s + QString::number(m_kitchen.current().size()) + u'\\' + QString::number(line - 1),
                u"Debug-BonNovy"_s, MessageIcon::None);
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/talirex/log"_s;
    QDir().mkpath(folder);
    writeLines(folder + u"/debug.tx1"_s, m_kitchen.current());
    writeLines(folder + u"/debug.tx2"_s, m_kitchen.sent());
}

void RegisterWindow::splitTable()
{
    const QString source = currentTableName();
    escapeCommand(QApplication::focusWidget());
    const RegisterPrintContext context = printContext();
    SplitTableDialog dialog(stolyPath(), context, this);
    if (dialog.loadSplit(source, 1))
        dialog.exec();
    escapeCommand(QApplication::focusWidget());
}

} // namespace Talirex
