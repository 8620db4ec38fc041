#pragma once

#include "ui/textgridmodel.h"

#include <QSet>

namespace Talirex {

// The rows of the by-code grid ("Kód", "Název", "Cena", "Počet", "Celkem"):
// rows whose code is in the selection show green, the code column is
// centred. The selection is a set of code texts, so every price row of a
// code is selected with it, and it outlives refills, tabs and loads.
class CodeGridModel : public TextGridModel
{
    Q_OBJECT
public:
    enum Column { Code, Name, Price, Pieces, Total };

    explicit CodeGridModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QSet<QString> &selection() const { return m_selection; }
    void setSelection(const QSet<QString> &codes);
    // Adds the row's code, or removes it when it is there.
    void toggle(int row);
    // Adds the code of every row.
    void selectAll();
    void selectNone();
    bool isSelected(int row) const;

private:
    void repaint();

    QSet<QString> m_selection;
};

} // namespace Talirex
