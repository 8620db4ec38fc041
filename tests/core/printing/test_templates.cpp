/*
 * Tests the layer between data and markup. fillTemplate substitutes <%NAME> variables from a
 * NameValueList, and the set*Variables helpers fill those lists from dates, items, VAT sums and
 * code keys. printDocument and printDocuments then run a DocumentTemplate's header, per-line body,
 * optional fourth section and footer over a DocumentContent's callbacks onto a RecordingSurface.
 * The tests also check that templates survive a SettingsStore round trip and how spool file names
 * and the spool folder are formed. Expected texts use the comma as decimal separator and Czech
 * date words.
 */
#include "core/printing/documenttemplate.h"
#include "core/printing/printspool.h"
#include "core/printing/recordingsurface.h"
#include "core/printing/templatevariables.h"
#include "core/text/datetimeformat.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// "A=1;B=2" -> list
NameValueList listOf(const QString &pairs)
{
    NameValueList list;
    for (const QString &pair : pairs.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        list.append(pair.left(eq), pair.mid(eq + 1));
    }
    return list;
}

// Joins the values of the given names with '|'. A name missing from the list adds an empty field,
// which the VAT rows show as runs of bars.
QString valuesOf(const NameValueList &list, const QStringList &names)
{
    QStringList values;
    for (const QString &name : names)
        values.append(list.value(name));
    return values.join(u'|');
}

// Twelve names, four per slot, in slot order A, B, C.
const QStringList vatNames = {
    u"DPHA.TEXT"_s, u"DPHA.ZAKLAD"_s, u"DPHA.DAN"_s,  u"DPHA.CELKEM"_s, u"DPHB.TEXT"_s, u"DPHB.ZAKLAD"_s,
    u"DPHB.DAN"_s,  u"DPHB.CELKEM"_s, u"DPHC.TEXT"_s, u"DPHC.ZAKLAD"_s, u"DPHC.DAN"_s,  u"DPHC.CELKEM"_s,
};

const QStringList dateNames = {
    u"CAS"_s,         u"CAS.H"_s,        u"CAS.H0"_s,    u"CAS.M"_s,      u"CAS.M0"_s,  u"CAS.S"_s,
    u"CAS.S0"_s,      u"DATUM"_s,        u"DATUM.DEN"_s, u"DATUM.DENL"_s, u"DATUM.M"_s, u"DATUM.M0"_s,
    u"DATUM.MESIC"_s, u"DATUM.MESICL"_s, u"DATUM.R"_s,   u"DATUM.RR"_s,   u"DATUM.D"_s, u"DATUM.D0"_s,
};
// Values for 7:08:09 on 5.3.2026 in dateNames order. They run: plain and zero-padded hours,
// minutes and seconds; the date; short and long day and month names; month numbers; two- and
// four-digit year; plain and zero-padded day.
const QString dateValues = u"7:08:09|7|07|8|08|9|09|5.3.2026|čt|čtvrtek|3|03|bře|březen|26|2026|5|05"_s;

ItemRecord item(quint16 code, float price, qint32 count)
{
    ItemRecord record;
    record.code = code;
    record.price = price;
    record.count = count;
    return record;
}

} // namespace

class TestTemplates : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void fillTemplate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("variables");
        QTest::addColumn<bool>("withList");
        QTest::addColumn<QString>("filled");

        // Variables are filled before the markup runs, so a field tag can wrap one.
        QTest::newRow("field around a variable")
            << u"<FT-5_<%STUL>>"_s << u"STUL=12"_s << true << u"<FT-5_12>"_s;
        // Names match in any case.
        QTest::newRow("lower-case name") << u"<%stul>|<%Stul>"_s << u"STUL=12"_s << true << u"12|12"_s;
        QTest::newRow("name nobody sets") << u"a<%NIC>b"_s << u"STUL=12"_s << true << u"ab"_s;
        // A null list empties every variable.
        QTest::newRow("no list at all") << u"a<%STUL>b"_s << u""_s << false << u"ab"_s;
        QTest::newRow("unclosed variable takes the rest as its name")
            << u"Stůl <%STUL"_s << u"STUL=12"_s << true << u"Stůl 12"_s;
        // Without its own '>', the name runs up to the next '>'. Here that gives the unknown
        // STUL<P, so that tag's text vanishes as well.
        QTest::newRow("unclosed variable runs to the next tag's bracket")
            << u"x<%STUL<P>konec"_s << u"STUL=12"_s << true << u"xkonec"_s;
        QTest::newRow("variables side by side") << u"<%A><%B>.<%A>"_s << u"A=1;B=2"_s << true << u"12.1"_s;
        // Substitution makes one pass, so a value containing <%B> is left as written.
        QTest::newRow("a value is not filled again") << u"<%A>"_s << u"A=<%B>;B=2"_s << true << u"<%B>"_s;
        // Only '<%' opens a variable; other brackets and '%>' pass through.
        QTest::newRow("other brackets stay") << u"<P>a<b%>c%>"_s << u""_s << true << u"<P>a<b%>c%>"_s;
        QTest::newRow("lone < at the end") << u"ab<"_s << u""_s << true << u"ab<"_s;
        QTest::newRow("empty name") << u"a<%>b"_s << u"A=1"_s << true << u"ab"_s;
    }
    void fillTemplate()
    {
        QFETCH(QString, text);
        QFETCH(QString, variables);
        QFETCH(bool, withList);
        QFETCH(QString, filled);
        const NameValueList list = listOf(variables);
        QCOMPARE(Talirex::fillTemplate(text, withList ? &list : nullptr), filled);
    }

    void templatesRoundTripThroughTheSettings()
    {
        // Uses a fresh ini file in the test's temporary folder; an unstored slot loads as an empty
        // template.
        SettingsStore store(m_dir.filePath(u"templates.ini"_s));
        QCOMPARE(loadDocumentTemplate(store, 1), DocumentTemplate{});

        // Quotes, CRLF, a backslash and a percent sign must come back unchanged.
        const DocumentTemplate receipt{u"<FONT Courier CE>Účet č. <%CISLO>, stůl \"<%STUL>\"\r\n<P>"_s,
                                       u"<FT-11_<%JIDLO>>=<FN <%JIDLO.CELKEM>_-9_2>;<P>"_s,
                                       u"Celkem: <%CELKEM>\\<P>"_s, u"Sleva <%SLEVA>%<P>"_s};
        QVERIFY(saveDocumentTemplate(store, 1, receipt));
        // For slot 2 the fourth section is not stored, so it loads empty.
        const DocumentTemplate ticket{u"Bon<P>"_s, u"<%JIDLO><P>"_s, u""_s, u"not stored"_s};
        QVERIFY(saveDocumentTemplate(store, 2, ticket));
        // Slot 6 is refused.
        QVERIFY(!saveDocumentTemplate(store, 6, ticket));

        // A second store opened on the same path reads back what was saved.
        const SettingsStore reader(store.filePath());
        QCOMPARE(loadDocumentTemplate(reader, 1), receipt);
        QCOMPARE(loadDocumentTemplate(reader, 2), (DocumentTemplate{u"Bon<P>"_s, u"<%JIDLO><P>"_s, {}, {}}));
        // Slot 2 is kept in the Bony section, with its body under the key Body.
        QCOMPARE(reader.readSettingsSection(u"Bony"_s).value(u"Body"_s), u"<%JIDLO><P>"_s);
        QCOMPARE(loadDocumentTemplate(reader, 3), DocumentTemplate{});
        // Slots 0 and 3 have nothing stored.
        QCOMPARE(loadDocumentTemplate(reader, 0), DocumentTemplate{});
    }

    void dateVariables()
    {
        NameValueList list;
        setDateVariables(list, QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)), u"U Zlatého lva"_s);
        QCOMPARE(valuesOf(list, dateNames), dateValues);
        QCOMPARE(list.value(u"PRACOVISTE"_s), u"U Zlatého lva"_s);
        // Eighteen date names plus PRACOVISTE, and nothing else.
        QCOMPARE(list.size(), dateNames.size() + 1);
    }

    void periodVariables()
    {
        NameValueList list;
        // A zero date sets only the prefixed DATUM name, to the word poslední.
        setPeriodVariables(list, u"OD"_s, 0);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.value(u"ODDATUM"_s), u"poslední"_s);

        // A real date sets every date name with the prefix, and sets neither the bare names nor a
        // workplace.
        setPeriodVariables(list, u"DO"_s, dateTimeToDouble(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9))));
        QStringList prefixed;
        for (const QString &name : dateNames)
            prefixed.append(u"DO"_s + name);
        QCOMPARE(valuesOf(list, prefixed), dateValues);
        // Counts 1 for the earlier ODDATUM plus the 18 new names.
        QCOMPARE(list.size(), 1 + dateNames.size());
        QVERIFY(!list.contains(u"DATUM"_s));
        QVERIFY(!list.contains(u"DOPRACOVISTE"_s));
    }

    void itemVariables_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("values");
        // The total is price times count: 45,9 * 3 = 137,70, and -2 gives -91,80. JIDLO and
        // JIDLO.NAZEV both hold the name, and the count shows two decimals.
        QTest::newRow("three pieces") << 3 << u"Pivo 12°|Pivo 12°|45,90|3,00|137,70|7"_s;
        QTest::newRow("storno") << -2 << u"Pivo 12°|Pivo 12°|45,90|-2,00|-91,80|7"_s;
    }
    void itemVariables()
    {
        QFETCH(int, count);
        QFETCH(QString, values);
        const QStringList names = {u"JIDLO"_s,       u"JIDLO.NAZEV"_s,  u"JIDLO.CENA"_s,
                                   u"JIDLO.POCET"_s, u"JIDLO.CELKEM"_s, u"JIDLO.KOD"_s};
        NameValueList list;
        setItemVariables(list, item(7, 45.9f, count), u"Pivo 12°"_s);
        QCOMPARE(valuesOf(list, names), values);
        // The plain setter leaves the VAT name unset.
        QVERIFY(!list.contains(u"JIDLO.DPH"_s));

        // Called on the same list, the VAT variant writes the same values and adds JIDLO.DPH.
        setItemVariablesWithVat(list, item(7, 45.9f, count), u"Pivo 12°"_s, u"22%"_s);
        QCOMPARE(valuesOf(list, names), values);
        QCOMPARE(list.value(u"JIDLO.DPH"_s), u"22%"_s);
    }

    void vatVariables_data()
    {
        QTest::addColumn<QList<float>>("rates");
        QTest::addColumn<QList<float>>("sums");
        QTest::addColumn<QString>("values");
        // Sums are gross totals for classes A, B and C. The base is sum / (1 + rate/100) and the
        // tax is the rest, so 122 at 22% gives 100 and 22. Classes with a zero sum are skipped,
        // and the rest fill the slots from A onward.
        const QList<float> rates{10, 15, 22};
        QTest::newRow("only class C shows as A")
            << rates << QList<float>{0, 0, 122} << u"22%|100,00|22,00|122,00||||||||"_s;
        QTest::newRow("A and C close the gap")
            << rates << QList<float>{110, 0, 122} << u"10%|100,00|10,00|110,00|22%|100,00|22,00|122,00||||"_s;
        QTest::newRow("B and C move forward")
            << rates << QList<float>{0, 115, 122} << u"15%|100,00|15,00|115,00|22%|100,00|22,00|122,00||||"_s;
        QTest::newRow("all three")
            << rates << QList<float>{110, 115, 122}
            << u"10%|100,00|10,00|110,00|15%|100,00|15,00|115,00|22%|100,00|22,00|122,00"_s;
        QTest::newRow("none") << rates << QList<float>{0, 0, 0} << u"|||||||||||"_s;
        // 100 at 21% gives 100 / 1,21 = 82,64 and 17,36; only the money text rounds them.
        QTest::newRow("base and tax only rounded by the money text")
            << QList<float>{21, 15, 10} << QList<float>{100, 0, 0} << u"21%|82,64|17,36|100,00||||||||"_s;
        // 110,1 at 10,1% gives 100,00 once rounded to cents, and the rate text reads 10,1%.
        QTest::newRow("a rate that single precision cannot hold exactly")
            << QList<float>{10.1f, 15, 22} << QList<float>{110.1f, 0, 0}
            << u"10,1%|100,00|10,10|110,10||||||||"_s;
        // Negative sums give negative base, tax and total.
        QTest::newRow("returns") << rates << QList<float>{-110, 0, 0}
                                 << u"10%|-100,00|-10,00|-110,00||||||||"_s;
    }
    void vatVariables()
    {
        QFETCH(QList<float>, rates);
        QFETCH(QList<float>, sums);
        QFETCH(QString, values);
        // These preset values must be emptied when their slot is unused.
        NameValueList list = listOf(u"DPHC.TEXT=stale;DPHB.DAN=stale"_s);
        setVatVariables(list, {rates[0], rates[1], rates[2]}, {sums[0], sums[1], sums[2]});
        QCOMPARE(valuesOf(list, vatNames), values);
    }

    void salesLineVariables_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("values");
        // The key is the code, then '+' price, then '=' count: 45,9 * 3 = 137,70. The name text
        // holds the name and type separated by a NUL character. Each value appears both under KOD.
        // and without the prefix.
        QTest::newRow("ordinary") << u"0007+45,9=3"_s
                                  << u"0007|45,90|3|137,70|Pivo|Výčep|45,90|Pivo|3|137,70"_s;
        // A count that is not a number is shown as written but counts as 0 in the total.
        QTest::newRow("count not a number")
            << u"0007+45,9=x"_s << u"0007|45,90|x|0,00|Pivo|Výčep|45,90|Pivo|x|0,00"_s;
        QTest::newRow("no count") << u"0007+45,9"_s << u"0007|45,90||0,00|Pivo|Výčep|45,90|Pivo||0,00"_s;
        // Without a '+' part the price is 0.
        QTest::newRow("no price") << u"0007=2"_s << u"0007|0,00|2|0,00|Pivo|Výčep|0,00|Pivo|2|0,00"_s;
    }
    void salesLineVariables()
    {
        QFETCH(QString, key);
        QFETCH(QString, values);
        NameValueList list;
        setSalesLineVariables(list, key, u"Pivo"_s + QChar(0) + u"Výčep"_s);
        QCOMPARE(valuesOf(list, {u"KOD"_s, u"KOD.CENA"_s, u"KOD.POCET"_s, u"KOD.CELKEM"_s, u"KOD.NAZEV"_s,
                                 u"KOD.TYP"_s, u"CENA"_s, u"NAZEV"_s, u"POCET"_s, u"CELKEM"_s}),
                 values);
    }

    void materialLineVariables()
    {
        NameValueList list;
        // Same key layout: 120,5 * 0,25 = 30,125 shows as 30,13. The part after the NUL is the
        // unit, set under both JEDNOTKA and JEDN, and no TYP is set.
        setMaterialLineVariables(list, u"MO12+120,5=0,25"_s, u"Mouka hladká"_s + QChar(0) + u"kg"_s);
        QCOMPARE(valuesOf(list, {u"KOD"_s, u"KOD.CENA"_s, u"KOD.POCET"_s, u"KOD.CELKEM"_s, u"KOD.NAZEV"_s,
                                 u"KOD.JEDNOTKA"_s, u"KOD.JEDN"_s, u"CENA"_s, u"NAZEV"_s, u"JEDNOTKA"_s,
                                 u"POCET"_s, u"CELKEM"_s}),
                 u"MO12|120,50|0,25|30,13|Mouka hladká|kg|kg|120,50|Mouka hladká|kg|0,25|30,13"_s);
        QVERIFY(!list.contains(u"KOD.TYP"_s));
    }

    void splitOverviewPrintsItsLines()
    {
        // Two items; Pivo comes to 45,5 * 2 = 91,00.
        const QList<std::pair<QString, ItemRecord>> pieces
            = {{u"Smažený sýr"_s, item(12, 129, 1)}, {u"Pivo"_s, item(7, 45.5f, 2)}};
        DocumentContent content;
        content.setHeaderVariables = [](NameValueList &v) {
            setDateVariables(v, QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)), {});
            v.setValue(u"STUL"_s, u"12"_s);
        };
        content.lineCount = pieces.size();
        content.setLineVariables
            = [&](NameValueList &v, qsizetype i) { setItemVariables(v, pieces[i].second, pieces[i].first); };
        content.setFooterVariables = [](NameValueList &v) { v.setValue(u"CELKEM"_s, u"220"_s); };

        // Printed once keeping and once stripping diacritics; the built-in template's own words
        // are stripped too.
        for (const bool keep : {true, false}) {
            RecordingSurface surface;
            printDocument(surface, nullptr, splitOverviewTemplate(), content, keep);
            const QString rule(26, u'-');
            const QStringList expected = {rule,
                                          u"      Rozdělení učtu      "_s,
                                          rule,
                                          u"Stůl:12    5.3.26    7 :08"_s,
                                          rule,
                                          u"Smažený sýr   129,00......"_s,
                                          u"Pivo           91,00......"_s,
                                          rule,
                                          u"T O T A L:          220,00"_s,
                                          rule};
            QStringList lines = expected;
            if (!keep)
                lines = {rule,
                         u"      Rozdeleni uctu      "_s,
                         rule,
                         u"Stul:12    5.3.26    7 :08"_s,
                         rule,
                         u"Smazeny syr   129,00......"_s,
                         u"Pivo           91,00......"_s,
                         rule,
                         u"T O T A L:          220,00"_s,
                         rule};
            QCOMPARE(surface.lines(), lines);
            // The template leaves the surface in an upper-cased Courier face with a transparent
            // background.
            QCOMPARE(surface.font().face, u"COURIER"_s);
            QCOMPARE(surface.backgroundMode(), BackgroundMode::Transparent);
        }
    }

    void footerSeesTheLastLine()
    {
        // With no footer callback, the footer sees the last line's variables: N 3 and SOUCET 1+2+3
        // = 6.
        DocumentTemplate document{u"<%TITUL><P>"_s, u"<%N>:<%SOUCET><P>"_s, u"konec <%N> <%SOUCET><P>"_s, {}};
        int sum = 0;
        DocumentContent content;
        content.setHeaderVariables = [](NameValueList &v) { v.setValue(u"TITUL"_s, u"Přehled"_s); };
        content.lineCount = 3;
        content.setLineVariables = [&](NameValueList &v, qsizetype i) {
            sum += int(i) + 1;
            v.setValue(u"N"_s, QString::number(i + 1));
            v.setValue(u"SOUCET"_s, QString::number(sum));
        };
        RecordingSurface surface;
        printDocument(surface, nullptr, document, content, true);
        QCOMPARE(surface.lines(), (QStringList{u"Přehled"_s, u"1:1"_s, u"2:3"_s, u"3:6"_s, u"konec 3 6"_s}));
    }

    // A document of a set is drawn as it is alone, only lower down: same
    // texts, fonts and background, every position moved by the same amount.
    void documentsOfAJobLookAsAlone_data()
    {
        QTest::addColumn<QString>("footer");
        QTest::addColumn<int>("shift");
        // Three lines of 20 units; a footer that ends inside its line makes
        // the next document start on a line of its own.
        QTest::newRow("footer ends its line") << u"konec <%N><P>"_s << 60;
        QTest::newRow("footer ends inside a line") << u"konec <%N>"_s << 60;
        QTest::newRow("footer leaves bold, size and transparency on")
            << u"<B><SIZE 14><TRP>konec <%N><P>"_s << 68;
        // A null footer leaves header and body only, 40.
        QTest::newRow("footer draws nothing") << QString() << 40;
    }
    void documentsOfAJobLookAsAlone()
    {
        QFETCH(QString, footer);
        QFETCH(int, shift);
        const DocumentTemplate document{u"<%TITUL><P>"_s, u"<%N><P>"_s, footer, {}};
        const auto contentOf = [](const QString &title) {
            DocumentContent content;
            content.setHeaderVariables = [title](NameValueList &v) { v.setValue(u"TITUL"_s, title); };
            content.lineCount = 1;
            content.setLineVariables
                = [](NameValueList &v, qsizetype i) { v.setValue(u"N"_s, QString::number(i + 1)); };
            return content;
        };
        // The second document printed on its own serves as the reference.
        RecordingSurface alone;
        printDocument(alone, nullptr, document, contentOf(u"Druhý"_s), true);

        RecordingSurface job;
        RecordingPrintJob printer(job);
        printDocuments(job, &printer, document,
                       {{.content = contentOf(u"První"_s)}, {.content = contentOf(u"Druhý"_s)}}, true);
        const QList<RecordingSurface::Operation> texts = job.texts();
        // Takes the job's last texts, as many as the reference has.
        const QList<RecordingSurface::Operation> second = texts.mid(texts.size() - alone.texts().size());
        QCOMPARE(second.size(), alone.texts().size());
        QCOMPARE(second.first().text, u"Druhý"_s);
        for (qsizetype i = 0; i < second.size(); ++i) {
            const RecordingSurface::Operation &expected = alone.texts().at(i);
            QCOMPARE(second[i].text, expected.text);
            QCOMPARE(second[i].at, expected.at + QPoint(0, shift));
            QCOMPARE(second[i].font, expected.font);
            QCOMPARE(second[i].backgroundMode, expected.backgroundMode);
        }
        // Both documents fit on one page.
        QCOMPARE(job.pageCount(), 1);
    }

    void severalDocumentsShareThePages()
    {
        const DocumentTemplate slotTemplate{u"Účet <%CISLO><P>"_s, u"<%N><P>"_s, u"---<P>"_s, {}};
        const DocumentTemplate ownTemplate{u"Vlastní <%CISLO><P>"_s, {}, {}, {}};
        const auto receipt = [](int number, int lines) {
            DocumentContent content;
            content.setHeaderVariables
                = [number](NameValueList &v) { v.setValue(u"CISLO"_s, QString::number(number)); };
            content.lineCount = lines;
            content.setLineVariables
                = [](NameValueList &v, qsizetype i) { v.setValue(u"N"_s, QString::number(i + 1)); };
            return content;
        };
        // Five lines fit on a page of 100 units.
        RecordingSurface surface(QRect(0, 0, 500, 100));
        RecordingPrintJob printer(surface);
        // Receipt 3 uses its own template, whose only section is the header, so none of its 9
        // lines prints.
        printDocuments(surface, &printer, slotTemplate,
                       {{.content = receipt(1, 2)},
                        {.content = receipt(2, 3)},
                        {.content = receipt(3, 9), .ownTemplate = ownTemplate}},
                       true);
        QCOMPARE(surface.lines(), (QStringList{u"Účet 1"_s, u"1"_s, u"2"_s, u"---"_s, u"Účet 2"_s, u"1"_s,
                                               u"2"_s, u"3"_s, u"---"_s, u"Vlastní 3"_s}));
        // The second receipt runs on from the first page onto the next.
        QList<int> pages;
        for (const RecordingSurface::Operation &op : surface.texts())
            pages.append(op.page);
        // Účet 1 with its lines and --- plus Účet 2 fill page 1's five lines. Receipt 2's lines
        // and --- go to page 2, and Vlastní 3 lands on page 3.
        QCOMPARE(pages, (QList<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 3}));

        RecordingSurface none;
        // An empty set draws nothing, not even a page.
        printDocuments(none, nullptr, slotTemplate, {}, true);
        QVERIFY(none.operations().isEmpty());
    }

    void discountSectionOnlyWhenAsked()
    {
        // The fourth section goes between body and footer only when withDiscountSection is set.
        const DocumentTemplate document{u"H<P>"_s, u"B<%N><P>"_s, u"F<%N><P>"_s, u"S<%N><P>"_s};
        DocumentContent content;
        content.lineCount = 1;
        content.setLineVariables = [](NameValueList &v, qsizetype) { v.setValue(u"N"_s, u"1"_s); };
        for (const bool withDiscount : {false, true}) {
            RecordingSurface surface;
            printDocuments(surface, nullptr, document,
                           {{.content = content, .withDiscountSection = withDiscount}}, true);
            const QStringList expected = withDiscount ? QStringList{u"H"_s, u"B1"_s, u"S1"_s, u"F1"_s}
                                                      : QStringList{u"H"_s, u"B1"_s, u"F1"_s};
            QCOMPARE(surface.lines(), expected);
        }
    }

    void spoolFileNames()
    {
        const QDateTime when(QDate(2026, 12, 12), QTime(18, 30, 5));
        const QString folder = m_dir.filePath(u"spool"_s);
        QVERIFY(QDir().mkpath(folder));
        // '/', ':' and '"' become underscores, and the time is appended as yyyy-MM-dd HH-mm-ss
        // with .pdf.
        const QString first = spoolFilePath(folder, u"Účet 12/3: \"stůl\""_s, when);
        QCOMPARE(QFileInfo(first).fileName(), u"Účet 12_3_ _stůl_ 2026-12-12 18-30-05.pdf"_s);
        QFile file(first);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Once that name exists, the next call adds (2).
        QCOMPARE(QFileInfo(spoolFilePath(folder, u"Účet 12/3: \"stůl\""_s, when)).fileName(),
                 u"Účet 12_3_ _stůl_ 2026-12-12 18-30-05 (2).pdf"_s);
        // The slashes in "../.." become "_", leaving "_..".
        QCOMPARE(QFileInfo(spoolFilePath(folder, u"../.."_s, when)).fileName(),
                 u"_.. 2026-12-12 18-30-05.pdf"_s);
        // A title of only control characters falls back to tisk.
        QCOMPARE(QFileInfo(spoolFilePath(folder, u"\r\n"_s, when)).fileName(),
                 u"tisk 2026-12-12 18-30-05.pdf"_s);
        QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(folder).absoluteFilePath());

        // TALIREX_SPOOL overrides the folder; without it the path ends in talirex/tisk.
        qputenv("TALIREX_SPOOL", folder.toUtf8());
        QCOMPARE(spoolFolder(), folder);
        qunsetenv("TALIREX_SPOOL");
        QVERIFY(spoolFolder().endsWith(u"/talirex/tisk"_s));
    }
};

QTEST_GUILESS_MAIN(TestTemplates)
#include "test_templates.moc"
