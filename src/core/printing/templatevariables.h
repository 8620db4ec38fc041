#pragma once

#include "core/tables/tablerecords.h"
#include "core/text/namevaluelist.h"

#include <QDateTime>

#include <array>

namespace Talirex {

// The variables that the shared runtime sets for document templates.
// Names are upper case; values are single-line texts.

// "CAS", "CAS.H" ... "DATUM.D0" of the moment, and "PRACOVISTE".
void setDateVariables(NameValueList &list, const QDateTime &when, const QString &workplaceName);

// The same date and time set with the prefix ("OD" or "DO") written before
// every name ("ODDATUM", "DOCAS.H"), without "PRACOVISTE". A date-time of
// exactly 0 stands for "from the last closing": only prefix + "DATUM" is
// set, to "poslední".
void setPeriodVariables(NameValueList &list, const QString &prefix, double dateTime);

// "JIDLO", "JIDLO.NAZEV", "JIDLO.CENA", "JIDLO.POCET", "JIDLO.CELKEM", "JIDLO.KOD".
void setItemVariables(NameValueList &list, const ItemRecord &item, const QString &dishName);
// The item set and "JIDLO.DPH" := the rate text ("22%").
void setItemVariablesWithVat(NameValueList &list, const ItemRecord &item, const QString &dishName,
                             const QString &rateText);

// "DPHA.TEXT", ".ZAKLAD", ".DAN", ".CELKEM" and the same for B and C from
// the rates and the gross sums of the VAT classes A, B, C. Classes with a
// sum move forward so that the printed VAT lines have no gaps; the four
// variables of a letter left without a sum are empty.
void setVatVariables(NameValueList &list, const std::array<float, 3> &rates,
                     const std::array<float, 3> &sums);

// A line of the takings: key "code+price=count", name "name" + NUL + "type".
// Sets "KOD", "KOD.CENA", "KOD.POCET", "KOD.CELKEM", "KOD.NAZEV", "KOD.TYP"
// and the copies "CENA", "NAZEV", "POCET", "CELKEM".
void setSalesLineVariables(NameValueList &list, const QString &key, const QString &nameText);

// A line of the consumption: key "code+price=quantity", name "name" + NUL +
// "unit". Sets "KOD", "KOD.CENA", "KOD.POCET", "KOD.CELKEM", "KOD.NAZEV",
// "KOD.JEDNOTKA", "KOD.JEDN" and the copies "CENA", "NAZEV", "JEDNOTKA",
// "POCET", "CELKEM".
void setMaterialLineVariables(NameValueList &list, const QString &key, const QString &nameText);

} // namespace Talirex
