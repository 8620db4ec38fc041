/*
 * Presents the table's item records as rows, with an optional entry row below them, and builds
 * every cell text from the record and the menu when a view asks. `m_lines` holds the records with
 * their codes as shown. `m_entryShown` decides whether one more row follows them, and
 * `m_entryDish` fills that row's code, name and price. Every change goes through Qt's begin/end
 * reset, insert or remove calls or through `dataChanged`, so attached views stay in step.
 */
#include "orderlinesmodel.h"

#include "core/records/dishlookup.h"
#include "core/tables/orderentry.h"
#include "core/text/numbertext.h"

using namespace Qt::StringLiterals;

namespace Talirex {

OrderLinesModel::OrderLinesModel(const NameValueList &menu, QObject *parent)
    : QAbstractTableModel(parent),
      m_menu(menu)
{
}

int OrderLinesModel::rowCount(const QModelIndex &parent) const
{
    // There is one more row than lines while the entry row is shown.
    return parent.isValid() ? 0 : lineCount() + (m_entryShown ? 1 : 0);
}

int OrderLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString OrderLinesModel::text(const Line &line, int column) const
{
    const ItemRecord &record = line.record;
    switch (column) {
    case Code:
        return line.codeText;
    case Name:
        return lookupDish(m_menu, record.code).name;
    case Price:
        return moneyText(record.price);
    case Count:
        // The count is shown with an "x": 3 becomes "3x".
        return QString::number(record.count) + u'x';
    case Total:
        // The total is computed from price and count through `lineTotal`, not read from another
        // cell.
        return moneyText(lineTotal(record.price, record.count));
    default:
        return QString();
    }
}

QVariant OrderLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    // Alignment is given for every row, the entry row included.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column == Code ? Qt::AlignHCenter | Qt::AlignTop
                                                  : Qt::AlignLeft | Qt::AlignTop);
    if (role != Qt::DisplayRole)
        return {};
    // Every row, the entry row too, is numbered by position: row 0 shows "1".
    if (column == Number)
        return QString::number(row + 1);
    if (row < lineCount())
        return text(m_lines.at(row), column);
    // The entry row: a confirmed dish has no count and no total yet.
    if (!m_entryDish || column == Count || column == Total)
        return QString();
    return text(*m_entryDish, column);
}

QVariant OrderLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList titles{u"Č."_s, u"Kód"_s, u"Název"_s, u"Cena"_s, u"Počet"_s, u"Celkem"_s};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return titles.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags OrderLinesModel::flags(const QModelIndex &index) const
{
    // Rows can be selected but never edited.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void OrderLinesModel::setLines(const QList<ItemRecord> &records)
{
    beginResetModel();
    m_lines.clear();
    for (const ItemRecord &record : records)
        m_lines.append({record, QString::number(record.code)});
    // A reset always brings back an empty entry row, also after correction mode hid it.
    m_entryShown = true;
    m_entryDish.reset();
    endResetModel();
}

void OrderLinesModel::appendLine(const Line &line)
{
    // The new line takes the entry row's index and pushes that row one down.
    const int row = lineCount();
    beginInsertRows({}, row, row);
    m_lines.append(line);
    endInsertRows();
    if (m_entryShown) // its number has changed
        entryRowChanged();
}

void OrderLinesModel::setLine(int row, const Line &line)
{
    // Rows outside the lines, the entry row included, are ignored.
    if (row < 0 || row >= lineCount())
        return;
    m_lines[row] = line;
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void OrderLinesModel::removeLine(int row)
{
    if (row < 0 || row >= lineCount())
        return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
    // After removing the last line with no entry row shown, there is nothing below to number
    // again.
    if (row < rowCount()) // the rows below are numbered again
        Q_EMIT dataChanged(index(row, Number), index(rowCount() - 1, Number));
}

QList<ItemRecord> OrderLinesModel::records() const
{
    QList<ItemRecord> records;
    records.reserve(m_lines.size());
    for (const Line &line : m_lines)
        records.append(line.record);
    return records;
}

float OrderLinesModel::total() const
{
    // The total is computed from the records, never from the shown texts.
    return ordersTotal(records());
}

void OrderLinesModel::showEmptyEntryRow()
{
    m_entryDish.reset();
    // When the row is already shown, only its texts are refreshed, now without a dish.
    if (m_entryShown) {
        entryRowChanged();
        return;
    }
    // The row goes in at index `lineCount`, just below the lines.
    beginInsertRows({}, entryRow(), entryRow());
    m_entryShown = true;
    endInsertRows();
}

void OrderLinesModel::hideEntryRow()
{
    if (!m_entryShown)
        return;
    beginRemoveRows({}, entryRow(), entryRow());
    m_entryShown = false;
    // The dish is dropped too, so showing the row again starts it empty.
    m_entryDish.reset();
    endRemoveRows();
}

void OrderLinesModel::setEntryDish(const Line &dish)
{
    // A dish set while the row is hidden is kept until `showEmptyEntryRow` clears it.
    m_entryDish = dish;
    if (m_entryShown)
        entryRowChanged();
}

void OrderLinesModel::entryRowChanged()
{
    // Refreshes every column of the entry row; callers use it only while the row is shown, because
    // `entryRow` would otherwise lie past the last row.
    Q_EMIT dataChanged(index(entryRow(), 0), index(entryRow(), ColumnCount - 1));
}

} // namespace Talirex
