/*
 * Converts a raw-material code between its stored letters and number and its text, passing the
 * letters through cp1250.
 */
#include "core/records/materialcode.h"

#include "core/text/cp1250.h"
#include "core/text/numbertext.h"
#include "core/text/textroutines.h"

namespace Talirex {

QString MaterialCode::lettersText() const
{
    return fromCp1250(QByteArrayView(letters.data(), 2));
}

QString MaterialCode::text() const
{
    return lettersText() + QString::number(number);
}

MaterialCode MaterialCode::fromText(const QString &text)
{
    MaterialCode code;
    // A text shorter than two characters leaves the remaining letters as zero bytes.
    for (int i = 0; i < 2 && i < text.size(); ++i)
        code.letters[size_t(i)] = toCp1250Char(text[i]);
    code.number = parseInteger(trimTrailingSpaces(text.mid(2))).value_or(0);
    return code;
}

} // namespace Talirex
