/*
 * Drives the register's correction mode and table splitting through RegisterFixture. Entering
 * corrections needs a staff member in personal.nrm, an accepted IdentificationDialog and F9. Each
 * correction is expected in opravy.rec, which logOf reads back, and the tests then check the table
 * file, the order grid and the printed tickets. A modal dialog blocks the key press that opens it,
 * so whenShown queues its answer and must be called before that key.
 */
#include "apps/pokladna/splittabledialog.h"
#include "core/files/sharedfile.h"
#include "core/records/stafffile.h"
#include "core/tables/correctionrecord.h"
#include "core/text/numbertext.h"
#include "registerfixture.h"
#include "ui/identificationdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Answers the next modal dialog of type T once it shows and has the
// keyboard, as a waiter would.
template<typename T>
void whenShown(std::function<void(T *)> act)
{
    // A zero timer fires inside the dialog's own event loop, after the key that opened it. The
    // retries wait until the modal widget is a T and the active window, since keys reach only the
    // active window.
    QTimer::singleShot(0, [act] {
        T *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<T *>(QApplication::activeModalWidget())) != nullptr);
        QTRY_VERIFY(dialog->isActiveWindow());
        act(dialog);
    });
}

void identify(const QString &code, const QString &password)
{
    whenShown<IdentificationDialog>([code, password](IdentificationDialog *ident) {
        ident->findChild<QLineEdit *>(u"codeEdit"_s)->setText(code);
        ident->findChild<QLineEdit *>(u"passwordEdit"_s)->setText(password);
        // Accepting directly skips typing; the register still checks the code and password itself.
        ident->accept();
    });
}

QList<CorrectionRecord> logOf(const RegisterFixture &r)
{
    QFile f(r.startup.filePath(DirectoryRole::Opravy, u"opravy.rec"_s));
    // With no log file no correction was written, so an empty list is returned.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return readCorrectionRecords(f).records;
}

} // namespace

class TestCorrections : public QObject
{
    Q_OBJECT

    // Jana Nováková ("A", "Heslo") may correct; the register starts anew.
    static void addCorrector(RegisterFixture &r)
    {
        StaffList staff;
        staff.put({u"Jana Nováková"_s, u"0000000000"_s, u'A', u"Heslo"_s, 255});
        QVERIFY(saveStaff(staff, r.startup.filePath(DirectoryRole::Normy, u"personal.nrm"_s)));
        // Restarts the register after the staff file is written, so the window that follows runs
        // with the corrector saved.
        r.startWindow();
    }

    // Table 12 with four lines, left once so that all of them count as sent.
    static void prepare(RegisterFixture &r)
    {
        addCorrector(r);
        r.openTable(u"12"_s);
        // Dish 7 × 3, dish 12 × 1, dish 201 × 2 and dish 7 × 1 again, as rows 0 to 3; the repeated
        // code 7 makes a separate line.
        r.order(u"7"_s, u"3"_s);
        r.order(u"12"_s, u"1"_s);
        r.order(u"201"_s, u"2"_s);
        r.order(u"7"_s, u"1"_s);
        r.press(Qt::Key_Escape);
        r.openTable(u"12"_s);
        r.messages.clear();
    }

    static void enterCorrections(RegisterFixture &r)
    {
        // Lower case "a" is accepted for code 'A', while the data rows show that the whole code is
        // compared and the password's case matters.
        identify(u"a"_s, u"Heslo"_s);
        // Answers the box naming the corrector, which the check below expects as the only text.
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F9);
        QVERIFY(r.correcting());
        QCOMPARE(r.messages.texts(), QStringList({u"Opravu provádí Jana Nováková"_s}));
        r.messages.clear();
    }

private Q_SLOTS:
    void identificationIsChecked_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown code") << u"B"_s << u"Heslo"_s << u"Špatný ident. kód"_s;
        QTest::newRow("whole code compared") << u"AB"_s << u"Heslo"_s << u"Špatný ident. kód"_s;
        QTest::newRow("password case") << u"A"_s << u"heslo"_s << u"Nesprávné heslo!"_s;
    }
    void identificationIsChecked()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, message);
        RegisterFixture r;
        prepare(r);
        // The identification answer is queued before F9 opens the dialog.
        identify(code, password);
        r.press(Qt::Key_F9);
        // One refusal message, and correction mode is not entered.
        QCOMPARE(r.messages.texts(), QStringList({message}));
        QVERIFY(!r.correcting());
    }

    // The waiter sees that he is correcting, and a fraction is refused
    // there as in ordering.
    void correctionModeIsMarked()
    {
        RegisterFixture r;
        prepare(r);
        auto *marker = r.find<QLabel>(u"correctionMarker"_s);
        // The marker is hidden outside correction mode.
        QVERIFY(!marker->isVisible());
        enterCorrections(r);
        QVERIFY(marker->isVisible());
        QVERIFY(!marker->text().isEmpty());
        r.field(u"countEdit"_s)->setFocus();
        // The fraction gets the same hint as in ordering, correction mode stays on and the last
        // line keeps its count of 1.
        r.field(u"countEdit"_s)->setText(u"1,5"_s);
        r.press(Qt::Key_Return);
        QCOMPARE(r.messages.texts(), QStringList({u"Počet musí být celé číslo (kusy bez čárky)."_s}));
        QVERIFY(r.correcting());
        QCOMPARE(r.fileItems(u"12   .stl"_s)[3].count, 1);
        // Esc leaves correction mode without a change and hides the marker again.
        r.press(Qt::Key_Escape);
        QVERIFY(!r.correcting());
        QVERIFY(!marker->isVisible());
    }

    void changeOfCountIsLoggedAndTicketed()
    {
        RegisterFixture r;
        prepare(r);
        enterCorrections(r);
        QCOMPARE(r.field(u"countEdit"_s)->text(), u"1"_s); // the last line is selected
        // F5 is refused with a notice while correcting.
        r.press(Qt::Key_F5);
        QCOMPARE(r.messages.texts(), QStringList({u"Nacházíte se v módu oprav"_s}));
        r.grid()->setCurrentIndex(r.grid()->model()->index(0, 0)); // a line chosen with the mouse
        QCOMPARE(r.field(u"codeEdit"_s)->text(), u"7"_s);
        r.grid()->setCurrentIndex(r.grid()->model()->index(3, 0));
        // From row 3, Up moves to row 2, the line of dish 201.
        r.press(Qt::Key_Up);
        QCOMPARE(r.field(u"codeEdit"_s)->text(), u"201"_s);
        r.press(Qt::Key_Return); // the same dish: no record
        QCOMPARE(r.focused(), r.field(u"countEdit"_s));
        // Changing the count from 2 to 5 and confirming ends correction mode and writes one log
        // record.
        r.field(u"countEdit"_s)->setText(u"5"_s);
        r.press(Qt::Key_Return);
        QVERIFY(!r.correcting());

        QCOMPARE(r.fileItems(u"12   .stl"_s)[2].count, 5);
        QCOMPARE(r.cell(2, OrderLinesModel::Count), u"5x"_s);
        // 3 × 52,00 + 1 × 65,00 + 5 × 219,50 + 1 × 52,00 = 1370,50.
        QCOMPARE(r.find<QLabel>(u"totalLabel"_s)->text(), u"1370,50"_s);
        const QList<CorrectionRecord> log = logOf(r);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].tableName.padded(), u"12   "_s);
        QCOMPARE(log[0].corrector, QChar(u'A'));
        QCOMPARE(log[0].before.count, 2);
        QCOMPARE(log[0].after.count, 5);

        r.press(Qt::Key_Escape);
        QCOMPARE(r.printed(u"Bon"_s).size(), 2); // the first visit's, and three more to cook
        // Raising a count prints no correction ticket.
        QCOMPARE(r.printed(u"Oprava Bonu"_s).size(), 0);
    }

    void deletingALineClosesTheGap()
    {
        RegisterFixture r;
        prepare(r);
        enterCorrections(r);
        r.press(Qt::Key_Up);
        r.press(Qt::Key_Up); // line 2
        r.messages.answerNext(QMessageBox::Yes);
        // Delete asks before removing the line; Yes removes it and ends correction mode.
        r.press(Qt::Key_Delete);
        QCOMPARE(r.messages.texts(), QStringList({u"Vymazat položku č. 2"_s}));
        QVERIFY(!r.correcting());
        const QList<ItemRecord> items = r.fileItems(u"12   .stl"_s);
        QCOMPARE(items.size(), 3);
        // Dish 201 moves up from row 2 and the numbers close up, so the entry row becomes number
        // 4.
        QCOMPARE(items[1].code, quint16(201));
        QCOMPARE(r.cell(1, OrderLinesModel::Number), u"2"_s);
        QCOMPARE(r.cell(1, OrderLinesModel::Name), u"Svíčková"_s);
        QCOMPARE(r.cell(3, OrderLinesModel::Number), u"4"_s); // the entry row
        const QList<CorrectionRecord> log = logOf(r);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].kind, quint8(CorrectionRecord::Deleted));
        // Logged as a deletion, with the removed dish's code in the record's before part.
        QCOMPARE(log[0].before.code, quint16(12));

        r.press(Qt::Key_Escape);
        QCOMPARE(r.printed(u"Oprava Bonu"_s).size(), 1); // the soup is cancelled
    }

    // A line ordered before the menu's price changed keeps its own price
    // through corrections unless its dish is typed anew: the file, the log
    // and the total take the price from the line, never from the menu.
    void correctedLineKeepsItsPrice_data()
    {
        QTest::addColumn<bool>("retype");
        QTest::addColumn<float>("price");
        QTest::newRow("same dish confirmed") << false << 40.0f;
        QTest::newRow("dish typed anew") << true << 52.0f;
    }
    void correctedLineKeepsItsPrice()
    {
        QFETCH(bool, retype);
        QFETCH(float, price);
        RegisterFixture r;
        // Written to disk before addCorrector rebuilds the register, so the line is loaded with
        // its own price of 40.
        ItemRecord ordered;
        ordered.code = 7; // 52 Kč on today's menu
        ordered.price = 40;
        ordered.count = 2;
        QFile table(r.tablesFolder() + u"12   .stl");
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(ordered.toBytes());
        table.close();
        addCorrector(r);
        r.openTable(u"12"_s);
        QCOMPARE(r.cell(0, OrderLinesModel::Price), u"40,00"_s);
        // 2 × 40,00 = 80,00, the line's price and not the menu's.
        QCOMPARE(r.find<QLabel>(u"totalLabel"_s)->text(), u"80,00"_s);

        enterCorrections(r);
        // Retyping the code takes the menu's price of 52, while confirming the shown code keeps
        // 40. The count becomes 3 either way, so the total is 120,00 or 156,00.
        if (retype) {
            r.field(u"codeEdit"_s)->clear();
            r.type(u"7"_s);
        }
        r.press(Qt::Key_Return);
        r.field(u"countEdit"_s)->setText(u"3"_s);
        r.press(Qt::Key_Return);
        QVERIFY(!r.correcting());

        const QList<ItemRecord> items = r.fileItems(u"12   .stl"_s);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].price, price);
        QCOMPARE(items[0].count, 3);
        QCOMPARE(r.cell(0, OrderLinesModel::Price), moneyText(price));
        QCOMPARE(r.find<QLabel>(u"totalLabel"_s)->text(), moneyText(price * 3));
        const QList<CorrectionRecord> log = logOf(r);
        QCOMPARE(log.size(), 1); // the count; the code stayed
        QCOMPARE(log[0].before.count, 2);
        QCOMPARE(log[0].after.count, 3);
        QCOMPARE(log[0].after.price, price);
    }

    void splitting()
    {
        RegisterFixture r;
        r.openTable(u"12"_s);
        // One line of three pieces of dish 7.
        r.order(u"7"_s, u"3"_s);
        const QString sourcePath = r.tablesFolder() + u"12   .stl";
        whenShown<SplitTableDialog>([sourcePath](SplitTableDialog *split) {
            auto *grid = split->findChild<QTableWidget *>(u"linesGrid"_s);
            auto *target = split->findChild<QLineEdit *>(u"targetTableEdit"_s);
            QCOMPARE(grid->rowCount(), 3);
            SharedFile otherRegister(sourcePath); // nobody adds lines the split would not see
            QCOMPARE(otherRegister.open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead),
                     OpenOutcome::SharingViolation);
            // The proposed target is the source name with a 1 appended, and transfer stays
            // disabled until something is marked.
            QCOMPARE(target->text(), u"121"_s);
            QVERIFY(!split->findChild<QPushButton *>(u"transferButton"_s)->isEnabled());
            grid->setFocus();
            grid->selectRow(1);
            grid->setCurrentCell(1, 0);
            // Insert marks the current row; one piece of dish 7 makes the marked sum 52,00.
            QTest::keyClick(grid, Qt::Key_Insert);
            QCOMPARE(split->findChild<QLabel *>(u"markedSumLabel"_s)->text(), u"52,00"_s);
            // F6 moves the marked part to table 121 and proposes 122 for the next transfer.
            QTest::keyClick(split, Qt::Key_F6);
            QCOMPARE(grid->rowCount(), 2); // what is left, and the next proposal
            QCOMPARE(target->text(), u"122"_s);
            split->reject();
        });
        r.press(Qt::Key_F8);
        // After the dialog closes, the register has left the table.
        QVERIFY(!r.window->tableShown());
        const QList<ItemRecord> source = r.fileItems(u"12   .stl"_s);
        const QList<ItemRecord> target = r.fileItems(u"121  .stl"_s);
        QCOMPARE(source.size(), 1);
        QCOMPARE(source[0].count, 2);
        QCOMPARE(target.size(), 1);
        QCOMPARE(target[0].count, 1);
        // The moved piece keeps the write time of the line it came from, and no .tmp file is left
        // behind.
        QCOMPARE(target[0].writtenAt, source[0].writtenAt);
        // Both tables, 12 and 121, are now open.
        QCOMPARE(r.find<QTreeWidget>(u"openTablesList"_s)->topLevelItemCount(), 2);
        QVERIFY(!QFile::exists(r.tablesFolder() + u"12   .tmp"));
    }

    void splittingEverything()
    {
        RegisterFixture r;
        r.openTable(u"4"_s);
        r.order(u"7"_s, u"2"_s);
        whenShown<SplitTableDialog>([](SplitTableDialog *split) {
            auto *grid = split->findChild<QTableWidget *>(u"linesGrid"_s);
            grid->setCurrentCell(0, 0);
            // Two Inserts mark everything on table 4, so F6 leaves nothing behind.
            QTest::keyClick(grid, Qt::Key_Insert);
            QTest::keyClick(grid, Qt::Key_Insert);
            QTest::keyClick(split, Qt::Key_F6);
            QVERIFY(!split->isVisible()); // nothing left: the dialog closes
        });
        r.press(Qt::Key_F8);
        // No box is shown, the emptied source file is removed, and table 41 gets the line whole
        // with count 2.
        QVERIFY(r.messages.texts().isEmpty());
        QVERIFY(!QFile::exists(r.tablesFolder() + u"4    .stl"));
        QCOMPARE(r.fileItems(u"41   .stl"_s).size(), 1);
        QCOMPARE(r.fileItems(u"41   .stl"_s)[0].count, 2);
    }

    void splittingATableWithoutLines()
    {
        RegisterFixture r;
        r.openTable(u"3"_s);
        // F8 on a table without any line is refused with a message.
        r.press(Qt::Key_F8);
        QCOMPARE(r.messages.texts(), QStringList({u"Stůl nebylo možné načíst"_s}));
    }
};

QTEST_MAIN(TestCorrections)
#include "test_corrections.moc"
