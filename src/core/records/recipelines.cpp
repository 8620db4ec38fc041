/*
 * Fills and checks the lines of the recipe editor. Lines arrive holding only a code and a quantity
 * (recipeLinesOf); findRecipeMaterial and withMaterial complete them from the raw materials; on
 * saving, checkRecipe turns them back into norm lines. The columns are reached by number through a
 * table of member pointers in the order of RecipeLine::Column.
 */
#include "core/records/recipelines.h"

#include "core/records/recipecalculation.h"
#include "core/text/numbertext.h"
#include "core/text/textroutines.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Must list the members in Column order, since text and setText index it with the column number.
QString RecipeLine::*const columns[RecipeLine::ColumnCount] = {
    &RecipeLine::code,      &RecipeLine::name,     &RecipeLine::unit,
    &RecipeLine::unitPrice, &RecipeLine::quantity, &RecipeLine::cost,
};

// Two letters and one to seven digits, as the code's mask admits.
bool isWellFormedCode(const QString &code)
{
    // Only the length and the digits after the first two characters are checked; the first two
    // characters are not.
    if (code.size() < 3 || code.size() > 9)
        return false;
    return std::all_of(code.begin() + 2, code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool sameCode(const RawMaterial &material, const QString &code)
{
    // The exact text decides first; parsing runs only for a well-formed code, so "MA007" matches
    // MA7.
    if (material.codeText() == code)
        return true;
    return isWellFormedCode(code) && material.code == MaterialCode::fromText(code);
}

} // namespace

QString RecipeLine::text(int column) const
{
    // A column outside the table reads as empty, and setText ignores it.
    return column >= 0 && column < ColumnCount ? this->*columns[column] : QString();
}

void RecipeLine::setText(int column, const QString &text)
{
    if (column >= 0 && column < ColumnCount)
        this->*columns[column] = text;
}

std::optional<RawMaterial> findRecipeMaterial(const QList<RawMaterial> &materials, const QString &code,
                                              const QList<MaterialCode> &excluded)
{
    const QString wanted = trimTrailingSpaces(code);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const RawMaterial &material : materials) {
        // The first material with the code decides: if it is excluded, the answer is nothing, even
        // when a later material matches too.
        if (sameCode(material, wanted))
            return excluded.contains(material.code) ? std::nullopt : std::optional(material);
    }
    return std::nullopt;
}

RecipeLine withMaterial(RecipeLine line, const std::optional<RawMaterial> &material)
{
    if (!material) {
        line.name.clear();
        line.unit.clear();
        line.unitPrice.clear();
        line.cost.clear();
        return line;
    }
    const QStringList units = materialUnitNames();
    line.code = material->codeText();
    line.name = material->name;
    // A unit number past the list of names shows no unit.
    line.unit = material->unit < units.size() ? units[material->unit] : QString();
    line.unitPrice = moneyText(material->price);
    // Computed from the shown price text, so it rests on the two-decimal price.
    line.cost = lineCostText(line.unitPrice, line.quantity);
    return line;
}

QList<RecipeLine> recipeLinesOf(const QList<NormEntry> &entries)
{
    QList<RecipeLine> lines;
    lines.reserve(entries.size());
    for (const NormEntry &entry : entries) {
        RecipeLine line;
        line.code = entry.material.text();
        line.quantity = generalNumberText(entry.quantity, 6);
        lines.append(line);
    }
    return lines;
}

RecipeCheck checkRecipe(const QList<RecipeLine> &lines)
{
    RecipeCheck check;
    for (int i = 0; i < lines.size(); ++i) {
        const RecipeLine &line = lines[i];
        const QString code = trimTrailingSpaces(line.code);
        if (code.isEmpty() && line.name.isEmpty())
            continue; // an empty line, left out
        if (code.size() < 3 || line.name.isEmpty()) {
            // An empty name means withMaterial found no material, so the fault is placed at the
            // code; the fault's line number counts the skipped empty lines too.
            check.fault = RecipeCheck::Fault{i, RecipeLine::Code};
            break;
        }
        const std::optional<long double> quantity = shownValue(line.quantity);
        // The quantity is checked after rounding to float, as it is stored: 1e-50 becomes 0 and is
        // refused, as is a value too large for float.
        if (!quantity || float(*quantity) == 0 || !std::isfinite(float(*quantity))) {
            check.fault = RecipeCheck::Fault{i, RecipeLine::Quantity};
            break;
        }
        check.entries.append(normEntryFromText(code, float(*quantity)));
    }
    // After a fault nothing is stored, not even the lines before it.
    if (check.fault)
        check.entries.clear();
    return check;
}

} // namespace Talirex
