#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Talirex {

// What a recipe costs and earns, worked out on the texts the recipe editor
// shows: every operand is read back from its shown text, so results build
// on the two-decimal values the user sees. A result field shows money text
// followed by one blank; "???" stands for a value that cannot be computed.

QString unknownValueText(); // "???"

// The number a shown text holds ("13,00 " is 13); nothing for "???", an
// empty text or any other text that is not a number.
std::optional<long double> shownValue(const QString &text);

// A result field's text: money text and one blank, or "???".
QString resultText(std::optional<long double> value);

// A line's cost, price per unit times quantity, as money text (no blank).
QString lineCostText(const QString &unitPrice, const QString &quantity);

// The purchase cost of one portion: the line costs added up in single
// precision; "???" when any of them is not a number.
QString portionCostText(const QStringList &lineCosts);

// The recommended price: cost times the coefficient (the coefficient
// rounded to single precision first).
QString recommendedPriceText(const QString &portionCost, const QString &coefficient);
// A price minus the cost (the profit at the recommended or the current price).
QString profitText(const QString &price, const QString &portionCost);
// The current price (rounded to single precision) divided by the cost.
QString marginText(const QString &currentPrice, const QString &portionCost);

// The results below the recipe, from its cost, coefficient and current price.
struct RecipeResults {
    QString recommendedPrice;
    QString recommendedProfit;
    QString currentMargin;
    QString currentProfit;
};
RecipeResults recipeResults(const QString &portionCost, const QString &coefficient,
                            const QString &currentPrice);

// The recommended price as the new current price, in whole tenths: a price
// whose two-decimal text is not a whole number of tenths is rounded to the
// nearest tenth, a tie going to the even tenth (12,25 gives 12,20), and the
// user is told so. Nothing when the recommended price is not a number or is
// beyond single precision.
struct TenthsPrice {
    QString text; // a result field's text
    bool rounded = false;
};
std::optional<TenthsPrice> recommendedAsCurrentPrice(const QString &recommendedPrice);

} // namespace Talirex
