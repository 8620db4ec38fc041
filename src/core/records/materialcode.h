#pragma once

#include <QString>

#include <array>

namespace Talirex {

// A raw material's code: two letters and a number, stored apart. Its code
// text is the letters followed by the number without leading zeros, so a
// code typed as MA012 reads back as MA12. Two codes are the same only when
// both letters match byte for byte (case kept) and the numbers are equal.
struct MaterialCode {
    std::array<char, 2> letters{};
    qint32 number = 0;

    QString lettersText() const;
    QString text() const;
    // Letters from the first two characters, the number from the rest with
    // trailing blanks removed (0 when that is not a number).
    static MaterialCode fromText(const QString &text);

    friend bool operator==(const MaterialCode &, const MaterialCode &) = default;
};

} // namespace Talirex
