#pragma once

#include "core/records/materialfile.h"
#include "core/records/menufile.h"
#include "core/records/normfile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Talirex {

// The menu of a Czech pub for the demo workplace: draught and bottled beer,
// wine, spirits, soft drinks and coffee at the bar; soups, mains, sides and
// desserts from the kitchen. VAT class 1 is the 12 % rate (food, soft
// drinks), class 2 the 21 % rate (alcohol).
QList<Dish> demoDishes();
QList<RawMaterial> demoMaterials();
QList<DishNorm> demoDishNorms();
// Raw materials made of other raw materials (radler, dumpling dough).
QList<MaterialNorm> demoMaterialNorms();

struct DemoSelection {
    QString name; // file name without ".szn"
    QStringList codes;
};
// Stock groups of the bar and the bar item list "seznam".
QList<DemoSelection> demoSelections();

} // namespace Talirex
