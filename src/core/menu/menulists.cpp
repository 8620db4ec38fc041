/*
 * Converts between the editors' text rows and the dish and raw-material records, normalizes what
 * the user types, and finds the first fault of a list before it is saved. dishRowTexts and
 * materialRowTexts fill every column, including the hidden stored VAT class and the hex text of
 * the reserved bytes. dishFromRow and materialFromRow read those columns back, so a row loaded and
 * saved unchanged keeps both. checkDishRows and checkMaterialRows walk the rows in order and
 * report the first failing cell, testing each row's cells in a fixed order; the FromRow functions
 * expect a row that passed.
 */
#include "core/menu/menulists.h"

#include "core/text/cp1250.h"
#include "core/text/numbertext.h"
#include "core/text/textroutines.h"

#include <QSet>

namespace Talirex {

using namespace Qt::StringLiterals;

namespace {

// An empty text does not count as digits, so an empty code is neither valid nor renumbered.
bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Two hex characters per byte: the bytes 0x01, 0x00, 0xff, 0x10 give "0100ff10".
template<size_t N>
QString reservedText(const std::array<char, N> &bytes)
{
    return QString::fromLatin1(QByteArray(bytes.data(), qsizetype(N)).toHex());
}

// Reads reservedText back. A short or empty text leaves the remaining bytes zero and extra bytes
// are dropped, so a row without this cell yields N zero bytes.
template<size_t N>
std::array<char, N> reservedBytes(const QString &text)
{
    std::array<char, N> bytes{};
    const QByteArray raw = QByteArray::fromHex(text.toLatin1());
    for (size_t i = 0; i < N && i < size_t(raw.size()); ++i)
        bytes[i] = raw[qsizetype(i)];
    return bytes;
}

// The class a row is saved with. With VAT hidden it is the stored class unchanged. With VAT shown
// the stored class is kept while the cell still shows that class's text; otherwise the class is
// looked up by the cell's text, and is 0 when no item has it. Example: classes 1 and 3 both at
// "21%"; a row stored as 3 and showing "21%" stays 3, whereas classOf alone would give 1.
quint8 rowVatClass(const QStringList &row, int vatColumn, const VatChoices &vat, bool useVat)
{
    const auto stored = quint8(parseInteger(row.value(DishColumn::StoredVatClass)).value_or(0));
    if (!useVat)
        return stored;
    // Two classes may have the same rate: the row keeps its class while its
    // text is that class's.
    const QString text = row.value(vatColumn);
    if (stored != 0 && vat.textOf(stored) == text)
        return stored;
    return vat.classOf(text).value_or(0);
}

// Exactly four digits other than "0000": "0012" passes, while "12" and "12345" fail, so a typed
// code must be normalized first.
bool isValidDishCode(const QString &code)
{
    return code.size() == 4 && allDigits(code) && code != u"0000"_s;
}

// Two letters that Windows-1250 can store, then 1 to 7 digits whose number is above zero: "MA7"
// and "MA0007" pass, while "MA0", "M7" and "1A7" fail.
bool isValidMaterialCode(const QString &code)
{
    if (code.size() < 3 || code.size() > 9 || !allDigits(QStringView(code).mid(2)))
        return false;
    for (int i = 0; i < 2; ++i) {
        if (!code[i].isLetter() || unsavableCharacter(code.left(2)))
            return false;
    }
    return parseInteger(code.mid(2)).value_or(0) > 0;
}

// The first row whose code an earlier row already has.
std::optional<int> repeatedCode(const QList<QStringList> &rows, int codeColumn)
{
    // An empty code is skipped here and left to the empty-code check; the row reported is the
    // later one of the pair.
    QSet<QString> seen;
    for (int row = 0; row < rows.size(); ++row) {
        const QString code = rows[row].value(codeColumn);
        if (code.isEmpty())
            continue;
        // "ma7" and "MA7" are two codes to the files, but one to the manager.
        const QString key = code.toUpper();
        if (seen.contains(key))
            return row;
        seen.insert(key);
    }
    return std::nullopt;
}

} // namespace

// " 12 " and "000012" both become "0012". Only texts of at most nine digits are read as a number,
// so toLongLong stays in range, and "12345" keeps five digits for the check to refuse.
QString normalizedDishCode(const QString &typed)
{
    const QString code = removeSpaces(typed);
    if (!allDigits(code) || code.size() > 9)
        return code;
    return padZeros(QString::number(code.toLongLong()), 4);
}

// Up to eleven characters (two plus nine digits) are renumbered: "MA007" gives "MA7". The first
// two characters are copied as they are, letter or not, and the check judges them later.
QString normalizedMaterialCode(const QString &typed)
{
    const QString code = removeSpaces(typed);
    if (code.size() < 3 || !allDigits(QStringView(code).mid(2)) || code.size() > 11)
        return code;
    return code.left(2) + QString::number(code.mid(2).toLongLong());
}

// Only the part after the first comma is padded: "12," gives "12,00", "12" stays "12", and
// "12,345" is left as typed.
QString completedPrice(const QString &typed)
{
    QString price = removeSpaces(typed);
    const qsizetype comma = price.indexOf(u',');
    if (comma < 0)
        return price;
    while (price.size() - comma - 1 < 2)
        price += u'0';
    return price;
}

// A '?' from toCp1250Char is taken as the mark of a character with no Windows-1250 byte, so a '?'
// typed in the name is passed over.
std::optional<QChar> unsavableCharacter(const QString &name)
{
    for (QChar c : name) {
        if (c != u'?' && toCp1250Char(c) == '?')
            return c;
    }
    return std::nullopt;
}

QString unsavableCharacterMessage(QChar c)
{
    return u"Název obsahuje znak „%1“, který nelze uložit."_s.arg(c);
}

QString codeExistsText(const QString &code)
{
    return u"Kód %1 již existuje"_s.arg(code);
}

// The VAT cell is empty when the class is not among the current choices, while the StoredVatClass
// cell still carries the class.
QStringList dishRowTexts(const Dish &dish, const VatChoices &vat, bool hasRecipe)
{
    QStringList row(DishColumn::Count);
    row[DishColumn::Code] = dish.codeText();
    row[DishColumn::Name] = dish.name;
    row[DishColumn::Price] = moneyText(dish.price);
    row[DishColumn::Vat] = vat.textOf(dish.vatClass);
    row[DishColumn::Group] = dishGroupNames().value(dish.group);
    row[DishColumn::Recipe] = hasRecipe ? u"1"_s : QString();
    row[DishColumn::StoredVatClass] = QString::number(dish.vatClass);
    row[DishColumn::Reserved] = reservedText(dish.reserved);
    return row;
}

Dish dishFromRow(const QStringList &row, const VatChoices &vat, bool useVat)
{
    Dish dish;
    // A code that does not parse reads as 0.
    dish.code = quint16(parseInteger(row.value(DishColumn::Code)).value_or(0));
    dish.name = row.value(DishColumn::Name);
    dish.price = float(parseDecimalOr(row.value(DishColumn::Price), 0));
    // A group name not in dishGroupNames gives index -1, which is raised to group 0.
    dish.group = quint8(std::max<qsizetype>(0, dishGroupNames().indexOf(row.value(DishColumn::Group))));
    dish.vatClass = rowVatClass(row, DishColumn::Vat, vat, useVat);
    dish.reserved = reservedBytes<4>(row.value(DishColumn::Reserved));
    return dish;
}

QStringList materialRowTexts(const RawMaterial &material, const VatChoices &vat, bool composite)
{
    QStringList row(MaterialColumn::Count);
    row[MaterialColumn::Code] = material.codeText();
    row[MaterialColumn::Name] = material.name;
    row[MaterialColumn::Unit] = materialUnitNames().value(material.unit);
    row[MaterialColumn::Price] = moneyText(material.price);
    row[MaterialColumn::Vat] = vat.textOf(material.vatClass);
    row[MaterialColumn::Composite] = composite ? u"1"_s : QString();
    row[MaterialColumn::StoredVatClass] = QString::number(material.vatClass);
    row[MaterialColumn::Reserved] = reservedText(material.reserved);
    return row;
}

RawMaterial materialFromRow(const QStringList &row, const VatChoices &vat, bool useVat)
{
    // rowVatClass reads the stored class at the DishColumn index for both kinds of row, so both
    // enums must keep that column in the same place.
    static_assert(int(MaterialColumn::StoredVatClass) == int(DishColumn::StoredVatClass));
    RawMaterial material;
    material.code = MaterialCode::fromText(row.value(MaterialColumn::Code));
    material.name = row.value(MaterialColumn::Name);
    material.unit
        = quint8(std::max<qsizetype>(0, materialUnitNames().indexOf(row.value(MaterialColumn::Unit))));
    // Trailing blanks are cut from a material price before it is parsed, which a dish price is
    // not; a price that still does not parse becomes 0.
    material.price = float(parseDecimalOr(trimTrailingSpaces(row.value(MaterialColumn::Price)), 0));
    material.mark = 1;
    material.vatClass = rowVatClass(row, MaterialColumn::Vat, vat, useVat);
    material.reserved = reservedBytes<7>(row.value(MaterialColumn::Reserved));
    return material;
}

// The repeated row is found once, before the loop. Each row is tested for an empty code, an
// invalid code, a repeated code, then its name, price, VAT and group, and the first fault found
// ends the check.
std::optional<RowFault> checkDishRows(const QList<QStringList> &rows, const VatChoices &vat, bool useVat)
{
    const std::optional<int> repeated = repeatedCode(rows, DishColumn::Code);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        const QString code = row.value(DishColumn::Code);
        if (code.isEmpty())
            return RowFault{i, DishColumn::Code, u"Kód jídla musí být zadán!"_s};
        if (!isValidDishCode(code))
            return RowFault{i, DishColumn::Code, u"Neplatný kód jídla"_s};
        if (repeated == i)
            return RowFault{i, DishColumn::Code, codeExistsText(code)};
        const QString name = row.value(DishColumn::Name);
        if (name.isEmpty())
            return RowFault{i, DishColumn::Name, u"Chybí název jídla!"_s};
        if (const std::optional<QChar> c = unsavableCharacter(name))
            return RowFault{i, DishColumn::Name, unsavableCharacterMessage(*c)};
        const std::optional<double> price = parseDecimal(row.value(DishColumn::Price));
        if (!price)
            return RowFault{i, DishColumn::Price, u"Chyba v ceně!"_s, true};
        // The price is compared as the float that dishFromRow stores, so a value that rounds to
        // zero is refused.
        if (float(*price) == 0)
            return RowFault{i, DishColumn::Price, u"Neplatná cena jídla"_s, true};
        // The VAT cell must name a current choice only while VAT is shown; with VAT hidden the
        // stored class stands.
        if (useVat && !vat.classOf(row.value(DishColumn::Vat)))
            return RowFault{i, DishColumn::Vat, u"Neplatné DPH"_s, true};
        if (!dishGroupNames().contains(row.value(DishColumn::Group)))
            return RowFault{i, DishColumn::Group, u"Chybí typ jídla!"_s};
    }
    return std::nullopt;
}

std::optional<RowFault> checkMaterialRows(const QList<QStringList> &rows, const VatChoices &vat, bool useVat)
{
    // Unlike a dish, a material's price is only checked for being present, and none of its faults
    // empties the cell.
    const std::optional<int> repeated = repeatedCode(rows, MaterialColumn::Code);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        const QString code = row.value(MaterialColumn::Code);
        if (code.isEmpty())
            return RowFault{i, MaterialColumn::Code, u"Kód suroviny musí být zadán!"_s};
        if (!isValidMaterialCode(code))
            return RowFault{i, MaterialColumn::Code, u"Neplatný kód suroviny"_s};
        if (repeated == i)
            return RowFault{i, MaterialColumn::Code, codeExistsText(code)};
        const QString name = row.value(MaterialColumn::Name);
        if (name.isEmpty())
            return RowFault{i, MaterialColumn::Name, u"Chybí název suroviny!"_s};
        if (const std::optional<QChar> c = unsavableCharacter(name))
            return RowFault{i, MaterialColumn::Name, unsavableCharacterMessage(*c)};
        if (!materialUnitNames().contains(row.value(MaterialColumn::Unit)))
            return RowFault{i, MaterialColumn::Unit, u"Chybí jednotka!"_s};
        if (row.value(MaterialColumn::Price).isEmpty())
            return RowFault{i, MaterialColumn::Price, u"Chybí cena!"_s};
        if (useVat) {
            const QString text = row.value(MaterialColumn::Vat);
            // chopped drops the last character, the '%' of a kept VAT text, and the rest must be a
            // number: "21%" goes on to the lookup, while "%" or an empty cell gives "Chybí DPH!".
            // The min call keeps an empty text from being chopped by one.
            if (!parseDecimal(text.chopped(std::min<qsizetype>(1, text.size()))))
                return RowFault{i, MaterialColumn::Vat, u"Chybí DPH!"_s};
            if (!vat.classOf(text))
                return RowFault{i, MaterialColumn::Vat, u"Neplatné DPH"_s};
        }
    }
    return std::nullopt;
}

} // namespace Talirex
