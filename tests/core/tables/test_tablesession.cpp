#include "../testitems.h"
#include "core/records/dishlookup.h"
#include "core/records/menufilter.h"
#include "core/tables/orderentry.h"
#include "core/files/sharedfile.h"
#include "core/tables/tablesession.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;

namespace {

NameValueList pubMenu()
{
    NameValueList menu;
    menu.append(DishCodeText(7), MenuEntryValue(u"Plzeň 12° 0,5 l"_qs, 52, 0, 2));
    menu.append(DishCodeText(12), MenuEntryValue(u"Gulášová polévka"_qs, 65, 1, 1));
    menu.append(DishCodeText(1205), MenuEntryValue(u"Sekaná na paprice s knedlíkem"_qs, 189, 1, 1));
    menu.append(DishCodeText(1250), MenuEntryValue(u"Svíčková"_qs, 25, 1, 1));
    menu.append(DishCodeText(2500), MenuEntryValue(u"Stolní víno 2 dl"_qs, 250, 0, 2));
    menu.append(DishCodeText(3150), MenuEntryValue(u"Kofola"_qs, 35.5f, 0, 2));
    return menu;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

class TestTableSession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString stoly() const { return m_dir.path() + u"/"; }

private Q_SLOTS:
    void orderedLinesAreOnDiskAtOnce()
    {
        TableSession session(stoly());
        QVERIFY(session.LoadTableFile(u"12"_qs));
        QCOMPARE(session.filePath(), stoly() + u"12   .stl");
        QVERIFY(session.appendItem(item(7, 52, 2)));
        // Another process sees the line while the table is still held.
        const QByteArray bytes = fileBytes(session.filePath());
        QCOMPARE(bytes.size(), 32);
        QCOMPARE(ItemRecord::fromBytes(bytes.constData()).count, 2);
        session.leave();

        TableSession again(stoly());
        QVERIFY(again.LoadTableFile(u"12   "_qs)); // "12" and "12   " are one table
        QCOMPARE(again.readItems().items.size(), 1);
        QVERIFY(again.appendItem(item(12, 65, 1)));
        QCOMPARE(again.readItems().items.size(), 2);
    }

    void emptyTableLeavesNoFile()
    {
        TableSession session(stoly());
        QVERIFY(session.LoadTableFile(u"7"_qs));
        QVERIFY(QFile::exists(stoly() + u"7    .stl"));
        session.leave();
        QVERIFY(!QFile::exists(stoly() + u"7    .stl"));
    }

    void tableHeldElsewhere()
    {
        TableSession first(stoly()), second(stoly());
        QVERIFY(first.LoadTableFile(u"A1"_qs));
        QVERIFY(first.appendItem(item(7, 52, 1)));
        QVERIFY(!second.LoadTableFile(u"A1"_qs));
        QVERIFY(!second.isHeld());
        QVERIFY(!second.appendItem(item(7, 52, 1))); // "Chyba zapisu"
        second.leave();
        QCOMPARE(fileBytes(stoly() + u"A1   .stl").size(), 32);
    }

    void damagedFileIsRepairedBeforeAppending()
    {
        const QString path = stoly() + u"D    .stl";
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(item(7, 52, 1).toBytes() + QByteArray(13, '\x7f'));
        }
        TableSession session(stoly());
        QVERIFY(session.LoadTableFile(u"D"_qs));
        const ItemRecordsRead read = session.readItems();
        QCOMPARE(read.items.size(), 1);
        QCOMPARE(read.damagedAt, 32);
        QVERIFY(session.appendItem(item(12, 65, 3)));
        const ItemRecordsRead after = session.readItems();
        QCOMPARE(after.items.size(), 2);
        QCOMPARE(after.items[1].count, 3);
        QCOMPARE(after.damagedAt, -1);
    }

    void unusableNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << u"     "_qs;
        QTest::newRow("slash") << u"../x"_qs;
        QTest::newRow("too long") << u"123456"_qs;
    }
    void unusableNamesAreRefused()
    {
        QFETCH(QString, name);
        TableSession session(stoly());
        QVERIFY(!session.LoadTableFile(name));
    }

    void renaming()
    {
        const QString path = stoly();
        TableSession session(path);
        QVERIFY(session.LoadTableFile(u"5"_qs));
        QVERIFY(session.appendItem(item(7, 52, 1)));
        TableSession other(path);
        QVERIFY(other.LoadTableFile(u"6"_qs));
        QVERIFY(other.appendItem(item(7, 52, 1)));
        other.release();
        QFile closed(path + u"8    .stc");
        QVERIFY(closed.open(QIODevice::WriteOnly));
        closed.close();

        QCOMPARE(session.renameTo(u"5"_qs), TableSession::RenameOutcome::Unchanged);
        QCOMPARE(session.renameTo(u"     "_qs), TableSession::RenameOutcome::Unchanged);
        QCOMPARE(session.renameTo(u"6"_qs), TableSession::RenameOutcome::NameTaken);
        QCOMPARE(session.renameTo(u"8"_qs), TableSession::RenameOutcome::NameTaken);

        SharedFile intruder(path + u"5    .stl");
        QCOMPARE(intruder.open(FileAccess::Read, FileSharing::OthersMayReadAndWrite), OpenOutcome::Opened);
        QCOMPARE(session.renameTo(u"9"_qs), TableSession::RenameOutcome::MoveFailed);
        intruder.close();

        QCOMPARE(session.renameTo(u"9"_qs), TableSession::RenameOutcome::Renamed);
        QCOMPARE(session.tableName(), u"9    "_qs);
        QVERIFY(!QFile::exists(path + u"5    .stl"));
        QVERIFY(session.LoadTableFile(session.tableName()));
        QCOMPARE(session.readItems().items.size(), 1);
    }

    void orderEntryTexts()
    {
        QCOMPARE(parseDishCode(u"0012"_qs), std::optional<int>(12));
        QCOMPARE(parseDishCode(u"12"_qs), std::optional<int>(12));
        QCOMPARE(parseDishCode(u"12  "_qs), std::optional<int>(12));
        QVERIFY(!parseDishCode(u"    "_qs));
        QVERIFY(!parseDishCode(u"-1"_qs));
        QCOMPARE(parseOrderCount(u"3  "_qs), std::optional<qint32>(3));
        QVERIFY(!parseOrderCount(u"0"_qs));
        QVERIFY(!parseOrderCount(QString()));
        QVERIFY(!parseOrderCount(u"-2"_qs));

        const NameValueList menu = pubMenu();
        const OrderLine loaded = orderLineOf(item(12, 65, 2), menu);
        QCOMPARE(loaded.codeText, u"12"_qs);
        QCOMPARE(loaded.name, u"Gulášová polévka"_qs);
        QCOMPARE(loaded.priceText, u"65,00"_qs);
        QCOMPARE(loaded.countText, u"2x"_qs);
        QCOMPARE(loaded.totalText, u"130,00"_qs);
        QVERIFY(orderLineOf(item(99, 10, 1), menu).name.isEmpty());
        QCOMPARE(ordersTotal({loaded, orderLineOf(item(3150, 35.5f, 3), menu)}), 236.5f);
        QCOMPARE(lineTotal(0.1f, 3), 0.1f * 3.0f);
    }

    void pickerFilter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("everything") << QString() << QStringList{u"0007"_qs, u"0012"_qs, u"1205"_qs, u"1250"_qs, u"2500"_qs, u"3150"_qs};
        QTest::newRow("slash alone") << u"/"_qs << QStringList{u"0007"_qs, u"0012"_qs, u"1205"_qs, u"1250"_qs, u"2500"_qs, u"3150"_qs};
        QTest::newRow("code prefix") << u"/12"_qs << QStringList{u"1205"_qs, u"1250"_qs};
        QTest::newRow("second digit") << u"/?5"_qs << QStringList{u"2500"_qs};
        QTest::newRow("dot wildcard, long pattern") << u"/..5.99"_qs << QStringList{u"1250"_qs, u"3150"_qs};
        QTest::newRow("price prefix") << u"+25"_qs << QStringList{u"1250"_qs, u"2500"_qs};
        QTest::newRow("plus alone") << u"+"_qs << QStringList{};
        QTest::newRow("name ignoring case") << u"knedl"_qs << QStringList{u"1205"_qs};
        QTest::newRow("czech capitals") << u"GULÁŠ"_qs << QStringList{u"0012"_qs};
        QTest::newRow("no match") << u"pizza"_qs << QStringList{};
    }
    void pickerFilter()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, codes);
        QStringList found;
        for (const MenuRow &row : FilterMenu(pubMenu(), search))
            found << row.code;
        QCOMPARE(found, codes);
    }
};

QTEST_GUILESS_MAIN(TestTableSession)
#include "test_tablesession.moc"

