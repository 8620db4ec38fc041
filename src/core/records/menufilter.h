#pragma once

#include "core/text/namevaluelist.h"

#include <QList>
#include <QString>

namespace Talirex {

// One row of the dish picker: the menu entry split into its texts.
struct MenuRow {
    QString code; // four digits
    QString name;
    QString priceText; // money text
};

MenuRow menuRowOf(const NameValueList::Entry &entry);

// The menu entries that match the picker's search text, in menu order:
//   "/12"  code pattern: "?" or "." stand for any digit ("/?5": second digit 5)
//   "+25"  price text starting with 25 (25,00 and 250,00 alike); "+" alone: none
//   other  name containing the text, ignoring case; empty: everything
QList<MenuRow> filterMenu(const NameValueList &menu, const QString &text);

} // namespace Talirex
