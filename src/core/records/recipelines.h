#pragma once

#include "core/records/materialcode.h"
#include "core/records/materialfile.h"
#include "core/records/normfile.h"

#include <QList>
#include <QString>

#include <optional>

namespace Talirex {

// One line of a recipe as the recipe editor shows it: the raw material's
// code, name, unit and price per unit (taken from the raw materials as they
// stand), the quantity per portion and the line's cost.
struct RecipeLine {
    enum Column { Code, Name, Unit, UnitPrice, Quantity, Cost, ColumnCount };

    QString code;
    QString name;
    QString unit;
    QString unitPrice;
    QString quantity;
    QString cost;

    QString text(int column) const;
    void setText(int column, const QString &text);
};

// The raw material a recipe line's code names, looked up in the raw
// materials as they stand (saved or not): the code text with trailing
// blanks removed, or the same letters and number written with leading
// zeros ("MA007" names MA7). Materials listed in `excluded` (composites,
// when the recipe is itself a raw material's) count as not found.
std::optional<RawMaterial> findRecipeMaterial(const QList<RawMaterial> &materials, const QString &code,
                                              const QList<MaterialCode> &excluded = {});

// The line completed from its raw material: the code as the material
// writes it, name, unit text and price; without one the line keeps its
// code and quantity and the rest is emptied. The cost is worked out anew
// (left empty for a line without a name).
RecipeLine withMaterial(RecipeLine line, const std::optional<RawMaterial> &material);

// The lines of a stored block, before their raw materials are looked up:
// the code text and the quantity with at most 6 significant digits.
QList<RecipeLine> recipeLinesOf(const QList<NormEntry> &entries);

// The check when a recipe is saved. A line with a code but no raw material
// of that code (or a code too short to name one) is refused at its code,
// a line with a raw material but a quantity that is 0 or not a number at
// its quantity; lines without a code are left out of what is stored.
struct RecipeCheck {
    struct Fault {
        int line = 0;
        int column = RecipeLine::Code;
    };
    std::optional<Fault> fault;
    QList<NormEntry> entries; // what is stored when there is no fault
};
RecipeCheck checkRecipe(const QList<RecipeLine> &lines);

} // namespace Talirex
