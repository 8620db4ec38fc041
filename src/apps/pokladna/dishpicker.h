#pragma once

#include "core/text/namevaluelist.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace Talirex {

// The dish picker (F7): the menu filtered as the waiter types, by name, by
// code pattern ("/12", "/?5") or by price ("+25"). F3 goes to the search
// field; Enter there goes to the list, Enter in the list picks.
class DishPicker : public QDialog
{
    Q_OBJECT
public:
    DishPicker(const NameValueList &menu, QWidget *parent = nullptr);

    // Shows the picker over the given area; the chosen four-digit code, or
    // nothing on Cancel (an empty code when the list had no match).
    std::optional<QString> pick(const QRect &area);

    void filterMenu(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const NameValueList &m_menu;
    QTableWidget *m_dishGrid;
    QLineEdit *m_searchEdit;
    QLabel *m_hint;
};

} // namespace Talirex
