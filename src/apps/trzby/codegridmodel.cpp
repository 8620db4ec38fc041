/*
 * Extends the text grid with a set of selected code texts. data() centres the code column and
 * paints rows whose code is in the set green with white text, and leaves every other case to
 * TextGridModel. Each change to the set ends in repaint().
 */
#include "apps/trzby/codegridmodel.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace Talirex {

CodeGridModel::CodeGridModel(QObject *parent)
    : TextGridModel({u"Kód"_s, u"Název"_s, u"Cena"_s, u"Počet"_s, u"Celkem"_s}, parent)
{
}

QVariant CodeGridModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.column() == Code)
        return int(Qt::AlignCenter);
    if (isSelected(index.row())) {
        if (role == Qt::BackgroundRole)
            return QColor(0, 128, 0);
        if (role == Qt::ForegroundRole)
            return QColor(Qt::white);
    }
    return TextGridModel::data(index, role);
}

void CodeGridModel::setSelection(const QSet<QString> &codes)
{
    m_selection = codes;
    repaint();
}

bool CodeGridModel::isSelected(int row) const
{
    const QString code = text(row, Code);
    // A row with an empty code never counts as selected.
    return !code.isEmpty() && m_selection.contains(code);
}

void CodeGridModel::toggle(int row)
{
    const QString code = text(row, Code);
    if (code.isEmpty())
        return;
    // remove() returns false when the code was absent, so one lookup decides between removing and
    // inserting.
    if (!m_selection.remove(code))
        m_selection.insert(code);
    repaint();
}

void CodeGridModel::selectAll()
{
    for (int row = 0; row < rowCount(); ++row)
        if (const QString code = text(row, Code); !code.isEmpty())
            m_selection.insert(code);
    repaint();
}

void CodeGridModel::selectNone()
{
    m_selection.clear();
    repaint();
}

void CodeGridModel::repaint()
{
    // An empty model has no valid indexes, so no signal is sent.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

} // namespace Talirex
