#include "core/records/recipecalculation.h"

#include "core/text/numbertext.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace Talirex {

QString unknownValueText()
{
    return u"???"_s;
}

std::optional<long double> shownValue(const QString &text)
{
    const std::optional<double> value = parseDecimal(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return *value;
}

QString resultText(std::optional<long double> value)
{
    if (!value || !std::isfinite(*value))
        return unknownValueText();
    return moneyText(*value) + u' ';
}

QString lineCostText(const QString &unitPrice, const QString &quantity)
{
    const std::optional<long double> price = shownValue(unitPrice);
    const std::optional<long double> amount = shownValue(quantity);
    if (!price || !amount)
        return unknownValueText();
    // This text has no trailing blank, unlike resultText; portionCostText reads these texts back.
    return moneyText(*price * *amount);
}

QString portionCostText(const QStringList &lineCosts)
{
    float sum = 0;
    for (const QString &cost : lineCosts) {
        const std::optional<long double> value = shownValue(cost);
        if (!value)
            return unknownValueText();
        // Each addition is done wide and then rounded to float, which keeps the running sum in
        // single precision; an empty list gives 0.
        sum = float(sum + *value);
    }
    return resultText(sum);
}

QString recommendedPriceText(const QString &portionCost, const QString &coefficient)
{
    const std::optional<long double> cost = shownValue(portionCost);
    const std::optional<long double> factor = shownValue(coefficient);
    if (!cost || !factor)
        return unknownValueText();
    return resultText(*cost * float(*factor));
}

QString profitText(const QString &price, const QString &portionCost)
{
    const std::optional<long double> sale = shownValue(price);
    const std::optional<long double> cost = shownValue(portionCost);
    if (!sale || !cost)
        return unknownValueText();
    return resultText(*sale - *cost);
}

QString marginText(const QString &currentPrice, const QString &portionCost)
{
    const std::optional<long double> sale = shownValue(currentPrice);
    const std::optional<long double> cost = shownValue(portionCost);
    if (!sale || !cost || *cost == 0)
        return unknownValueText();
    return resultText(float(*sale) / *cost);
}

RecipeResults recipeResults(const QString &portionCost, const QString &coefficient,
                            const QString &currentPrice)
{
    RecipeResults results;
    results.recommendedPrice = recommendedPriceText(portionCost, coefficient);
    results.recommendedProfit = profitText(results.recommendedPrice, portionCost);
    results.currentMargin = marginText(currentPrice, portionCost);
    results.currentProfit = profitText(currentPrice, portionCost);
    return results;
}

std::optional<TenthsPrice> recommendedAsCurrentPrice(const QString &recommendedPrice)
{
    const std::optional<long double> value = shownValue(recommendedPrice);
    if (!value)
        return std::nullopt;
    float price = float(*value);
    // A value past float's range becomes infinite in the conversion above.
    if (!std::isfinite(price)) // beyond what a record holds
        return std::nullopt;
    TenthsPrice result;
    // The tenths are whole when the two-decimal text ends in 0: 12,20 is kept and 12,25 is
    // rounded.
    result.rounded = !moneyText(price).endsWith(u'0');
    if (result.rounded)
        price = float(std::nearbyint(static_cast<long double>(price) * 10) / 10); // ties to even
    result.text = resultText(price);
    return result;
}

} // namespace Talirex
