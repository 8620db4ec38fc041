/*
 * Supplies made-up values for the layout editor's preview of each printer slot.
 * layoutSampleVariables sets the date variables, then the sample values of the given slot; other
 * slot numbers get the date variables only. layoutPreviewDocuments wraps such a list in a
 * one-document job whose header callback copies it in, and only the receipt slot also shows its
 * "Sleva" section.
 */
#include "core/printing/layoutsamples.h"

#include "core/printing/templatevariables.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

const QString sampleDish = u"sekaná na paprice s knedlíkem"_s;

ItemRecord sampleItem()
{
    ItemRecord item;
    item.code = 1234;
    item.price = 56.7f;
    item.count = 8;
    return item;
}

// The gross is taken to include the tax: 100 at 5% gives a base of 100 / 1.05, about 95.24, and a
// tax of about 4.76.
void setSampleVatLine(NameValueList &list, const QString &letter, long double gross, long double rate)
{
    const long double base = gross / (1 + rate / 100);
    list.setValue(u"DPH"_s + letter + u".TEXT"_s, generalNumberText(rate) + u'%');
    list.setValue(u"DPH"_s + letter + u".ZAKLAD"_s, moneyText(base));
    list.setValue(u"DPH"_s + letter + u".DAN"_s, moneyText(gross - base));
    list.setValue(u"DPH"_s + letter + u".CELKEM"_s, moneyText(gross));
}

void setSamplePeriod(NameValueList &list, const QDateTime &now)
{
    // The period's DO end is set from now, its OD end from zero.
    setPeriodVariables(list, u"DO"_s, dateTimeToDouble(now));
    setPeriodVariables(list, u"OD"_s, 0);
}

} // namespace

NameValueList layoutSampleVariables(int slot, const QDateTime &now, const QString &workplaceName)
{
    NameValueList list;
    setDateVariables(list, now, workplaceName);
    switch (slot) {
    case 1:
        setItemVariablesWithVat(list, sampleItem(), sampleDish, u"5%"_s);
        list.setValue(u"STUL"_s, u"1"_s);
        list.setValue(u"STUL.NAZEV"_s, u"1"_s);
        list.setValue(u"CELKEM"_s, u"12434,50"_s);
        list.setValue(u"CISLO"_s, u"000234"_s);
        list.setValue(u"UCET"_s, u"000234"_s);
        setSampleVatLine(list, u"A"_s, 100, 5);
        setSampleVatLine(list, u"B"_s, 200, 22);
        setSampleVatLine(list, u"C"_s, 300, 33);
        break;
    case 2:
        list.setValue(u"STUL"_s, u"1"_s);
        list.setValue(u"STUL.NAZEV"_s, u"1"_s);
        setItemVariables(list, sampleItem(), sampleDish);
        break;
    case 3:
        setSamplePeriod(list, now);
        setSalesLineVariables(list, u"1111+54,5=3"_s, u"uzené koleno"_s + QChar(0) + u"1"_s);
        list.setValue(u"POCET"_s, u"150"_s);
        list.setValue(u"CELKEM"_s, u"567"_s);
        break;
    case 4:
    case 5:
        setSamplePeriod(list, now);
        setMaterialLineVariables(list, u"11111+89=2,5"_s, u"vepřové maso"_s + QChar(0) + u"kg"_s);
        list.setValue(u"POCET"_s, u"150"_s);
        list.setValue(u"CELKEM"_s, u"567"_s);
        break;
    }
    return list;
}

QList<JobDocument> layoutPreviewDocuments(int slot, const NameValueList &samples)
{
    DocumentContent content;
    // The lambda holds its own copy of the samples, so the job stays usable after the caller's
    // list is gone; the header replaces whatever the list held.
    content.setHeaderVariables = [samples](NameValueList &list) { list = samples; };
    // One line, so the body is drawn once, filled with the same samples the header set.
    content.lineCount = 1;
    return {JobDocument{.content = content, .withDiscountSection = slot == 1}};
}

} // namespace Talirex
