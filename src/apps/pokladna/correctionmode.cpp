// The register window's corrections (F9) and splitting (F8).

#include "pokladnawindow.h"

#include "ordergrid.h"
#include "registerprinting.h"
#include "tabledivide.h"

#include "core/text/datetimeformat.h"
#include "core/records/dishlookup.h"
#include "core/text/numbertext.h"
#include "core/text/textroutines.h"
#include "ui/identpersonal.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>

namespace Talirex {

namespace {

qint32 countOfText(const QString &countText)
{
    return parseOrderCount(QString(countText).remove(u'x')).value_or(0);
}

void writeLines(const QString &path, const QList<TOPolozka> &list)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    for (const TOPolozka &entry : list)
        file.write(QStringLiteral("%1;%2;%3\n").arg(entry.record.code).arg(entry.name).arg(entry.record.count).toUtf8());
}

} // namespace

void TPokladnaWindow::Oprava1Click()
{
    if (m_correctionMode || PolozkyGrid->lineCount() == 0)
        return;
    const TIdentPersonal::Result ident = TIdentPersonal::ask(this, u"Identifikace oprav"_qs);
    if (!ident.ok)
        return;
    // The whole typed code is compared, so "AB" is nobody.
    const std::optional<Personal> person =
        ident.code.size() == 1 ? m_staff.find(ident.code.at(0)) : std::nullopt;
    if (!person) {
        ShowMessage(this, u"Špatný ident. kód"_qs, u"Nelze opravovat"_qs, MessageIcon::Error);
        return;
    }
    if (person->password != ident.password) {
        ShowMessage(this, u"Nesprávné heslo!"_qs, u"Nelze opravovat"_qs, MessageIcon::Error);
        return;
    }
    if (ShowMessage(this, u"Opravu provádí %1"_qs.arg(person->name), u"Záznam o opravě."_qs,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_corrector = person->code;
    SetCorrectionMode(true);
}

void TPokladnaWindow::SetCorrectionMode(bool on)
{
    if (on) {
        auto log = std::make_unique<CorrectionLog>(m_startup.filePath(DirectoryRole::Opravy, u"opravy.rec"_qs));
        if (!log->open())
            return; // another register corrects, or the sales program archives the log
        m_correctionLog = std::move(log);
        m_correctionMode = true;
        PolozkyGrid->removeEntryRow();
        selectLine(PolozkyGrid->rowCount() - 1);
        KodEdit->setFocus();
        return;
    }
    m_correctionMode = false;
    m_correctionLog.reset();
    NewEntryRow();
    KodEdit->setFocus();
}

void TPokladnaWindow::selectLine(int row)
{
    row = qBound(0, row, PolozkyGrid->rowCount() - 1);
    const QSignalBlocker blocker(PolozkyGrid);
    PolozkyGrid->selectRow(row);
    PolozkyGrid->setCurrentCell(row, 0);
    const OrderLine line = PolozkyGrid->line(row);
    KodEdit->setText(line.codeText);
    PocetEdit->setText(QString(line.countText).remove(u'x'));
    NameEd->setText(line.name);
    CenaEd->setText(line.priceText);
    Celkem->setText(line.totalText);
}

void TPokladnaWindow::moveSelection(int key)
{
    const int rows = PolozkyGrid->rowCount();
    const int rowHeight = qMax(1, PolozkyGrid->rowHeight(0));
    const int visible = qMax(1, PolozkyGrid->viewport()->height() / rowHeight);
    if (m_correctionMode) {
        const int r = PolozkyGrid->currentRow();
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
    const int top = PolozkyGrid->rowAt(0) < 0 ? 0 : PolozkyGrid->rowAt(0);
    int newTop;
    if (key == Qt::Key_PageUp) {
        newTop = qMax(0, top - visible + 1);
    } else {
        const int t = top + visible - 1;
        newTop = t < rows - visible + 1 ? t : qMax(0, rows - visible);
    }
    if (QTableWidgetItem *item = PolozkyGrid->item(newTop, 0))
        PolozkyGrid->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

CorrectionRecord TPokladnaWindow::correctionRecord(quint8 kind) const
{
    CorrectionRecord record;
    record.tableName = currentTableName();
    record.corrector = m_corrector;
    record.correctedAt = dateTimeToDouble(QDateTime::currentDateTime());
    record.kind = kind;
    return record;
}

void TPokladnaWindow::trackCorrectedLine(const ItemRecord &record, const QString &name, int line)
{
    if (LookupDish(m_menu, record.code).group == 1) {
        m_kitchen.TrackKitchenItem(record, name, line, false);
        return;
    }
    // A kitchen dish corrected into a bar dish: the kitchen is told to
    // cancel the dish it had been sent.
    const QList<TOPolozka> &current = m_kitchen.current();
    if (current.size() >= line && current[line - 1].record.count > 0) {
        ItemRecord nothing = record;
        nothing.count = 0;
        m_kitchen.TrackKitchenItem(nothing, name, line, false);
    }
}

void TPokladnaWindow::correctDish()
{
    const int row = PolozkyGrid->currentRow();
    const int line = row + 1;
    const std::optional<int> code = parseDishCode(KodEdit->text());
    if (row < 0 || !code)
        return;
    const qint32 count = countOfText(PolozkyGrid->cell(row, OrderGrid::Count));
    ItemRecord changed;
    changed.code = quint16(*code);
    changed.price = priceOfText(CenaEd->text());
    changed.count = count;
    changed.writtenAt = dateTimeToDouble(QDateTime::currentDateTime());

    CorrectionRecord log = correctionRecord(CorrectionRecord::Changed);
    const std::optional<ItemRecord> before = m_session.readItemAt(line);
    const bool written = before && m_session.writeItemAt(line, changed);
    const std::optional<ItemRecord> after = written ? m_session.readItemAt(line) : std::nullopt;
    if (!after) {
        ShowMessage(this, u"Chyba při přepisu!"_qs, u"Error"_qs, MessageIcon::None);
        PocetEdit->setFocus();
        return;
    }
    PolozkyGrid->setCell(row, OrderGrid::Code, KodEdit->text());
    PolozkyGrid->setCell(row, OrderGrid::Name, NameEd->text());
    PolozkyGrid->setCell(row, OrderGrid::Price, CenaEd->text());
    // The line's total follows its new price at once, like the file.
    PolozkyGrid->setCell(row, OrderGrid::Total, MoneyText(lineTotal(changed.price, count)));
    UpdateTotal();
    log.before = *before;
    log.after = *after;
    if (before->code != after->code)
        m_correctionLog->append(log);
    trackCorrectedLine(*after, NameEd->text(), line);
    PocetEdit->setFocus();
}

void TPokladnaWindow::correctCount()
{
    const std::optional<qint32> count = parseOrderCount(PocetEdit->text());
    const int row = PolozkyGrid->currentRow();
    if (!count || row < 0)
        return;
    const int line = row + 1;
    CorrectionRecord log = correctionRecord(CorrectionRecord::Changed);
    const std::optional<ItemRecord> before = m_session.readItemAt(line);
    if (!before) {
        ShowMessage(this, u"Chyba pri prepisu 2"_qs, u"Error"_qs, MessageIcon::None);
        return;
    }
    ItemRecord changed = *before;
    changed.code = quint16(parseDishCode(PolozkyGrid->cell(row, OrderGrid::Code)).value_or(before->code));
    changed.price = priceOfText(PolozkyGrid->cell(row, OrderGrid::Price));
    changed.count = *count;
    changed.writtenAt = dateTimeToDouble(QDateTime::currentDateTime());
    const std::optional<ItemRecord> after =
        m_session.writeItemAt(line, changed) ? m_session.readItemAt(line) : std::nullopt;
    if (!after) {
        // The grid keeps showing what the file holds.
        ShowMessage(this, u"Chyba pri prepisu 3"_qs, u"Error"_qs, MessageIcon::None);
        return;
    }
    PolozkyGrid->setCell(row, OrderGrid::Count, QString::number(after->count) + u'x');
    PolozkyGrid->setCell(row, OrderGrid::Total, MoneyText(lineTotal(after->price, after->count)));
    UpdateTotal();
    log.before = *before;
    log.after = *after;
    if (before->count != after->count)
        m_correctionLog->append(log);
    trackCorrectedLine(*after, PolozkyGrid->cell(row, OrderGrid::Name), line);
    SetCorrectionMode(false);
}

void TPokladnaWindow::deleteLine()
{
    const int row = PolozkyGrid->currentRow();
    if (row < 0)
        return;
    const int line = row + 1;
    if (ShowMessage(this, u"Vymazat položku č. %1"_qs.arg(line), u"Vymazání položky"_qs,
                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    CorrectionRecord log = correctionRecord(CorrectionRecord::Deleted);
    log.before = m_session.readItemAt(line).value_or(ItemRecord{});
    // The grid, the log and the file agree: the line goes only when the
    // file has lost it.
    if (!m_session.removeItemAt(line)) {
        ShowMessage(this, u"Chyba při přepisu!"_qs, u"Error"_qs, MessageIcon::None);
        SetCorrectionMode(false);
        return;
    }
    PolozkyGrid->removeLine(row);
    if (!m_kitchen.ForgetKitchenItem(line) && m_options.debug)
        dumpKitchenLists(line);
    m_correctionLog->append(log);
    UpdateTotal();
    SetCorrectionMode(false);
}

void TPokladnaWindow::dumpKitchenLists(int line)
{
    ShowMessage(this, u"Count:"_qs + QString::number(m_kitchen.current().size()) + u'\\' + QString::number(line - 1),
                u"Debug-BonNovy"_qs, MessageIcon::None);
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/talirex/log"_qs;
    QDir().mkpath(folder);
    writeLines(folder + u"/debug.tx1"_qs, m_kitchen.current());
    writeLines(folder + u"/debug.tx2"_qs, m_kitchen.sent());
}

void TPokladnaWindow::splitTable()
{
    const QString source = currentTableName();
    escapeCommand(QApplication::focusWidget());
    const RegisterPrintContext context = printContext();
    TTableDivide dialog(stolyPath(), context, this);
    if (dialog.LoadSplit(source, 1))
        dialog.exec();
    escapeCommand(QApplication::focusWidget());
}

} // namespace Talirex
