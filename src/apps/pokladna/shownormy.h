#pragma once

#include "core/text/namevaluelist.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace Talirex {

// The dish picker `TShowNormy`: the menu filtered as the waiter types, by
// name, by code pattern ("/12", "/?5") or by price ("+25").
class TShowNormy : public QDialog
{
    Q_OBJECT
public:
    TShowNormy(const NameValueList &menu, QWidget *parent = nullptr);

    // Shows the picker over the given area; the chosen four-digit code, or
    // nothing on Cancel (an empty code when the list had no match).
    std::optional<QString> pick(const QRect &area);

    void FilterMenu(const QString &text);
    QTableWidget *grid() const { return NormyGrid; }
    QLineEdit *searchField() const { return SearchString; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const NameValueList &m_menu;
    QTableWidget *NormyGrid;
    QLineEdit *SearchString;
    QLabel *m_hint;
};

} // namespace Talirex
