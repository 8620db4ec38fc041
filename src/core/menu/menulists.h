#pragma once

#include "core/menu/vatchoices.h"
#include "core/records/materialfile.h"
#include "core/records/menufile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Talirex {

// The editors' lists as rows of texts: what a grid shows, what the user
// types, and the checks and conversions between them and the records.
//
// Besides the visible cells a row carries the record's VAT class as read
// (so that the class survives a load and a save while the workplace hides
// VAT) and its reserved bytes (kept as read).

namespace DishColumn {
enum : int { Code, Name, Price, Vat, Group, Recipe, StoredVatClass, Reserved, Count };
}
namespace MaterialColumn {
enum : int { Code, Name, Unit, Price, Vat, Composite, StoredVatClass, Reserved, Count };
}

// Codes as the editors keep them once typed: a dish code as four digits
// ("12" -> "0012"), a raw-material code as its letters and the number without
// leading zeros ("MA007" -> "MA7"). Blanks are removed first; a text that
// cannot be such a code is kept without its blanks, for the check to refuse.
QString normalizedDishCode(const QString &typed);
QString normalizedMaterialCode(const QString &typed);

// A price as typed, completed: blanks removed, then "0" appended until the
// part after the first comma has two characters ("12,5" -> "12,50").
QString completedPrice(const QString &typed);

// The first character of the name that Windows-1250 cannot hold, if any.
std::optional<QChar> unsavableCharacter(const QString &name);
// "Název obsahuje znak „%1“, který nelze uložit."
QString unsavableCharacterMessage(QChar c);
// Names are stored with a one-byte length.
constexpr int MaxNameLength = 255;

QStringList dishRowTexts(const Dish &dish, const VatChoices &vat, bool hasRecipe);
// The record of a row that passed the check. With VAT shown the class comes
// from the VAT cell, otherwise it is the class the row was read with.
Dish dishFromRow(const QStringList &row, const VatChoices &vat, bool useVat);

QStringList materialRowTexts(const RawMaterial &material, const VatChoices &vat, bool composite);
RawMaterial materialFromRow(const QStringList &row, const VatChoices &vat, bool useVat);

// The first fault of a list: its row, the cell to select, the message, and
// whether the cell is emptied (a faulty price or VAT of a dish) rather than
// edited.
struct RowFault {
    int row = 0;
    int column = 0;
    QString message;
    bool clearCell = false;
};

std::optional<RowFault> checkDishRows(const QList<QStringList> &rows, const VatChoices &vat, bool useVat);
std::optional<RowFault> checkMaterialRows(const QList<QStringList> &rows, const VatChoices &vat, bool useVat);

// "Kód %s již existuje": the title of the question when a typed code is
// already taken, and the check's message for a code that is there twice.
QString codeExistsText(const QString &code);

} // namespace Talirex
