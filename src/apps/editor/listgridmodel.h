#pragma once

#include "ui/textgridmodel.h"

#include <QColor>

#include <functional>
#include <optional>

namespace Talirex {

// The rows of an editor's list as texts (core/menu/menulists.h's columns).
// What the user commits in a cell goes through the commit hook, which gives
// the text to keep (a code normalised, a price completed) or refuses it;
// what the program writes itself (setText) does not.
class ListGridModel : public TextGridModel
{
    Q_OBJECT
public:
    // Background of a marked row; its text is drawn white.
    static constexpr QRgb MarkedColour = 0x008000;
    static constexpr int MarkedRole = Qt::UserRole + 1;

    using TextGridModel::TextGridModel;

    using CommitHook = std::function<std::optional<QString>(int row, int column, const QString &typed)>;
    void setCommitHook(CommitHook hook) { m_commit = std::move(hook); }
    void setMarkedLookup(std::function<bool(int row)> marked) { m_marked = std::move(marked); }
    void setCentredColumns(QList<int> columns) { m_centred = std::move(columns); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void setText(int row, int column, const QString &text);
    void setRowTexts(int row, const QStringList &texts);
    QList<QStringList> allRows() const;
    // The rows given, or one empty row when there are none.
    void resetRows(const QList<QStringList> &rows);
    // Repaints every row (the marks changed).
    void refreshAll();

private:
    CommitHook m_commit;
    std::function<bool(int row)> m_marked;
    QList<int> m_centred;
};

} // namespace Talirex
