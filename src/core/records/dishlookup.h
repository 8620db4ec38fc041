#pragma once

#include "core/text/namevaluelist.h"

#include <QString>

namespace Talirex {

// One dish as the menu list holds it: name "0007" -> value
// name + '\0' + money text of the price + '\0' + group + '\0' + VAT class.
struct DishInfo {
    QString name; // empty when the code is not in the menu
    double price = 0;
    int group = 0;
    int vatClass = 0;
};

QString dishCodeText(int code); // 7 -> "0007"
QString menuEntryValue(const QString &name, float price, int group, int vatClass);

// Looks a dish up in the menu list. A code that is not there gives an empty
// name, price 0, group 0 and VAT class 0; callers treat the empty name as
// a dish that is not on the menu.
DishInfo lookupDish(const NameValueList &menu, int code);

} // namespace Talirex
