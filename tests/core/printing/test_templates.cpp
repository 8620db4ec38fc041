#include "core/text/datetimeformat.h"
#include "core/printing/documenttemplate.h"
#include "core/printing/printspool.h"
#include "core/printing/recordingsurface.h"
#include "core/printing/templatevariables.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;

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

QString valuesOf(const NameValueList &list, const QStringList &names)
{
    QStringList values;
    for (const QString &name : names)
        values.append(list.value(name));
    return values.join(u'|');
}

const QStringList vatNames = {
    u"DPHA.TEXT"_qs, u"DPHA.ZAKLAD"_qs, u"DPHA.DAN"_qs, u"DPHA.CELKEM"_qs,
    u"DPHB.TEXT"_qs, u"DPHB.ZAKLAD"_qs, u"DPHB.DAN"_qs, u"DPHB.CELKEM"_qs,
    u"DPHC.TEXT"_qs, u"DPHC.ZAKLAD"_qs, u"DPHC.DAN"_qs, u"DPHC.CELKEM"_qs,
};

const QStringList dateNames = {
    u"CAS"_qs, u"CAS.H"_qs, u"CAS.H0"_qs, u"CAS.M"_qs, u"CAS.M0"_qs, u"CAS.S"_qs, u"CAS.S0"_qs,
    u"DATUM"_qs, u"DATUM.DEN"_qs, u"DATUM.DENL"_qs, u"DATUM.M"_qs, u"DATUM.M0"_qs,
    u"DATUM.MESIC"_qs, u"DATUM.MESICL"_qs, u"DATUM.R"_qs, u"DATUM.RR"_qs, u"DATUM.D"_qs,
    u"DATUM.D0"_qs,
};
const QString dateValues =
    u"7:08:09|7|07|8|08|9|09|5.3.2026|čt|čtvrtek|3|03|bře|březen|26|2026|5|05"_qs;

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

        QTest::newRow("field around a variable") << u"<FT-5_<%STUL>>"_qs << u"STUL=12"_qs << true
                                                 << u"<FT-5_12>"_qs;
        QTest::newRow("lower-case name") << u"<%stul>|<%Stul>"_qs << u"STUL=12"_qs << true
                                         << u"12|12"_qs;
        QTest::newRow("name nobody sets") << u"a<%NIC>b"_qs << u"STUL=12"_qs << true << u"ab"_qs;
        QTest::newRow("no list at all") << u"a<%STUL>b"_qs << u""_qs << false << u"ab"_qs;
        QTest::newRow("unclosed variable takes the rest as its name")
            << u"Stůl <%STUL"_qs << u"STUL=12"_qs << true << u"Stůl 12"_qs;
        QTest::newRow("unclosed variable runs to the next tag's bracket")
            << u"x<%STUL<P>konec"_qs << u"STUL=12"_qs << true << u"xkonec"_qs;
        QTest::newRow("variables side by side") << u"<%A><%B>.<%A>"_qs << u"A=1;B=2"_qs << true
                                                << u"12.1"_qs;
        QTest::newRow("a value is not filled again") << u"<%A>"_qs << u"A=<%B>;B=2"_qs << true
                                                     << u"<%B>"_qs;
        QTest::newRow("other brackets stay") << u"<P>a<b%>c%>"_qs << u""_qs << true
                                             << u"<P>a<b%>c%>"_qs;
        QTest::newRow("lone < at the end") << u"ab<"_qs << u""_qs << true << u"ab<"_qs;
        QTest::newRow("empty name") << u"a<%>b"_qs << u"A=1"_qs << true << u"ab"_qs;
    }
    void fillTemplate()
    {
        QFETCH(QString, text);
        QFETCH(QString, variables);
        QFETCH(bool, withList);
        QFETCH(QString, filled);
        const NameValueList list = listOf(variables);
        QCOMPARE(FillTemplate(text, withList ? &list : nullptr), filled);
    }

    void templatesRoundTripThroughTheSettings()
    {
        SettingsStore store(m_dir.filePath(u"templates.ini"_qs));
        QCOMPARE(LoadDocumentTemplate(store, 1), DocumentTemplate{});

        const DocumentTemplate receipt{u"<FONT Courier CE>Účet č. <%CISLO>, stůl \"<%STUL>\"\r\n<P>"_qs,
                                       u"<FT-11_<%JIDLO>>=<FN <%JIDLO.CELKEM>_-9_2>;<P>"_qs,
                                       u"Celkem: <%CELKEM>\\<P>"_qs, u"Sleva <%SLEVA>%<P>"_qs};
        QVERIFY(SaveDocumentTemplate(store, 1, receipt));
        const DocumentTemplate ticket{u"Bon<P>"_qs, u"<%JIDLO><P>"_qs, u""_qs, u"not stored"_qs};
        QVERIFY(SaveDocumentTemplate(store, 2, ticket));
        QVERIFY(!SaveDocumentTemplate(store, 6, ticket));

        const SettingsStore reader(store.filePath());
        QCOMPARE(LoadDocumentTemplate(reader, 1), receipt);
        QCOMPARE(LoadDocumentTemplate(reader, 2), (DocumentTemplate{u"Bon<P>"_qs, u"<%JIDLO><P>"_qs, {}, {}}));
        QCOMPARE(reader.ReadSettingsSection(u"Bony"_qs).value(u"Body"_qs), u"<%JIDLO><P>"_qs);
        QCOMPARE(LoadDocumentTemplate(reader, 3), DocumentTemplate{});
        QCOMPARE(LoadDocumentTemplate(reader, 0), DocumentTemplate{});
    }

    void dateVariables()
    {
        NameValueList list;
        SetDateVariables(list, QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)), u"U Zlatého lva"_qs);
        QCOMPARE(valuesOf(list, dateNames), dateValues);
        QCOMPARE(list.value(u"PRACOVISTE"_qs), u"U Zlatého lva"_qs);
        QCOMPARE(list.size(), dateNames.size() + 1);
    }

    void periodVariables()
    {
        NameValueList list;
        SetPeriodVariables(list, u"OD"_qs, 0);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.value(u"ODDATUM"_qs), u"poslední"_qs);

        SetPeriodVariables(list, u"DO"_qs, dateTimeToDouble(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9))));
        QStringList prefixed;
        for (const QString &name : dateNames)
            prefixed.append(u"DO"_qs + name);
        QCOMPARE(valuesOf(list, prefixed), dateValues);
        QCOMPARE(list.size(), 1 + dateNames.size());
        QVERIFY(!list.contains(u"DATUM"_qs));
        QVERIFY(!list.contains(u"DOPRACOVISTE"_qs));
    }

    void itemVariables_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("values");
        QTest::newRow("three pieces") << 3 << u"Pivo 12°|Pivo 12°|45,90|3,00|137,70|7"_qs;
        QTest::newRow("storno") << -2 << u"Pivo 12°|Pivo 12°|45,90|-2,00|-91,80|7"_qs;
    }
    void itemVariables()
    {
        QFETCH(int, count);
        QFETCH(QString, values);
        const QStringList names = {u"JIDLO"_qs, u"JIDLO.NAZEV"_qs, u"JIDLO.CENA"_qs,
                                   u"JIDLO.POCET"_qs, u"JIDLO.CELKEM"_qs, u"JIDLO.KOD"_qs};
        NameValueList list;
        SetItemVariables(list, item(7, 45.9f, count), u"Pivo 12°"_qs);
        QCOMPARE(valuesOf(list, names), values);
        QVERIFY(!list.contains(u"JIDLO.DPH"_qs));

        SetItemVariablesWithVat(list, item(7, 45.9f, count), u"Pivo 12°"_qs, u"22%"_qs);
        QCOMPARE(valuesOf(list, names), values);
        QCOMPARE(list.value(u"JIDLO.DPH"_qs), u"22%"_qs);
    }

    void vatVariables_data()
    {
        QTest::addColumn<QList<float>>("rates");
        QTest::addColumn<QList<float>>("sums");
        QTest::addColumn<QString>("values");
        const QList<float> rates{10, 15, 22};
        QTest::newRow("only class C shows as A")
            << rates << QList<float>{0, 0, 122} << u"22%|100,00|22,00|122,00||||||||"_qs;
        QTest::newRow("A and C close the gap")
            << rates << QList<float>{110, 0, 122}
            << u"10%|100,00|10,00|110,00|22%|100,00|22,00|122,00||||"_qs;
        QTest::newRow("B and C move forward")
            << rates << QList<float>{0, 115, 122}
            << u"15%|100,00|15,00|115,00|22%|100,00|22,00|122,00||||"_qs;
        QTest::newRow("all three")
            << rates << QList<float>{110, 115, 122}
            << u"10%|100,00|10,00|110,00|15%|100,00|15,00|115,00|22%|100,00|22,00|122,00"_qs;
        QTest::newRow("none") << rates << QList<float>{0, 0, 0} << u"|||||||||||"_qs;
        QTest::newRow("base and tax only rounded by the money text")
            << QList<float>{21, 15, 10} << QList<float>{100, 0, 0}
            << u"21%|82,64|17,36|100,00||||||||"_qs;
        QTest::newRow("a rate that single precision cannot hold exactly")
            << QList<float>{10.1f, 15, 22} << QList<float>{110.1f, 0, 0}
            << u"10,1%|100,00|10,10|110,10||||||||"_qs;
        QTest::newRow("returns") << rates << QList<float>{-110, 0, 0}
                                 << u"10%|-100,00|-10,00|-110,00||||||||"_qs;
    }
    void vatVariables()
    {
        QFETCH(QList<float>, rates);
        QFETCH(QList<float>, sums);
        QFETCH(QString, values);
        NameValueList list = listOf(u"DPHC.TEXT=stale;DPHB.DAN=stale"_qs);
        SetVatVariables(list, {rates[0], rates[1], rates[2]}, {sums[0], sums[1], sums[2]});
        QCOMPARE(valuesOf(list, vatNames), values);
    }

    void salesLineVariables_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("values");
        QTest::newRow("ordinary") << u"0007+45,9=3"_qs << u"0007|45,90|3|137,70|Pivo|Výčep|45,90|Pivo|3|137,70"_qs;
        QTest::newRow("count not a number") << u"0007+45,9=x"_qs << u"0007|45,90|x|0,00|Pivo|Výčep|45,90|Pivo|x|0,00"_qs;
        QTest::newRow("no count") << u"0007+45,9"_qs << u"0007|45,90||0,00|Pivo|Výčep|45,90|Pivo||0,00"_qs;
        QTest::newRow("no price") << u"0007=2"_qs << u"0007|0,00|2|0,00|Pivo|Výčep|0,00|Pivo|2|0,00"_qs;
    }
    void salesLineVariables()
    {
        QFETCH(QString, key);
        QFETCH(QString, values);
        NameValueList list;
        SetSalesLineVariables(list, key, u"Pivo"_qs + QChar(0) + u"Výčep"_qs);
        QCOMPARE(valuesOf(list, {u"KOD"_qs, u"KOD.CENA"_qs, u"KOD.POCET"_qs, u"KOD.CELKEM"_qs,
                                 u"KOD.NAZEV"_qs, u"KOD.TYP"_qs, u"CENA"_qs, u"NAZEV"_qs,
                                 u"POCET"_qs, u"CELKEM"_qs}),
                 values);
    }

    void materialLineVariables()
    {
        NameValueList list;
        SetMaterialLineVariables(list, u"MO12+120,5=0,25"_qs, u"Mouka hladká"_qs + QChar(0) + u"kg"_qs);
        QCOMPARE(valuesOf(list, {u"KOD"_qs, u"KOD.CENA"_qs, u"KOD.POCET"_qs, u"KOD.CELKEM"_qs,
                                 u"KOD.NAZEV"_qs, u"KOD.JEDNOTKA"_qs, u"KOD.JEDN"_qs, u"CENA"_qs,
                                 u"NAZEV"_qs, u"JEDNOTKA"_qs, u"POCET"_qs, u"CELKEM"_qs}),
                 u"MO12|120,50|0,25|30,13|Mouka hladká|kg|kg|120,50|Mouka hladká|kg|0,25|30,13"_qs);
        QVERIFY(!list.contains(u"KOD.TYP"_qs));
    }

    void splitOverviewPrintsItsLines()
    {
        const QList<std::pair<QString, ItemRecord>> pieces = {
            {u"Smažený sýr"_qs, item(12, 129, 1)}, {u"Pivo"_qs, item(7, 45.5f, 2)}};
        DocumentContent content;
        content.setHeaderVariables = [](NameValueList &v) {
            SetDateVariables(v, QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)), {});
            v.setValue(u"STUL"_qs, u"12"_qs);
        };
        content.lineCount = pieces.size();
        content.setLineVariables = [&](NameValueList &v, qsizetype i) {
            SetItemVariables(v, pieces[i].second, pieces[i].first);
        };
        content.setFooterVariables = [](NameValueList &v) { v.setValue(u"CELKEM"_qs, u"220"_qs); };

        for (const bool keep : {true, false}) {
            RecordingSurface surface;
            PrintDocument(surface, nullptr, SplitOverviewTemplate(), content, keep);
            const QString rule(26, u'-');
            const QStringList expected = {
                rule, u"      Rozdělení učtu      "_qs, rule, u"Stůl:12    5.3.26    7 :08"_qs, rule,
                u"Smažený sýr   129,00......"_qs, u"Pivo           91,00......"_qs, rule,
                u"T O T A L:          220,00"_qs, rule};
            QStringList lines = expected;
            if (!keep)
                lines = {rule, u"      Rozdeleni uctu      "_qs, rule, u"Stul:12    5.3.26    7 :08"_qs, rule,
                         u"Smazeny syr   129,00......"_qs, u"Pivo           91,00......"_qs, rule,
                         u"T O T A L:          220,00"_qs, rule};
            QCOMPARE(surface.lines(), lines);
            QCOMPARE(surface.font().face, u"COURIER"_qs);
            QCOMPARE(surface.backgroundMode(), BackgroundMode::Transparent);
        }
    }

    void footerSeesTheLastLine()
    {
        DocumentTemplate document{u"<%TITUL><P>"_qs, u"<%N>:<%SOUCET><P>"_qs, u"konec <%N> <%SOUCET><P>"_qs, {}};
        int sum = 0;
        DocumentContent content;
        content.setHeaderVariables = [](NameValueList &v) { v.setValue(u"TITUL"_qs, u"Přehled"_qs); };
        content.lineCount = 3;
        content.setLineVariables = [&](NameValueList &v, qsizetype i) {
            sum += int(i) + 1;
            v.setValue(u"N"_qs, QString::number(i + 1));
            v.setValue(u"SOUCET"_qs, QString::number(sum));
        };
        RecordingSurface surface;
        PrintDocument(surface, nullptr, document, content, true);
        QCOMPARE(surface.lines(), (QStringList{u"Přehled"_qs, u"1:1"_qs, u"2:3"_qs, u"3:6"_qs, u"konec 3 6"_qs}));
    }

    void spoolFileNames()
    {
        const QDateTime when(QDate(2026, 12, 12), QTime(18, 30, 5));
        const QString folder = m_dir.filePath(u"spool"_qs);
        QVERIFY(QDir().mkpath(folder));
        const QString first = SpoolFilePath(folder, u"Účet 12/3: \"stůl\""_qs, when);
        QCOMPARE(QFileInfo(first).fileName(), u"Účet 12_3_ _stůl_ 2026-12-12 18-30-05.pdf"_qs);
        QFile file(first);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(QFileInfo(SpoolFilePath(folder, u"Účet 12/3: \"stůl\""_qs, when)).fileName(),
                 u"Účet 12_3_ _stůl_ 2026-12-12 18-30-05 (2).pdf"_qs);
        QCOMPARE(QFileInfo(SpoolFilePath(folder, u"../.."_qs, when)).fileName(),
                 u"_.. 2026-12-12 18-30-05.pdf"_qs);
        QCOMPARE(QFileInfo(SpoolFilePath(folder, u"\r\n"_qs, when)).fileName(),
                 u"tisk 2026-12-12 18-30-05.pdf"_qs);
        QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(folder).absoluteFilePath());

        qputenv("TALIREX_SPOOL", folder.toUtf8());
        QCOMPARE(SpoolFolder(), folder);
        qunsetenv("TALIREX_SPOOL");
        QVERIFY(SpoolFolder().endsWith(u"/talirex/tisk"_qs));
    }
};

QTEST_GUILESS_MAIN(TestTemplates)
#include "test_templates.moc"

