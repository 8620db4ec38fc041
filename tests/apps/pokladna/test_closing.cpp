/*
 * Drives the register through closing a table's account and paying it. RegisterFixture types and
 * presses keys as a waiter would, and MessageRecorder holds answers queued in advance for message
 * boxes and reads their texts back. Closing replaces the table's .stl file with a .stc account
 * file and moves the receipt counter on by one; paying removes the .stc, appends the account to
 * zavreno.out and leaves zavreno.bkp beside it. setPaymentPrompt replaces the payment dialog with
 * a lambda, so tests can see the amount asked and act in between; PaymentDialog itself is tested
 * alone at the end. Each answerNext must be queued before the key that raises its box.
 */
#include "apps/pokladna/paymentdialog.h"
#include "core/files/sharedfile.h"
#include "core/settings/workplacesettings.h"
#include "core/tables/accountclosing.h"
#include "core/tables/accountpayment.h"
#include "registerfixture.h"
#include "ui/progressdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestClosing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closePrintAndPay()
    {
        RegisterFixture r;
        // Seeding the counter stored under "chksm" with 41 gives the closed account receipt number
        // 41 and leaves 42 for the next one, as checked below.
        QVERIFY(r.store.writeInteger({}, u"chksm"_s, 41));
        r.openTable(u"12"_s);
        r.order(u"7"_s, u"2"_s);
        r.order(u"201"_s, u"1"_s); // a kitchen dish

        // Queued before F5 so that the close confirmation is answered Yes; the recorded texts then
        // show it was the only box raised.
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F5);
        QCOMPARE(r.messages.texts(), QStringList({u"Účet bude uzavřen\r\nPokračovat?"_s}));
        QVERIFY(!r.window->tableShown());
        // Closing takes away the open table file and leaves the .stc account; the file name is the
        // table name padded with spaces to five characters.
        QVERIFY(!QFile::exists(r.tablesFolder() + u"12   .stl"));
        QFile closed(r.tablesFolder() + u"12   .stc");
        QVERIFY(closed.open(QIODevice::ReadOnly));
        const std::optional<AccountRecord> account = readAccountRecord(closed);
        closed.close();
        QCOMPARE(account->header.receiptNumber, 41);
        QCOMPARE(account->items.size(), 2);
        QCOMPARE(readReceiptCounter(r.store), 42);
        // Two of dish 7 at 52,00 make 104,00, so dish 201 supplies the remaining 219,50 of the
        // 323,50 shown for the unpaid account.
        QCOMPARE(r.find<QTreeWidget>(u"unpaidAccountsList"_s)->topLevelItem(0)->text(1), u"323,50"_s);
        QCOMPARE(r.printed(u"Účet 12"_s).size(), 1);
        QCOMPARE(r.printed(u"Bon"_s).size(), 1); // the new kitchen dish

        // Declining the payment keeps the account unpaid.
        r.messages.clear();
        // With an unpaid account on table 12, typing the table asks whether to pay it; No keeps
        // the register on the selection page, so no table is shown.
        r.messages.answerNext(QMessageBox::No);
        r.openTable(u"12"_s);
        QCOMPARE(r.messages.texts(), QStringList({u"Zaplatit?"_s}));
        QCOMPARE(r.messages.messages()[0].caption, u"Stůl 12    není ještě zaplacen"_s);
        QVERIFY(!r.window->tableShown());

        long double asked = 0;
        // Replaces the payment dialog: it records the amount the register asks for and reports the
        // account as paid.
        r.window->setPaymentPrompt([&](const QString &, long double amount) {
            asked = amount;
            return true;
        });
        r.messages.answerNext(QMessageBox::Yes);
        r.openTable(u"12"_s);
        // 323,5 is exact in binary floating point, so an equality comparison holds.
        QCOMPARE(double(asked), 323.5);
        QVERIFY(r.window->tableShown()); // opened anew, empty
        QCOMPARE(r.lineCount(), 0);
        QVERIFY(!QFile::exists(r.tablesFolder() + u"12   .stc"));
        // The paid account is now in the journal as its only record, still carrying receipt number
        // 41, and the .bkp file was written beside it.
        QFile journal(r.startup.filePath(DirectoryRole::Output, u"zavreno.out"_s));
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const RecordsRead<AccountRecord> paid = readAccountRecords(journal);
        QCOMPARE(paid.records.size(), 1);
        QCOMPARE(paid.records[0].header.receiptNumber, 41);
        QVERIFY(QFile::exists(r.startup.filePath(DirectoryRole::Output, u"zavreno.bkp"_s)));
    }

    void emptyTableAndRefusals()
    {
        RegisterFixture r;
        r.openTable(u"7"_s);
        // Code 7 is confirmed but no count is typed, so the line stays unconfirmed.
        r.type(u"7"_s);
        r.press(Qt::Key_Return); // the count field has the focus
        r.messages.answerNext(QMessageBox::Yes);
        r.messages.answerNext(QMessageBox::Yes); // keep editing the count
        // F5 with an unconfirmed count raises the count question, and Yes keeps the waiter on the
        // table, so nothing is closed.
        r.press(Qt::Key_F5);
        QCOMPARE(r.messages.texts().last(), u"Není zadán počet!\r\nUpravit?"_s);
        QVERIFY(r.window->tableShown());
        QVERIFY(!QFile::exists(r.tablesFolder() + u"7    .stc"));

        // Ctrl+F5 finds no confirmed line and reports that there is nothing to print.
        r.press(Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(r.messages.texts().last(), u"Nemám co tisknout!"_s);

        r.messages.answerNext(QMessageBox::Yes);
        r.messages.answerNext(QMessageBox::No); // the unconfirmed line is not part of it
        // This time the count question is answered No, so the account closes without the
        // unconfirmed line, and the unpaid list shows 0,00 for it.
        r.press(Qt::Key_F5);
        QFile closed(r.tablesFolder() + u"7    .stc");
        QCOMPARE(closed.size(), 36);
        QCOMPARE(r.find<QTreeWidget>(u"unpaidAccountsList"_s)->topLevelItem(0)->text(1), u"0,00"_s);
    }

    void accountHeldElsewhereIsNotOfferedForPayment()
    {
        RegisterFixture r;
        r.openTable(u"9"_s);
        r.order(u"7"_s, u"1"_s);
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F5);
        SharedFile printing(r.tablesFolder() + u"9    .stc"); // another register reprints it
        // An exclusive hold means the register cannot open the .stc at all.
        QCOMPARE(printing.open(FileAccess::Read, FileSharing::Exclusive), OpenOutcome::Opened);
        bool asked = false;
        // The prompt only records that payment was offered; it must not be, because the account
        // file cannot be opened.
        r.window->setPaymentPrompt([&](const QString &, long double) { return asked = true; });
        r.messages.clear();
        r.messages.answerNext(QMessageBox::Yes);
        r.openTable(u"9"_s);
        QVERIFY(!asked);
        // The register reports the file by its full path, stays on the selection page and leaves
        // the account file in place.
        QCOMPARE(r.messages.texts().last(), u"Soubor "_s + r.tablesFolder() + u"9    .stc nelze otevřít.");
        QVERIFY(!r.window->tableShown());
        QVERIFY(QFile::exists(r.tablesFolder() + u"9    .stc"));
    }

    // A dialog left open while another register pays the account and closes
    // the table anew pays nothing; a crash after the append is settled
    // without the dialog.
    void paymentBelongsToTheShownAccount()
    {
        RegisterFixture r;
        r.openTable(u"9"_s);
        r.order(u"7"_s, u"1"_s);
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F5);
        const QString stc = r.tablesFolder() + u"9    .stc"_s;
        const JournalPaths journal{r.startup.filePath(DirectoryRole::Output, u"zavreno.out"_s),
                                   r.startup.filePath(DirectoryRole::Output, u"zavreno.bkp"_s)};
        PaymentOutcome paidElsewhere = PaymentOutcome::WriteFailed;
        // Runs while the register waits for the payment answer. The account is paid behind the
        // register's back, then another session reopens table 9, adds eight of dish 7 at 52 and
        // closes it as receipt 2. When the prompt returns true, a different .stc lies under the
        // same name.
        r.window->setPaymentPrompt([&](const QString &, long double) {
            paidElsewhere = payClosedAccount(stc, journal, [] { return false; });
            TableSession other(r.tablesFolder());
            other.loadTableFile(u"9"_s);
            ItemRecord beer;
            beer.code = 7;
            beer.price = 52;
            beer.count = 8;
            other.appendItem(beer);
            closeTableAccount(other, r.tablesFolder(), 2, QDateTime::currentDateTime());
            return true;
        });
        r.messages.clear();
        r.messages.answerNext(QMessageBox::Yes);
        r.openTable(u"9"_s);
        // 8 × 52 = 416,00 and receipt number 2 identify the new account, so the register refuses
        // to pay it in place of the account it showed.
        QCOMPARE(r.messages.texts().last(),
                 u"Účet nebyl zaplacen: stůl 9 má mezitím jiný účet (číslo 2, 416,00 Kč)."_s);
        QVERIFY(!r.window->tableShown());
        QVERIFY(QFile::exists(stc));
        QFile paid(journal.journal);
        QVERIFY(paid.open(QIODevice::ReadOnly));
        // Only the account paid inside the prompt reached the journal; the register appended
        // nothing.
        QCOMPARE(readAccountRecords(paid).records.size(), 1);
        paid.close();

        // The second account reached the journal, but a crash kept its file.
        const QByteArray second = [&] {
            QFile f(stc);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // Paying the second account appends it to the journal and removes its file; the next lines
        // put the file back.
        QCOMPARE(payClosedAccount(stc, journal, [] { return false; }), PaymentOutcome::Paid);
        QFile left(stc);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(second);
        left.close();
        bool asked = false;
        r.window->setPaymentPrompt([&](const QString &, long double) { return asked = true; });
        r.messages.clear();
        r.messages.answerNext(QMessageBox::Yes);
        // The register treats the leftover account as already paid: it offers no payment, deletes
        // the file and opens the table.
        r.openTable(u"9"_s);
        QVERIFY(!asked);
        QCOMPARE(r.messages.texts().last(), u"Účet stolu 9 už je zaplacen."_s);
        QVERIFY(!QFile::exists(stc));
        QVERIFY(r.window->tableShown());
    }

    // While another program holds the sales journal, paying waits under a
    // progress window; Esc there gives up, and the account stays unpaid.
    void paymentGivesUpWaitingForTheJournal()
    {
        RegisterFixture r;
        r.openTable(u"9"_s);
        r.order(u"7"_s, u"1"_s);
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F5);
        // Held exclusively, and created if missing, so the register cannot append to the journal
        // and has to wait.
        SharedFile salesProgram(r.startup.filePath(DirectoryRole::Output, u"zavreno.out"_s));
        QCOMPARE(salesProgram.open(FileAccess::ReadWrite, FileSharing::Exclusive, FileCreation::OpenOrCreate),
                 OpenOutcome::Opened);
        r.window->setPaymentPrompt([](const QString &, long double) { return true; });

        QString caption;
        QTimer poll;
        // Every 20 ms it looks for a visible, active progress window, keeps its title for the
        // check below, sends it Esc and stops polling.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<ProgressDialog *>(widget);
                if (progress && progress->isVisible() && progress->isActiveWindow()) {
                    caption = progress->windowTitle();
                    QTest::keyClick(progress, Qt::Key_Escape);
                    poll.stop();
                }
            }
        });
        poll.start(20);
        // Should Esc not end the wait, the journal comes free and the test fails.
        QTimer release;
        release.setSingleShot(true);
        QObject::connect(&release, &QTimer::timeout, [&] { salesProgram.close(); });
        release.start(5000);
        r.messages.clear();
        r.messages.answerNext(QMessageBox::Yes);
        // The Return in openTable is handled while both timers run, so the wait has ended by the
        // time it returns.
        r.openTable(u"9"_s);

        QCOMPARE(caption, u"Čekám na uvolnění souboru."_s);
        // The payment question comes first, then the notice that the account was not closed. The
        // .stc stays and no progress window is left visible.
        QCOMPARE(r.messages.texts(), QStringList({u"Zaplatit?"_s, u"Účet nebyl uzavřen."_s}));
        QVERIFY(!r.window->tableShown());
        QVERIFY(QFile::exists(r.tablesFolder() + u"9    .stc"));
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<ProgressDialog *>(widget) || !widget->isVisible());
    }

    void reprintFromTheUnpaidList()
    {
        RegisterFixture r;
        r.openTable(u"5"_s);
        r.order(u"7"_s, u"1"_s);
        r.messages.answerNext(QMessageBox::Yes);
        r.press(Qt::Key_F5);
        r.press(Qt::Key_F4); // to the unpaid list
        QVERIFY(r.find<QTreeWidget>(u"unpaidAccountsList"_s)->hasFocus());
        r.messages.answerNext(QMessageBox::Yes);
        // F9 on the unpaid list asks before reprinting. Yes prints the account a second time,
        // after the copy printed on closing.
        r.press(Qt::Key_F9);
        QCOMPARE(r.messages.texts().last(), u"Opravdu chcete účet vytisknout ještě jednou?"_s);
        QCOMPARE(r.printed(u"Účet 5"_s).size(), 2);
    }

    void paymentDialog_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        // The amount due is 323,50. 500 received leaves 176,50 change; 300 is 23,50 short and
        // shows as -23,50; text that is not a number, or nothing at all, gets its own message.
        // Change texts end with a space.
        QTest::newRow("exact") << u"323,5"_s << u"0,00 "_s << int(PaymentDialog::ChangeState::Covered)
                               << QString();
        QTest::newRow("more") << u"500"_s << u"176,50 "_s << int(PaymentDialog::ChangeState::Covered)
                              << QString();
        QTest::newRow("short") << u"300"_s << u"-23,50 "_s << int(PaymentDialog::ChangeState::Short)
                               << u"Chybí 23,50 Kč pro zaplacení účtu"_s;
        QTest::newRow("not a number")
            << u"abc"_s << u"Neplatná suma!"_s << int(PaymentDialog::ChangeState::NotANumber)
            << u"Suma nebyla zadána ve správném formátu"_s;
        QTest::newRow("empty") << QString() << u"Neplatná suma!"_s
                               << int(PaymentDialog::ChangeState::NotANumber)
                               << u"Suma nebyla zadána ve správném formátu"_s;
    }
    void paymentDialog()
    {
        QFETCH(QString, received);
        QFETCH(QString, change);
        QFETCH(int, state);
        QFETCH(QString, message);
        MessageRecorder messages;
        PaymentDialog form;
        bool result = false;
        // ask() runs its own event loop, so the checks are queued to run once the dialog is up.
        QTimer::singleShot(0, [&] {
            form.findChild<QLineEdit *>(u"receivedEdit"_s)->setText(received);
            QCOMPARE(form.findChild<QLabel *>(u"changeLabel"_s)->text(), change);
            QCOMPARE(int(form.changeState()), state);
            QTest::keyClick(form.findChild<QLineEdit *>(u"receivedEdit"_s), Qt::Key_Return,
                            Qt::ControlModifier); // swallowed
            QVERIFY(form.isVisible());
            // A plain Return accepts only a covered amount; otherwise the dialog stays open and is
            // rejected here, so that ask() returns.
            QTest::keyClick(form.findChild<QLineEdit *>(u"receivedEdit"_s), Qt::Key_Return);
            if (form.isVisible())
                form.reject();
        });
        // The table name is passed padded and keeps its padding in the title.
        result = form.ask(u"12   "_s, 323.5L);
        QCOMPARE(form.windowTitle(), u"Zaplacení účtu za stůl 12   "_s);
        QCOMPARE(form.findChild<QLabel *>(u"toPayLabel"_s)->text(), u"323,50"_s);
        // ask() returns true only for the rows without a message, which are the covered amounts.
        QCOMPARE(result, message.isEmpty());
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }
};

QTEST_MAIN(TestClosing)
#include "test_closing.moc"
