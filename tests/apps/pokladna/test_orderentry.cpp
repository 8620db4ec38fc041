#include "apps/pokladna/dishpicker.h"
#include "core/files/sharedfile.h"
#include "registerfixture.h"

#include <QLabel>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestOrderEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void orderAndLeave()
    {
        RegisterFixture r;
        r.openTable(u"12"_s);
        QVERIFY(r.window->tableShown());
        QVERIFY(r.field(u"codeEdit"_s)->hasFocus());
        r.order(u"0007"_s, u"2"_s);
        QCOMPARE(r.cell(0, OrderLinesModel::Code), u"0007"_s);
        QCOMPARE(r.cell(0, OrderLinesModel::Count), u"2x"_s);
        QCOMPARE(r.cell(0, OrderLinesModel::Total), u"104,00"_s);
        QCOMPARE(r.cell(1, OrderLinesModel::Number), u"2"_s); // the entry row
        QCOMPARE(r.find<QLabel>(u"totalLabel"_s)->text(), u"104,00"_s);

        // The line is on disk before the table is left.
        QList<ItemRecord> items = r.fileItems(u"12   .stl"_s);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].code, quint16(7));
        QCOMPARE(items[0].price, 52.0f);
        QCOMPARE(items[0].count, 2);

        r.press(Qt::Key_Escape);
        QVERIFY(!r.window->tableShown());
        QCOMPARE(r.find<QTreeWidget>(u"openTablesList"_s)->topLevelItemCount(), 1);
        QCOMPARE(r.find<QTreeWidget>(u"openTablesList"_s)->topLevelItem(0)->text(0), u"12   "_s);
        QCOMPARE(r.find<QTreeWidget>(u"openTablesList"_s)->topLevelItem(0)->text(1), u"104,00"_s);
        QVERIFY(r.messages.messages().isEmpty());
        QVERIFY(r.printed(u"Bon"_s).isEmpty()); // bar dishes never go to the kitchen
    }

    void shortAndLongCodesAreOneDish()
    {
        RegisterFixture r;
        r.openTable(u"3"_s);
        r.order(u"12"_s, u"1"_s);
        r.order(u"0012"_s, u"3"_s);
        QCOMPARE(r.cell(0, OrderLinesModel::Code), u"0012"_s); // new lines: four digits
        QCOMPARE(r.cell(1, OrderLinesModel::Name), u"Gulášová polévka"_s);
        r.press(Qt::Key_Escape);
        r.openTable(u"3"_s);
        QCOMPARE(r.cell(1, OrderLinesModel::Code), u"12"_s); // loaded lines show the number
        QCOMPARE(r.lineCount(), 2);
        QCOMPARE(r.find<QLabel>(u"totalLabel"_s)->text(), u"260,00"_s);
    }

    void unknownCodeAndBadCountsAreRefused()
    {
        RegisterFixture r;
        r.openTable(u"4"_s);
        QVERIFY(r.find<QLabel>(u"dishNameLabel"_s)->text().isEmpty()); // not the selection page's "Exit"
        r.press(Qt::Key_Return);
        QVERIFY(r.field(u"codeEdit"_s)->hasFocus());
        r.type(u"99"_s);
        QVERIFY(r.find<QLabel>(u"dishNameLabel"_s)->text().isEmpty());
        r.press(Qt::Key_Return);
        QVERIFY(r.field(u"codeEdit"_s)->hasFocus());
        r.press(Qt::Key_Tab);
        QVERIFY(r.field(u"codeEdit"_s)->hasFocus());
        r.field(u"countEdit"_s)->setFocus(); // the mouse cannot take it away either
        QTRY_VERIFY(r.field(u"codeEdit"_s)->hasFocus());

        r.field(u"codeEdit"_s)->clear();
        r.type(u"7"_s);
        r.press(Qt::Key_Return);
        QVERIFY(r.field(u"countEdit"_s)->hasFocus());
        for (const QString &count : {u"0"_s, QString()}) {
            r.field(u"countEdit"_s)->setText(count);
            r.press(Qt::Key_Return);
            QVERIFY(r.field(u"countEdit"_s)->hasFocus());
        }
        QCOMPARE(r.lineCount(), 0);
        QCOMPARE(r.fileItems(u"4    .stl"_s).size(), 0);

        // Esc with an unconfirmed count asks first; Yes stays on the table.
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_Escape);
        QCOMPARE(r.messages.texts(), QStringList({u"Není zadán počet!\r\nUpravit?"_s}));
        QVERIFY(r.window->tableShown());
        r.press(Qt::Key_Escape); // the default answer is No: the table is left
        QVERIFY(!r.window->tableShown());
        QVERIFY(!QFile::exists(r.tablesFolder() + u"4    .stl")); // nothing ordered, nothing left behind
    }

    void choosingAnotherTabLeavesTheTable()
    {
        RegisterFixture r;
        r.openTable(u"5"_s);
        r.order(u"7"_s, u"1"_s);
        r.press(Qt::Key_Escape);
        r.openTable(u"6"_s);
        r.order(u"12"_s, u"2"_s); // a kitchen dish
        QTabBar *tabs = r.find<QTabBar>(u"tableTabs"_s);
        tabs->setCurrentIndex(1); // the waiter clicks table 5's tab
        QCOMPARE(r.window->currentTableName(), u"5    "_s);
        QCOMPARE(r.lineCount(), 1);
        QCOMPARE(r.printed(u"Bon"_s).size(), 1);
        tabs->setCurrentIndex(0);
        QVERIFY(!r.window->tableShown());
        QCOMPARE(r.fileItems(u"6    .stl"_s).size(), 1);
    }

    // One tab per table that still exists: a table left empty, paid or
    // moved away loses its tab, and a table renamed to a name that still
    // has a tab takes that tab's place.
    void tabsFollowTheTables()
    {
        RegisterFixture r;
        QTabBar *tabs = r.find<QTabBar>(u"tableTabs"_s);
        const auto tabTexts = [tabs] {
            QStringList texts;
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
            return texts;
        };
        r.openTable(u"5"_s);
        r.order(u"7"_s, u"1"_s);
        r.press(Qt::Key_Escape);
        r.openTable(u"6"_s); // left without a line: no file, no tab
        r.press(Qt::Key_Escape);
        QCOMPARE(tabTexts(), QStringList({u"Stoly"_s, u"5"_s}));

        r.openTable(u"7"_s);
        r.order(u"7"_s, u"2"_s);
        QVERIFY(QFile::remove(r.tablesFolder() + u"5    .stl")); // paid on another register
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F4);
        r.type(u"5"_s);
        r.press(Qt::Key_Return);
        QCOMPARE(r.window->currentTableName(), u"5    "_s);
        QCOMPARE(tabTexts(), QStringList({u"Stoly"_s, u"5"_s}));
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(r.lineCount(), 1);

        r.openTable(u"8"_s);
        r.order(u"7"_s, u"1"_s);
        QVERIFY(QFile::rename(r.tablesFolder() + u"5    .stl", r.tablesFolder() + u"9    .stl"));
        r.press(Qt::Key_Escape);
        QCOMPARE(tabTexts(), QStringList({u"Stoly"_s, u"8"_s}));
        QCOMPARE(r.messages.texts(), QStringList({u"Opravdu chcete tento stůl přejmenovat?"_s}));
    }

    void tableHeldByAnotherRegister()
    {
        RegisterFixture r;
        r.openTable(u"8"_s);
        r.order(u"7"_s, u"1"_s);
        r.press(Qt::Key_Escape);

        SharedFile other(r.tablesFolder() + u"8    .stl");
        QCOMPARE(other.open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
        r.field(u"tableEdit"_s)->setFocus();
        r.press(Qt::Key_F4); // refreshes nothing; the list is read at each showing
        r.openTable(u""_s);
        QCOMPARE(r.find<QTreeWidget>(u"openTablesList"_s)->topLevelItem(0)->text(1), u"0,00"_s);

        // The waiter hears it at once and stays on the selection page,
        // instead of an empty table that refuses every line.
        r.openTable(u"8"_s);
        QCOMPARE(r.messages.texts(), QStringList({u"Stůl 8 má otevřený jiná pokladna."_s}));
        QVERIFY(!r.window->tableShown());
        QVERIFY(r.field(u"tableEdit"_s)->hasFocus());
        QCOMPARE(r.find<QTabBar>(u"tableTabs"_s)->count(), 1);
        r.type(u"7"_s); // what is typed next goes to the table field
        QCOMPARE(r.field(u"tableEdit"_s)->text(), u"7"_s);

        other.close();
        r.messages.clear();
        r.openTable(u"8"_s);
        QVERIFY(r.window->tableShown());
        QCOMPARE(r.lineCount(), 1);
        r.order(u"7"_s, u"1"_s);
        QVERIFY(r.messages.texts().isEmpty());
        QCOMPARE(r.fileItems(u"8    .stl"_s).size(), 2);
    }

    // A table's name holds only what the account header can: letters and
    // digits of Windows-1250. Anything else is refused as it is typed.
    void tableNameCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("accepted");
        QTest::newRow("digits") << u"12"_s << u"12"_s;
        QTest::newRow("Czech letters") << u"Šňů1"_s << u"Šňů1"_s;
        QTest::newRow("Greek letters") << u"αβ1"_s << u"1"_s;
        QTest::newRow("superscript two") << u"²3"_s << u"3"_s;
        QTest::newRow("Cyrillic") << u"Жa"_s << u"a"_s;
        QTest::newRow("punctuation") << u"1/2"_s << u"12"_s;
    }
    void tableNameCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, accepted);
        RegisterFixture r;
        QLineEdit *tableEdit = r.field(u"tableEdit"_s);
        tableEdit->setFocus();
        for (const QChar c : typed) // key by key, as any keyboard layout sends them
            QTest::sendKeyEvent(QTest::Click, tableEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(tableEdit->text(), accepted);
        r.press(Qt::Key_Return);
        QVERIFY(r.window->tableShown());
        QCOMPARE(r.window->currentTableName(), accepted.leftJustified(5, u' '));
        r.order(u"7"_s, u"1"_s);
        QCOMPARE(r.fileItems(accepted.leftJustified(5, u' ') + u".stl").size(), 1);
    }

    // A count is a whole number of pieces, at most 9999: a fraction or a
    // larger number is refused with a hint instead of being read as
    // another count, and the next count typed replaces it.
    void countsAreWholePieces_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hint");
        QTest::newRow("decimal comma") << u"1,5"_s << u"Počet musí být celé číslo (kusy bez čárky)."_s;
        QTest::newRow("decimal point") << u"2.5"_s << u"Počet musí být celé číslo (kusy bez čárky)."_s;
        QTest::newRow("trailing comma") << u"3,"_s << u"Počet musí být celé číslo (kusy bez čárky)."_s;
        QTest::newRow("five digits") << u"99999"_s << u"Počet může být nejvýše 9999."_s;
        QTest::newRow("six digits") << u"123456"_s << u"Počet může být nejvýše 9999."_s;
        QTest::newRow("largest") << u"9999"_s << QString();
    }
    void countsAreWholePieces()
    {
        QFETCH(QString, typed);
        QFETCH(QString, hint);
        RegisterFixture r;
        r.openTable(u"4"_s);
        r.order(u"7"_s, typed);
        if (hint.isEmpty()) {
            QVERIFY(r.messages.texts().isEmpty());
            QCOMPARE(r.fileItems(u"4    .stl"_s).size(), 1);
            QCOMPARE(r.fileItems(u"4    .stl"_s)[0].count, typed.toInt());
            return;
        }
        QCOMPARE(r.messages.texts(), QStringList({hint}));
        QCOMPARE(r.lineCount(), 0);
        QCOMPARE(r.fileItems(u"4    .stl"_s).size(), 0);
        QLineEdit *count = r.field(u"countEdit"_s);
        QVERIFY(count->hasFocus());
        QCOMPARE(count->selectedText(), typed);
        r.type(u"2"_s);
        r.press(Qt::Key_Return);
        QCOMPARE(r.fileItems(u"4    .stl"_s).size(), 1);
        QCOMPARE(r.fileItems(u"4    .stl"_s)[0].count, 2);
    }

    // After a refused name the old name comes back selected, so the next
    // name typed replaces it; when renaming ends, the hints are the usual.
    void refusedRenameTakesTheNextName()
    {
        RegisterFixture r;
        r.openTable(u"9"_s);
        r.order(u"7"_s, u"1"_s);
        r.press(Qt::Key_Escape);
        r.openTable(u"20"_s);
        r.order(u"12"_s, u"2"_s);
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F4);
        r.type(u"9"_s);
        r.press(Qt::Key_Return);
        QCOMPARE(r.messages.texts().last(), u"Stůl 9 je již otevřen!"_s);
        QLineEdit *tableEdit = r.field(u"tableEdit"_s);
        QVERIFY(tableEdit->hasFocus());
        QCOMPARE(tableEdit->selectedText(), u"20   "_s);
        r.type(u"21"_s);
        r.press(Qt::Key_Return);
        QCOMPARE(r.window->currentTableName(), u"21   "_s);
        QCOMPARE(r.fileItems(u"21   .stl"_s).size(), 1);
        QVERIFY(!QFile::exists(r.tablesFolder() + u"20   .stl"));

        auto *hint = r.find<QLabel>(u"statusHint"_s);
        QVERIFY(r.field(u"codeEdit"_s)->hasFocus());
        QCOMPARE(hint->text(), u"Kód jídla - F7 pro číselník"_s);
        r.press(Qt::Key_Escape);
        QVERIFY(tableEdit->hasFocus());
        QCOMPARE(hint->text(), u"Zde zadejte číslo stolu (F3-Výběr ze seznamu)"_s);
    }

    // The selection page's keys act where the focus is: F3 and Down in the
    // table field go to the open tables, F4 to the unpaid accounts, Esc in a
    // list back to the table field; in the lists the arrows stay theirs.
    void selectionPageKeys_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("openListRow");
        const QString field = u"tableEdit"_s, open = u"openTablesList"_s, unpaid = u"unpaidAccountsList"_s;
        QTest::newRow("F3 in the field") << field << int(Qt::Key_F3) << open << 0;
        QTest::newRow("Down in the field") << field << int(Qt::Key_Down) << open << 0;
        QTest::newRow("F4 in the field") << field << int(Qt::Key_F4) << unpaid << 0;
        QTest::newRow("F4 in a list") << open << int(Qt::Key_F4) << unpaid << 0;
        QTest::newRow("F3 in a list") << unpaid << int(Qt::Key_F3) << unpaid << 0;
        QTest::newRow("Down in a list") << open << int(Qt::Key_Down) << open << 1;
        QTest::newRow("Esc in a list") << unpaid << int(Qt::Key_Escape) << field << 0;
        QTest::newRow("F9 in the open tables") << open << int(Qt::Key_F9) << open << 0;
    }
    void selectionPageKeys()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, focusAfter);
        QFETCH(int, openListRow);
        RegisterFixture r;
        for (const QString &table : {u"5"_s, u"8"_s}) {
            r.openTable(table);
            r.order(u"7"_s, u"1"_s);
            r.press(Qt::Key_Escape);
        }
        r.openTable(u"6"_s);
        r.order(u"7"_s, u"1"_s);
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F5);
        r.messages.clear();
        auto *openList = r.find<QTreeWidget>(u"openTablesList"_s);
        openList->setCurrentItem(openList->topLevelItem(0));
        r.find(start)->setFocus();
        r.press(Qt::Key(key));
        QCOMPARE(r.focused()->objectName(), focusAfter);
        QCOMPARE(openList->indexOfTopLevelItem(openList->currentItem()), openListRow);
        QVERIFY(!r.window->tableShown());
        QVERIFY(r.messages.texts().isEmpty());
    }

    void renaming_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("new name") << u"21"_s << false << u"21"_s << QStringList();
        QTest::newRow("same name") << u"20"_s << false << u"20"_s << QStringList();
        QTest::newRow("spaces only") << QString() << false << u"20"_s << QStringList();
        QTest::newRow("escape") << u"2"_s << true << u"20"_s << QStringList();
        QTest::newRow("taken") << u"9"_s << false << u"20"_s << QStringList{u"Stůl 9 je již otevřen!"_s};
    }
    void renaming()
    {
        QFETCH(QString, typed);
        QFETCH(bool, escape);
        QFETCH(QString, expectedName);
        QFETCH(QStringList, messages);
        RegisterFixture r;
        r.openTable(u"9"_s);
        r.order(u"7"_s, u"1"_s);
        r.press(Qt::Key_Escape);
        r.openTable(u"20"_s);
        r.order(u"12"_s, u"2"_s);

        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F4);
        QVERIFY(r.field(u"tableEdit"_s)->hasFocus());
        QVERIFY(r.field(u"tableEdit"_s)->isVisible()); // the waiter sees what he types
        r.press(Qt::Key_F8); // nothing else happens while renaming
        QCOMPARE(r.messages.texts().size(), 1);
        QCOMPARE(r.find<QLabel>(u"statusHint"_s)->text(), u"Nový název stolu+Enter / (Esc-zrušit)"_s);
        r.type(typed);
        r.press(escape ? Qt::Key_Escape : Qt::Key_Return);
        if (!messages.isEmpty()) {
            r.press(Qt::Key_Escape); // give up renaming after the refusal
        }
        QCOMPARE(r.messages.texts().mid(1), messages);
        QVERIFY(r.window->tableShown());
        QCOMPARE(r.window->currentTableName(), expectedName.leftJustified(5, u' '));
        QCOMPARE(r.find<QTabBar>(u"tableTabs"_s)->tabText(r.find<QTabBar>(u"tableTabs"_s)->currentIndex()),
                 expectedName);
        QCOMPARE(r.lineCount(), 1);

        r.order(u"7"_s, u"1"_s); // the table's file is held again under its name
        QCOMPARE(r.fileItems(expectedName.leftJustified(5, u' ') + u".stl").size(), 2);
        QCOMPARE(r.fileItems(u"9    .stl"_s).size(), 1);
    }

    void dishPicker()
    {
        RegisterFixture r;
        r.openTable(u"5"_s);
        bool reached = false;
        QTimer::singleShot(0, [&] {
            DishPicker *picker = r.find<DishPicker>(u"dishPicker"_s);
            reached = picker->isVisible();
            QTest::keyClick(picker, Qt::Key_F3);
            QTest::keyClicks(picker->findChild<QLineEdit *>(u"searchEdit"_s), u"sv"_s);
            QTest::keyClick(picker->findChild<QLineEdit *>(u"searchEdit"_s), Qt::Key_Return); // to the grid
            QTest::keyClick(picker->findChild<QTableWidget *>(u"dishGrid"_s), Qt::Key_Return);
            if (picker->isVisible())
                picker->reject(); // never leave the test waiting
        });
        r.press(Qt::Key_F7);
        QVERIFY(reached);
        QCOMPARE(r.field(u"codeEdit"_s)->text(), u"0201"_s);
        QCOMPARE(r.find<QLabel>(u"dishNameLabel"_s)->text(), u"Svíčková"_s);
    }
};

QTEST_MAIN(TestOrderEntry)
#include "test_orderentry.moc"
