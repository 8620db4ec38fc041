/*
 * Checks TableName, the five-character table name. The tests cover padding and cutting to five
 * characters, trimming of trailing spaces only, blankness and equality, and which single
 * characters isTableNameCharacter accepts. Each data row gives an input and both expected forms,
 * so padded(), trimmed() and isBlank() are checked together.
 */
#include "core/tables/tablename.h"

#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestTableName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Longer names are cut to five first and trimmed afterwards, so "1234 6" becomes "1234 " and
    // then trims to "1234". Only spaces come off the end. Tabs, zero bytes and leading spaces
    // stay, and a letter with a diacritic counts as one of the five.
    void paddedAndTrimmed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("padded");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("short") << u"12"_s << u"12   "_s << u"12"_s;
        QTest::newRow("already padded") << u"12   "_s << u"12   "_s << u"12"_s;
        QTest::newRow("five characters") << u"A1234"_s << u"A1234"_s << u"A1234"_s;
        QTest::newRow("overlong is cut") << u"123456"_s << u"12345"_s << u"12345"_s;
        QTest::newRow("overlong, cut before spaces") << u"1234 6"_s << u"1234 "_s << u"1234"_s;
        QTest::newRow("empty") << QString() << u"     "_s << QString();
        QTest::newRow("leading spaces stay") << u" 7"_s << u" 7   "_s << u" 7"_s;
        QTest::newRow("only spaces are trimmed") << u"7\t"_s << u"7\t   "_s << u"7\t"_s;
        QTest::newRow("zero bytes of a file stay") << u"12\0\0\0"_s << u"12\0\0\0"_s << u"12\0\0\0"_s;
        QTest::newRow("diacritics count once") << u"Šňů"_s << u"Šňů  "_s << u"Šňů"_s;
    }
    void paddedAndTrimmed()
    {
        QFETCH(QString, text);
        QFETCH(QString, padded);
        QFETCH(QString, trimmed);
        const TableName name(text);
        QCOMPARE(name.padded(), padded);
        QCOMPARE(name.trimmed(), trimmed);
        // isBlank follows trimmed(), so empty and spaces-only names are blank.
        QCOMPARE(name.isBlank(), trimmed.isEmpty());
    }

    // What the account header's five Windows-1250 bytes can hold.
    void nameCharacters_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("digit") << u"7"_s << true;
        QTest::newRow("letter") << u"a"_s << true;
        QTest::newRow("Czech letter") << u"ř"_s << true;
        QTest::newRow("Polish letter") << u"ł"_s << true;
        QTest::newRow("micro sign") << u"µ"_s << true;
        QTest::newRow("Greek letter") << u"α"_s << false;
        QTest::newRow("Cyrillic letter") << u"Ж"_s << false;
        QTest::newRow("superscript two") << u"²"_s << false;
        QTest::newRow("Arabic-Indic digit") << u"٣"_s << false;
        // Space is refused as a name character even though padding fills with it.
        QTest::newRow("space") << u" "_s << false;
        QTest::newRow("question mark") << u"?"_s << false;
        QTest::newRow("slash") << u"/"_s << false;
    }
    void nameCharacters()
    {
        QFETCH(QString, character);
        QFETCH(bool, allowed);
        // Only the first character of each row is checked.
        QCOMPARE(isTableNameCharacter(character.at(0)), allowed);
    }

    // Equality compares the padded five-character forms. Padding and cut-off tails do not matter,
    // but leading spaces, zero bytes and letter case do.
    void sameTableWhateverThePadding()
    {
        QVERIFY(TableName(u"12"_s) == TableName(u"12   "_s));
        QVERIFY(TableName(u"123456"_s) == TableName(u"12345"_s));
        QVERIFY(TableName() == TableName(u"  "_s));
        QVERIFY(TableName(u"12"_s) != TableName(u" 12"_s));
        QVERIFY(TableName(u"12"_s) != TableName(u"12\0"_s));
        QVERIFY(TableName(u"a"_s) != TableName(u"A"_s));
    }
};

QTEST_GUILESS_MAIN(TestTableName)
#include "test_tablename.moc"
