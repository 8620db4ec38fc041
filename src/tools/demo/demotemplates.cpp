/*
 * Builds five fixed layouts for receipts and reports as markup text and returns them by slot
 * number. Each builder brace-initialises a DocumentTemplate from three texts, four for the
 * receipt: a heading, one line of per-item fields, and closing lines; the receipt's fourth text
 * holds the discount line. lines() joins the markup pieces, and the two rules are shared
 * separators.
 */
#include "tools/demo/demotemplates.h"

namespace Talirex {

namespace {

// Template texts are markup: line ends in them mean nothing, only the
// line-break tags do, so each printed line is one "...<P>" here.
QString lines(std::initializer_list<const char16_t *> parts)
{
    QString text;
    for (const char16_t *part : parts)
        text += QString::fromUtf16(part) + u'\n';
    return text;
}

// These separators are used in the headings and closings of several templates.
const char16_t *const rule = u"------------------------------------------<P>";
const char16_t *const doubleRule = u"==========================================<P>";

DocumentTemplate receipt()
{
    // The closing text has one row for each of the three VAT rates A, B and C, with base, tax and
    // total.
    return {
        lines({u"<FONT COURIER><SIZE 9><TRP>", u"<SIZE 12><B><%PRACOVISTE></B><P><SIZE 9>",
               u"Na Poříčí 12, 110 00 Praha 1<P>", doubleRule,
               u"<B>Účtenka č. <FT-8_<%CISLO>></B>             Stůl <FD5_<%STUL>><P>",
               u"<%DATUM.DENL> <%DATUM> <FD-15_<%CAS>><P>", rule,
               u"Položka              DPH Ks   Cena  Celkem<P>", rule}),
        lines({u"<FT-20_<%JIDLO>><FD-4_<%JIDLO.DPH>><FN<%JIDLO.POCET>_-3_0><FN<%JIDLO.CENA>_-7_2><FN<%JIDLO."
               u"CELKEM>_-8_2><P>"}),
        lines({rule, u"<SIZE 12><B>CELKEM Kč     <FN<%CELKEM>_-12_2></B><P><SIZE 9>", rule,
               u"Sazba       Základ         DPH      Celkem<P>",
               u"<FD-5_<%DPHA.TEXT>><FD-13_<%DPHA.ZAKLAD>><FD-12_<%DPHA.DAN>><FD-12_<%DPHA.CELKEM>><P>",
               u"<FD-5_<%DPHB.TEXT>><FD-13_<%DPHB.ZAKLAD>><FD-12_<%DPHB.DAN>><FD-12_<%DPHB.CELKEM>><P>",
               u"<FD-5_<%DPHC.TEXT>><FD-13_<%DPHC.ZAKLAD>><FD-12_<%DPHC.DAN>><FD-12_<%DPHC.CELKEM>><P>",
               doubleRule, u"    Děkujeme za návštěvu, přijďte zas!<P>", u"<P><P><P>"}),
        lines({u"Sleva <%SLEVA> %<P>"}),
    };
}

DocumentTemplate kitchenTicket()
{
    // Quantities and dish names are printed large, and no prices are printed.
    return {
        lines({u"<FONT COURIER><SIZE 9><TRP>", u"<SIZE 14><B>KUCHYNĚ    stůl <%STUL></B><P><SIZE 9>",
               u"<%DATUM> <%CAS><P>", rule}),
        lines({u"<SIZE 12><B><FN<%JIDLO.POCET>_-4_0> x </B><FT-26_<%JIDLO>><P><SIZE 9>"}),
        lines({rule, u"<P><P><P>"}),
    };
}

DocumentTemplate takingsReport()
{
    // The period comes from the "from" and "to" date and time fields. The per-item line gives
    // code, name, count and total.
    return {
        lines({u"<FONT COURIER><SIZE 9><TRP>", u"<B><%PRACOVISTE></B><P>",
               u"<SIZE 12><B>Přehled tržeb - <%TYP></B><P><SIZE 9>", u"Od: <%ODDATUM> <%ODCAS><P>",
               u"Do: <%DODATUM> <%DOCAS><P>", u"Vytištěno: <%DATUM> <%CAS><P>", doubleRule,
               u"Kód  Název                  Ks      Celkem<P>", rule}),
        lines({u"<FT-5_<%KOD>><FT-20_<%NAZEV>><FD-5_<%POCET>><FN<%CELKEM>_-12_2><P>"}),
        lines({rule, u"<B>Kusů celkem:      <FD-8_<%POCET>></B><P>",
               u"<SIZE 12><B>Tržba celkem Kč <FN<%CELKEM>_-12_2></B><P><SIZE 9>", doubleRule, u"<P><P><P>"}),
    };
}

DocumentTemplate consumptionReport()
{
    // The amount field has three decimals, followed by a unit field.
    return {
        lines({u"<FONT COURIER><SIZE 9><TRP>", u"<B><%PRACOVISTE></B><P>",
               u"<SIZE 12><B>Spotřeba surovin</B><P><SIZE 9>", u"Od: <%ODDATUM>  Do: <%DODATUM><P>",
               doubleRule, u"Kód   Surovina      Množství J      Celkem<P>", rule}),
        lines({u"<FT-6_<%KOD>><FT-14_<%NAZEV>><FN<%POCET>_-8_3><FT-4_ <%JEDNOTKA>><FN<%CELKEM>_-10_2><P>"}),
        lines({rule, u"<B>Celkem Kč<FN<%CELKEM>_-33_2></B><P>", doubleRule, u"<P><P><P>"}),
    };
}

DocumentTemplate mirrorReport()
{
    // The per-item line holds only a name and an amount.
    return {
        lines({u"<FONT COURIER><SIZE 9><TRP>", u"<B><%PRACOVISTE></B><P>",
               u"<SIZE 12><B>Zrcadlo baru</B><P><SIZE 9>", u"<%DATUM> <%CAS><P>", doubleRule}),
        lines({u"<FT-30_<%NAZEV>><FN<%CELKEM>_-12_2><P>"}),
        lines({doubleRule, u"<P><P><P>"}),
    };
}

} // namespace

DocumentTemplate demoTemplate(int slot)
{
    // Slots 1 to 5 each have a layout.
    switch (slot) {
    case 1:
        return receipt();
    case 2:
        return kitchenTicket();
    case 3:
        return takingsReport();
    case 4:
        return consumptionReport();
    case 5:
        return mirrorReport();
    }
    // Any other slot gets a default-constructed template.
    return {};
}

} // namespace Talirex
