/*
 * Checks the fixed byte layouts of item records, account headers and correction records against
 * literal hex, and the readers and table listers built on them. Each record type is checked both
 * ways: its written bytes are compared to a hex literal, and stored bytes, some with dirtied
 * reserved bytes, are read and written again through readAndWritten. Reader tests feed cut or
 * lying data through a QBuffer and expect the valid records in front plus the offset where the
 * damage starts. File tests write tables into a QTemporaryDir with writeFile, then check totals
 * and listings, including tables held through SharedFile, which show a total of zero.
 */
#include "core/files/sharedfile.h"
#include "core/tables/correctionrecord.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablerecords.h"
#include "support/testitems.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Truncate makes a rewrite of an existing name drop every old byte, so a shorter table written
// over a longer one keeps no stale tail.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

using Rewrite = QByteArray (*)(const QByteArray &);

// A round trip for the data-driven test: parse the stored bytes with fromBytes and serialize them
// again with toBytes. This lets one function pointer type, Rewrite, cover every record type in a
// single data column.
template<typename Record>
QByteArray readAndWritten(const QByteArray &stored)
{
    return Record::fromBytes(stored).toBytes();
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Joins the records' 32-byte forms in order with no header, the form the .stl table files take in
// these tests.
QByteArray itemsBytes(const QList<ItemRecord> &items)
{
    QByteArray bytes;
    for (const ItemRecord &r : items)
        bytes += r.toBytes();
    return bytes;
}

} // namespace

// Lets QTest keep the Rewrite function pointer in a data column.
Q_DECLARE_METATYPE(Rewrite)

class TestTableFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Ends with a separator because the tests append padded file names to it directly.
    QString tablesFolder() const { return m_dir.path() + u"/"; }

private Q_SLOTS:
    // An item record is 32 bytes, and the literal fixes where code, price, count and writtenAt
    // sit, with every other byte zero. Bytes 2 and 25 lie in reserved space, so changing them must
    // leave every field read back unchanged. The first 12 bytes hold code, price and count, so
    // writtenAt is the field that reads as zero.
    void itemRecordLayout()
    {
        const QByteArray bytes = item(7, 45.5f, 2, 2.25).toBytes();
        const QByteArray expected = QByteArray::fromHex("0700 0000 00003642 02000000 000000000000 0240"
                                                        "000000000000000000000000");
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));

        QByteArray dirty = bytes;
        dirty[2] = '\x55'; // reserved bytes of older versions hold anything
        dirty[25] = '\x77';
        const ItemRecord read = ItemRecord::fromBytes(dirty);
        QCOMPARE(read.code, quint16(7));
        QCOMPARE(read.price, 45.5f);
        QCOMPARE(read.count, 2);
        QCOMPARE(read.writtenAt, 2.25);
        // A record cut short reads its missing fields as zero.
        QCOMPARE(ItemRecord::fromBytes(QByteArrayView(dirty).first(12)), (ItemRecord{7, 45.5f, 2, 0}));
    }

    // The header is 36 bytes, and lineCount counts the header as a line: two items give 3 here,
    // and an empty account gives 1. The name is stored padded with spaces to five bytes. The total
    // sums price × count over the items: 2 × 45.5 + 89 = 180.
    void accountHeaderLayout()
    {
        AccountRecord account;
        account.header.tableName = u"12"_s;
        account.header.receiptNumber = 5;
        account.header.closedAt = 2.25;
        account.items = {item(7, 45.5f, 2), item(12, 89, 1)};
        const QByteArray bytes = account.toBytes();
        QCOMPARE(bytes.size(), 36 + 2 * 32);
        QCOMPARE(bytes.left(36).toHex(' '),
                 QByteArray::fromHex("3132202020 000000 05000000 00 00 0000 11 00000000000000"
                                     "0000000000000240 0300 0000")
                     .toHex(' '));

        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // Reads one header and then its items from the buffer's current position, here offset 0.
        const std::optional<AccountRecord> read = readAccountRecord(buffer);
        QVERIFY(read);
        QCOMPARE(read->header.tableName.padded(), u"12   "_s);
        QVERIFY(read->header.isNumbered());
        QCOMPARE(read->header.lineCount, quint16(3));
        QCOMPARE(read->items.size(), 2);
        QCOMPARE(read->total(), 2 * 45.5 + 89);

        // Names keep their characters through the header, Czech ones too,
        // cut or padded to five.
        for (const QString &name : {u"Č1"_s, u"žluťo"_s, u"salonek"_s, QString()}) {
            // A fresh header for each name, so no field is left over from the previous loop. An
            // empty QString must come back as five spaces.
            AccountHeader header;
            header.tableName = TableName(name);
            QCOMPARE(AccountHeader::fromBytes(header.toBytes()).tableName.padded(),
                     name.left(5).leftJustified(5, u' '));
        }
    }

    // Every field read from its place and written back to it; reserved
    // bytes are ignored on reading and written as zero.
    void fixedRecordsReadAndWritten_data()
    {
        QTest::addColumn<Rewrite>("rewrite");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        const QByteArray item = hex("0701 0000 00003642 02000000 0000000000000240 000000000000000000000000");
        // The same item with its reserved bytes filled with 0x55 and 0x77. The expected output is
        // the clean item, so writing must zero them.
        const QByteArray dirtyItem
            = hex("0701 5555 00003642 02000000 0000000000000240 777777777777777777777777");
        QTest::newRow("item") << &readAndWritten<ItemRecord> << item << item;
        QTest::newRow("item, reserved bytes") << &readAndWritten<ItemRecord> << dirtyItem << item;

        const QByteArray header = hex("418A202020 000000 05000000 01 000000 11 00000000000000"
                                      "0000000000000240 0300 0000");
        QTest::newRow("account header") << &readAndWritten<AccountHeader> << header << header;
        // Every reserved byte of the header is filled with junk, and the written form must equal
        // the clean header.
        QTest::newRow("account header, reserved bytes") << &readAndWritten<
            AccountHeader> << hex("418A202020 AABBCC 05000000 01 DDEEFF 11 99999999999999 0000000000000240 0300 EEEE")
                                                        << header;
        // A name padded with zero bytes instead of spaces comes back byte for byte. The zeros are
        // not turned into spaces, matching TableName, which keeps zero bytes.
        const QByteArray zeroPadded = hex("3132000000 000000 FFFFFFFF 00 000000 00 00000000000000"
                                          "0000000000000000 0000 0000");
        QTest::newRow("account header, name with zero bytes")
            << &readAndWritten<AccountHeader> << zeroPadded << zeroPadded;

        // A correction record is a 28-byte start, then the item before the change, then the item
        // after it: 28 + 32 + 32 = 92 bytes.
        const QByteArray correctionStart
            = hex("3132202020 0000000000 4100 00000000 0000000000000240 01 000000");
        const QByteArray after = hex("0700 0000 00005042 01000000 0000000000000840 000000000000000000000000");
        const QByteArray changed = correctionStart + item + after;
        QTest::newRow("correction") << &readAndWritten<CorrectionRecord> << changed << changed;
        QTest::newRow("correction, reserved bytes") << &readAndWritten<
            CorrectionRecord> << hex("3132202020 1111111111 41FF 22222222 0000000000000240 01 333333") + dirtyItem + after
                                                    << changed;
        QByteArray deleted = changed;
        // Byte 24 is the one-byte field right after the double. Clearing it makes the record a
        // deletion: the first 60 bytes (28 + 32) are kept, and the item after the change is
        // written as 32 zero bytes.
        deleted[24] = 0;
        QTest::newRow("deletion: no record after it")
            << &readAndWritten<CorrectionRecord> << deleted << deleted.left(60) + QByteArray(32, '\0');
    }
    void fixedRecordsReadAndWritten()
    {
        QFETCH(Rewrite, rewrite);
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        // Compared as spaced hex so that a failure shows which byte differs.
        QCOMPARE(rewrite(stored).toHex(' '), written.toHex(' '));
    }

    // An account with no items is only its 36-byte header, with lineCount 1. Read as a closed .stc
    // file (true here, false for .stl), it totals 0.
    void emptyAccountIsHeaderOnly()
    {
        AccountRecord empty;
        empty.header.tableName = u"7"_s;
        const QByteArray bytes = empty.toBytes();
        QCOMPARE(bytes.size(), 36);
        QCOMPARE(AccountHeader::fromBytes(bytes).lineCount, quint16(1));
        writeFile(tablesFolder() + u"7    .stc", bytes);
        QCOMPARE(accountTotal(tablesFolder() + u"7    .stc", true), 0.0);
    }

    void readersStopAtShortRecords()
    {
        // Two whole 32-byte items plus 31 bytes: the partial third record is dropped, and
        // damagedAt is 64, the offset where it starts.
        const QByteArray two = itemsBytes({item(1, 10, 1), item(2, 20, 2)});
        QBuffer cut;
        cut.setData(two + QByteArray(31, '\x01'));
        cut.open(QIODevice::ReadOnly);
        const RecordsRead<ItemRecord> items = readItemRecords(cut);
        QCOMPARE(items.records.size(), 2);
        QCOMPARE(items.damagedAt, 64);

        AccountRecord account;
        account.header.tableName = u"A1"_s;
        account.items = {item(1, 10, 1), item(2, 20, 2)};
        // Each account is 36 + 2 × 32 = 100 bytes. Chopping 10 of the 200 leaves the second
        // account's last item 22 bytes long. The whole second account is then dropped, damagedAt
        // is 100, the offset of its header, and a reason is given.
        QByteArray journal = account.toBytes() + account.toBytes();
        journal.chop(10); // the second account's last item is cut
        QBuffer buffer;
        buffer.setData(journal);
        buffer.open(QIODevice::ReadOnly);
        const RecordsRead<AccountRecord> accounts = readAccountRecords(buffer);
        QCOMPARE(accounts.records.size(), 1);
        QCOMPARE(accounts.damagedAt, 100);
        QVERIFY(!accounts.reason.isEmpty());

        // A header announcing 65535 lines reads what is there, no more.
        AccountHeader lying;
        lying.lineCount = 65535;
        QBuffer single;
        single.setData(lying.toBytes() + two);
        single.open(QIODevice::ReadOnly);
        QCOMPARE(readAccountRecord(single)->items.size(), 2);

        QBuffer garbage;
        // 35 bytes are one short of a header, so no record comes back at all.
        garbage.setData(QByteArray(35, '\xff'));
        garbage.open(QIODevice::ReadOnly);
        QVERIFY(!readAccountRecord(garbage));
    }

    // tableFilePath pads the name to five characters before the extension. The five bytes of
    // "short" form a partial record and add nothing. Each float price is widened to double before
    // it is multiplied, hence double(0.1f) in the expected sum. A missing file totals 0.
    void accountTotals()
    {
        const QString open = tableFilePath(tablesFolder(), u"12"_s, u".stl"_s);
        QCOMPARE(open, tablesFolder() + u"12   .stl");
        writeFile(open, itemsBytes({item(7, 45.5f, 2), item(12, 0.1f, 3)}) + "short");
        QCOMPARE(accountTotal(open, false), 2 * 45.5 + 3 * double(0.1f));
        QCOMPARE(accountTotal(tablesFolder() + u"missing.stl", false), 0.0);

        // A table that a register holds shows 0.
        SharedFile held(open);
        QCOMPARE(held.open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
        QCOMPARE(accountTotal(open, false), 0.0);
    }

    // Five open tables, one closed account and an unrelated file, plus a symlink, a FIFO, a
    // directory and a link to a directory, all named like tables.
    void tableLists()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + u"/";
        writeFile(path + u"2    .stl", itemsBytes({item(1, 10, 1)}));
        writeFile(path + u"12   .stl", itemsBytes({item(1, 10, 3)}));
        writeFile(path + u"1    .stl", QByteArray());
        writeFile(path + u"b    .stl", itemsBytes({item(1, 5, 1)}));
        writeFile(path + u"A    .stl", itemsBytes({item(1, 5, 2)}));
        AccountRecord closed;
        closed.header.tableName = u"5"_s;
        closed.items = {item(3, 100, 1)};
        writeFile(path + u"5    .stc", closed.toBytes());
        writeFile(path + u"notes.txt", "x");
        // Only regular files are tables, a link to one included, whatever
        // the case of the extension.
        QVERIFY(QFile::link(path + u"b    .stl", path + u"L    .sTL"));
        // A named pipe with a table name, which the listing must skip because it is not a regular
        // file.
        QCOMPARE(::mkfifo(QFile::encodeName(path + u"f    .stl").constData(), 0600), 0);
        QVERIFY(QDir(dir.path()).mkdir(u"d    .stl"_s));
        QVERIFY(QFile::link(path + u"d    .stl", path + u"D    .stl"));

        // Table 2 is held, so it is still listed, but with a total of 0,00.
        SharedFile held(path + u"2    .stl");
        QCOMPARE(held.open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);

        const TableLists lists = readTableLists(path);
        QStringList captions, totals;
        for (const TableListEntry &e : lists.openTables) {
            captions << e.caption;
            totals << e.totalText;
        }
        // Captions sort digits first and compare letters ignoring case, so the order is A, b, L.
        // Totals are shown with two decimals and a decimal comma: table 12 has one item of 10 × 3
        // = 30,00, the empty table 1 gives 0,00, and the link L shows the 5,00 of b.
        QCOMPARE(captions,
                 QStringList({u"1    "_s, u"12   "_s, u"2    "_s, u"A    "_s, u"b    "_s, u"L    "_s}));
        QCOMPARE(totals, QStringList({u"0,00"_s, u"30,00"_s, u"0,00"_s, u"10,00"_s, u"5,00"_s, u"5,00"_s}));
        QCOMPARE(lists.unpaidAccounts.size(), 1);
        QCOMPARE(lists.unpaidAccounts[0].caption, u"5    "_s);
        QCOMPARE(lists.unpaidAccounts[0].totalText, u"100,00"_s); // the header is not counted

        // A directory path stored without its separator lists files whose
        // names start with the last folder name, next to that folder.
        QVERIFY(QDir(dir.path()).mkdir(u"Stoly"_s));
        writeFile(path + u"Stoly/3    .stl", itemsBytes({item(1, 2, 1)}));
        writeFile(path + u"Stoly9    .stl", itemsBytes({item(1, 1, 1)}));
        // Only Stoly9 qualifies. Stoly/3 lies inside the folder, not beside it, and the caption
        // keeps the prefix in front of the padded name.
        const QList<TableListEntry> prefixed = listTableFiles(path + u"Stoly", u".stl"_s);
        QCOMPARE(prefixed.size(), 1);
        QCOMPARE(prefixed[0].caption, u"Stoly9    "_s);
    }
};

QTEST_GUILESS_MAIN(TestTableFiles)
#include "test_tablefiles.moc"
