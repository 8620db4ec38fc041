#pragma once

#include <QString>

#include <optional>

namespace Talirex {

// Number texts of the Czech workstation: decimal comma, no thousands
// separator, decimal rounding half away from zero on the exact binary value.

// Money text: two decimals ("1234,50", "-3,00"); past 8 integer digits the
// general form with 8 significant digits ("1,2345679E9").
QString moneyText(long double value);

// General number format: up to `significantDigits` significant digits, no
// trailing zeros, exponent form only for very large or very small values
// ("123,5", "0,15", "1E20", "1,5E-5"). With 15 digits this is the general
// floating-point text of the sales programs.
QString generalNumberText(long double value, int significantDigits = 15);

// Fixed notation with exactly `decimals` decimals; past `maxIntegerDigits`
// integer digits the general form with that many significant digits.
QString fixedNumberText(long double value, int decimals, int maxIntegerDigits = 15);

// Fixed notation with exactly `decimals` decimals while that takes at most
// `significantDigits` significant digits, else exponent form with that many
// ("12,50"; 123456789012,5 with 5 decimals is "1,234567890125E11").
QString limitedFixedNumberText(long double value, int decimals, int significantDigits = 15);

// Parses a decimal number written with a comma (or a dot) as the decimal
// separator, optionally in exponent form; surrounding spaces are ignored.
std::optional<double> parseDecimal(const QString &text);
double parseDecimalOr(const QString &text, double fallback);
std::optional<int> parseInteger(const QString &text);

} // namespace Talirex
