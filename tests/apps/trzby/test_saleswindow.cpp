/*
 * Tests SalesWindow on a temporary workplace from TestWorkplace. Journal, closing and correction
 * files are written as raw record bytes before start() loads them, and then the window is driven
 * by keys and checked through labels and grids found by object name. Fixture ties the window to
 * the workplace's store and startup, reads grid rows as '|'-joined cell texts, and sends keys to
 * the focused widget. Message boxes are recorded and answered in order with answerNext, while save
 * dialogs are replaced through setSaveDialogInterceptor and reset right after use.
 */
#include "apps/trzby/saleswindow.h"
#include "core/files/sharedfile.h"
#include "core/printing/documenttemplate.h"
#include "core/sales/closingslist.h"
#include "core/sales/correctionsoverview.h"
#include "core/settings/workplacesettings.h"
#include "core/tables/correctionrecord.h"
#include "core/text/cp1250.h"
#include "core/text/datetimeformat.h"
#include "support/messagerecorder.h"
#include "support/pdftext.h"
#include "support/testitems.h"
#include "support/testworkplace.h"
#include "ui/closingslistview.h"
#include "ui/exportfile.h"
#include "ui/longwork.h"
#include "ui/tableoverviewwindow.h"
#include "ui/textgridmodel.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

constexpr double evening = 46368.75; // 12.12.2026 18:00

// Receipt number 42 is fixed; concatenating the returned bytes gives a journal with several
// accounts.
QByteArray account(const QString &table, const QList<ItemRecord> &items, double closedAt = evening)
{
    AccountRecord record;
    record.header.tableName = TableName(table);
    record.header.receiptNumber = 42;
    record.header.closedAt = closedAt;
    record.items = items;
    return record.toBytes();
}

// Returns false on any failed step, a short write included; the modification time is set only when
// given, so that periodAndChosenClosings can date closing files.
bool writeFile(const QString &path, const QByteArray &bytes, const QDateTime &written = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    return !written.isValid() || file.setFileTime(written, QFileDevice::FileModificationTime);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // "<missing>" keeps a missing file from comparing equal to an existing empty one, which the
    // journal checks rely on.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The takings window on a temporary workplace.
class Fixture : public TestWorkplace
{
public:
    QString output() const { return startup.directoryPath(DirectoryRole::Output); }
    // File names are appended directly to the output directory path, as the closing file's name is
    // below.
    QString journal() const { return output() + JournalFileName; }

    // initialize loads the journal, so a test writes its files before calling start; anything
    // written later is not loaded.
    void start()
    {
        window = std::make_unique<SalesWindow>(store, startup);
        window->initialize();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        T *widget = window->findChild<T *>(name);
        if (!widget)
            qFatal("The takings window has no %s", qPrintable(name));
        return widget;
    }
    QString text(const QString &label) const { return find<QLabel>(label)->text(); }
    // Each row's cells are joined with '|'; a blank row of five empty cells reads "||||".
    QStringList rows(const QString &gridName) const
    {
        const auto *model = static_cast<TextGridModel *>(find<QTableView>(gridName)->model());
        QStringList lines;
        for (int row = 0; row < model->rowCount(); ++row)
            lines.append(model->rowTexts(row).join(u'|'));
        return lines;
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the focused widget, falling back to the window when nothing has focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    MessageRecorder messages;
    std::unique_ptr<SalesWindow> window;
};

} // namespace

class TestSalesWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void viewsSelectionAndTableOverview()
    {
        Fixture f;
        // Table 12 has code 7 twice at 52, once at 50, and code 201 at 219.50. Table 5 has code 7
        // at 52 once and once negative, which cancel, plus code 12 at 65.
        QVERIFY(writeFile(f.journal(),
                          account(u"12"_s, {item(7, 52, 2), item(7, 50, 1), item(201, 219.5f, 1)})
                              + account(u"5"_s, {item(7, 52, 1), item(7, 52, -1), item(12, 65, 1)})));
        f.start();
        QVERIFY(!f.find(u"correctionsPanel"_s)->isVisible());
        QCOMPARE(f.window->loadedText(), u"Aktuální tržba"_s);
        QCOMPARE(f.find<ClosingsListView>(u"closingsList"_s)->checkedFileNames(),
                 QStringList{JournalFileName});

        f.press(Qt::Key_F2);
        // Code 7 at 52 counts 2 pieces (2 + 1 − 1), giving 104; code 7 at 50 gives 50. Together
        // they give the sum 154.
        QCOMPARE(f.rows(u"codeGrid"_s), (QStringList{u"0007|Plzeň 12° 0,5 l|50,00|1x|50,00"_s,
                                                     u"0007|Plzeň 12° 0,5 l|52,00|2x|104,00"_s}));
        QCOMPARE(f.text(u"codeSum"_s), u"154,00 "_s);
        QCOMPARE(f.text(u"selectionStat"_s), u"  Vybráno 0 z 2"_s);

        // Two prices of one code are selected together.
        f.press(Qt::Key_Space);
        QCOMPARE(f.text(u"selectionStat"_s), u"  Vybráno 2 z 2"_s);
        // Both prices of code 7 make 1 + 2 = 3 pieces and 50 + 104 = 154.
        QCOMPARE(f.text(u"selectedPieces"_s), u"3 "_s);
        QCOMPARE(f.text(u"selectedMoney"_s), u"154,00 "_s);
        QCOMPARE(f.find<QTableView>(u"codeGrid"_s)->currentIndex().row(), 1);
        f.find<QTabBar>(u"codeTabs"_s)->setCurrentIndex(1);
        QCOMPARE(f.rows(u"codeGrid"_s).size(), 2);
        QCOMPARE(f.text(u"selectionStat"_s), u"  Vybráno 0 z 2"_s);
        f.press(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.text(u"selectionStat"_s), u"  Vybráno 2 z 2"_s);
        f.find<QTabBar>(u"codeTabs"_s)->setCurrentIndex(0);
        // Ctrl+A on the second tab selected its 2 rows, and the first tab's 2 rows still show as
        // selected.
        QCOMPARE(f.text(u"selectionStat"_s), u"  Vybráno 2 z 2"_s); // the set outlives the tab
        f.press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(f.text(u"selectionStat"_s), u"  Vybráno 0 z 2"_s);

        // Table 5's bar items sum to 0: no bar row for it.
        f.press(Qt::Key_F3);
        // Table 12 on the first tab is 104 + 50 = 154; table 5's bar items sum to 0, so it has no
        // row.
        QCOMPARE(f.rows(u"tableGrid"_s), QStringList{u"12   |154,00"_s});
        f.find<QTabBar>(u"tableTabs"_s)->setCurrentIndex(1);
        QCOMPARE(f.rows(u"tableGrid"_s), (QStringList{u"12   |219,50"_s, u"5    |65,00"_s}));
        // 219.50 + 65.00 = 284.50.
        QCOMPARE(f.text(u"tableSum"_s), u"284,50 "_s);

        // Enter shows the table's accounts from its extract.
        f.find<QTableView>(u"tableGrid"_s)->selectRow(1);
        QStringList shown;
        QString caption;
        // Enter opens the overview and does not return until it closes, so this check is queued
        // first and runs while the overview is shown, ending it with Escape.
        QTimer::singleShot(0, this, [&] {
            TableOverviewWindow *overview = f.window->tableOverview();
            QTRY_VERIFY(overview->isVisible());
            caption = overview->windowTitle();
            for (int row = 0; row < overview->model()->rowCount(); ++row)
                shown.append(overview->model()->rowTexts(row).join(u'|'));
            QTest::keyClick(overview->grid(), Qt::Key_Escape);
        });
        f.press(Qt::Key_Return);
        // Table names appear padded to five characters, as in the table grid's "12   ".
        QCOMPARE(caption, u"Přehled pro stůl 5    "_s);
        QCOMPARE(shown.size(), 7); // opening, 3 items, closing, blank, CELKEM
        QCOMPARE(shown.value(1), u"12.12. 18:00|0007|Plzeň 12° 0,5 l|52,00|1x|52,00"_s);
        QCOMPARE(shown.value(6), u"CELKEM|====|==================|=====|====|65,00"_s);
        QVERIFY(f.messages.texts().isEmpty());
    }

    void emptyOrMissingJournal_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << false;
        QTest::newRow("empty") << true;
    }
    // A missing and an empty journal give no closings and a single blank row; "Vybráno 0 z 1"
    // counts that blank row.
    void emptyOrMissingJournal()
    {
        QFETCH(bool, present);
        Fixture f;
        if (present)
            QVERIFY(writeFile(f.journal(), {}));
        f.start();
        QVERIFY(f.find<ClosingsListView>(u"closingsList"_s)->fileNames().isEmpty());
        f.press(Qt::Key_F2);
        QCOMPARE(f.rows(u"codeGrid"_s), QStringList{u"||||"_s});
        QCOMPARE(f.text(u"codeSum"_s), u"0,00 "_s);
        QCOMPARE(f.text(u"selectionStat"_s), u"  Vybráno 0 z 1"_s);
        f.press(Qt::Key_F3);
        QCOMPARE(f.rows(u"tableGrid"_s), QStringList{u"|"_s});
        QCOMPARE(f.text(u"tableSum"_s), u"0,00 "_s);
        QVERIFY(f.messages.texts().isEmpty());
    }

    void damagedHeaderKeepsWhatCameBefore()
    {
        Fixture f;
        const QByteArray good = account(u"1"_s, {item(7, 52, 1)}, evening - 0.25);
        QByteArray damaged = account(u"2"_s, {item(7, 52, 5)});
        // Changes a byte in the second account's header; this account and the third one after it
        // are both left unread.
        damaged[2] = '\x01';
        QVERIFY(writeFile(f.journal(), good + damaged + account(u"3"_s, {item(7, 52, 7)})));
        f.start();
        QCOMPARE(f.messages.messages().size(), 1);
        QCOMPARE(f.messages.messages()[0].caption, u"Poškozená data!"_s);
        QVERIFY2(f.messages.texts()[0].startsWith(
                     u"Byly zjištěny nesrovnalosti v datech.\r\nKontaktujte dodavatele.\r\n"
                     "Soubor:"_s),
                 qPrintable(f.messages.texts()[0]));
        // The message gives the offset just past the damaged header: the first account's size plus
        // AccountHeader::Size.
        QVERIFY(f.messages.texts()[0].contains(u" (%1)\r\nČas:"_s.arg(good.size() + AccountHeader::Size)));
        f.press(Qt::Key_F2);
        // Only the first account's single piece is loaded; table 3's 7 pieces are not.
        QCOMPARE(f.rows(u"codeGrid"_s), QStringList{u"0007|Plzeň 12° 0,5 l|52,00|1x|52,00"_s});
    }

    // F5 renames the journal first and prints the closing file: an account
    // paid after the window loaded is on the paper.
    void closingPrintsWhatWasClosed()
    {
        Fixture f;
        QVERIFY(saveDocumentTemplate(
            f.store, 3, {u"<%TYP><P>"_s, u"<%KOD> <%POCET>x<P>"_s, u"Celkem <%CELKEM><P>"_s, {}}));
        const QByteArray early = account(u"1"_s, {item(7, 52, 2)});
        QVERIFY(writeFile(f.journal(), early));
        f.start();
        const QByteArray late = account(u"2"_s, {item(201, 219.5f, 1)});
        {
            QFile journal(f.journal());
            // Appended after start, so only the closing itself can bring this account onto the
            // paper.
            QVERIFY(journal.open(QIODevice::Append));
            journal.write(late);
        }

        f.messages.answerNext(QMessageBox::Yes);
        f.press(Qt::Key_F5);
        QCOMPARE(f.messages.texts(), QStringList{u"Opravdu si přejete odvést tržby?"_s});
        // The confirmation defaults to No, so Enter alone would not close the takings.
        QCOMPARE(f.messages.messages()[0].defaultButton, QMessageBox::No);
        const QString closing = f.output() + czechShortDate(QDate::currentDate()) + u".out"_s;
        // The closing file is named with today's short date and holds both accounts; the journal
        // stays as an empty file rather than being removed.
        QCOMPARE(readFile(closing), early + late);
        QCOMPARE(readFile(f.journal()), QByteArray());
        QCOMPARE(f.printed(u"Tržby"_s).size(), 1);
        if (!pdftotextProgram().isEmpty()) {
            const QStringList printed
                = compactLines(pdfText(f.spool() + u'/' + f.printed(u"Tržby"_s).first()));
            // 2 × 52 gives 104,00 for the first type and 219,50 for the second.
            QCOMPARE(printed, (QStringList{u"Vycep"_s, u"00072x"_s, u"Celkem104,00"_s, u"Kuchyne"_s,
                                           u"02011x"_s, u"Celkem219,50"_s}));
        }
        QCOMPARE(f.find<ClosingsListView>(u"closingsList"_s)->fileNames(),
                 QStringList{closing.mid(f.output().size())});
        f.press(Qt::Key_F2);
        QCOMPARE(f.rows(u"codeGrid"_s), QStringList{u"||||"_s});

        // A register appending holds the journal: reported, nothing closed or printed.
        QVERIFY(writeFile(f.journal(), early));
        SharedFile held(f.journal());
        // Another writer holds the journal while others may only read it, so renaming fails.
        QCOMPARE(held.open(FileAccess::Write, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
        f.messages.clear();
        f.messages.answerNext(QMessageBox::Yes);
        f.press(Qt::Key_F5);
        // The confirmation plus a report that nothing was closed; the journal keeps its content
        // and no second printout appears.
        QCOMPARE(f.messages.texts().size(), 2);
        QVERIFY2(f.messages.texts()[1].contains(u"nebyly odvedeny"_s), qPrintable(f.messages.texts()[1]));
        held.close();
        QCOMPARE(readFile(f.journal()), early);
        QCOMPARE(f.printed(u"Tržby"_s).size(), 1);

        // Without a takings printer the closing asks again; No keeps the journal.
        PrinterSlotValues slot;
        slot.used = false;
        // With slot 3 unused, the closing asks a second question, and the recorded No answer keeps
        // the journal.
        QVERIFY(writePrinterSlotValues(f.store, 3, slot));
        f.messages.clear();
        f.messages.answerNext(QMessageBox::Yes);
        f.messages.answerNext(QMessageBox::No);
        f.press(Qt::Key_F5);
        QCOMPARE(f.messages.texts(),
                 (QStringList{u"Opravdu si přejete odvést tržby?"_s,
                              u"Nebude možno vytisknout přehled tržeb\r\nPřesto odvést?"_s}));
        QCOMPARE(readFile(f.journal()), early);
        f.messages.clear();
        f.press(Qt::Key_F6);
        QCOMPARE(f.messages.texts(), QStringList{u"Není povolen tisk tržeb"_s});
        QCOMPARE(f.messages.messages()[0].caption, u"Nelze tisknout"_s);
    }

    // A period reads only the files written after its start, and only the
    // accounts closed within it; the start is remembered.
    void periodAndChosenClosings()
    {
        Fixture f;
        // Used as file modification times: the 1.12 file looks written before the period, and the
        // 5.12 file inside it.
        const QDateTime first(QDate(2026, 12, 1), QTime(23, 0));
        const QDateTime fifth(QDate(2026, 12, 5), QTime(23, 0));
        const double fifthEvening = dateTimeToDouble(QDateTime(QDate(2026, 12, 5), QTime(20, 0)));
        // The old file holds an account dated inside the period: it must not be read.
        QVERIFY(writeFile(f.output() + u"1.12.2026.out"_s, account(u"1"_s, {item(12, 65, 1)}, fifthEvening),
                          first));
        // One account at 5.12 20:00 lies inside the period, and one at 2.12 12:00 before it, so
        // only 1 piece of code 7 counts.
        QVERIFY(writeFile(f.output() + u"5.12.2026.out"_s,
                          account(u"1"_s, {item(7, 52, 1)}, fifthEvening)
                              + account(u"1"_s, {item(7, 52, 4)},
                                        dateTimeToDouble(QDateTime(QDate(2026, 12, 2), QTime(12, 0)))),
                          fifth));
        f.start();
        QCOMPARE(f.find<ClosingsListView>(u"closingsList"_s)->fileNames(),
                 (QStringList{u"5.12.2026.out"_s, u"1.12.2026.out"_s}));

        f.find<QDateEdit>(u"fromDate"_s)->setDate(QDate(2026, 12, 3));
        f.find<QTimeEdit>(u"fromTime"_s)->setTime(QTime(0, 0));
        // Setting the start time alone already stores it, before any load.
        QCOMPARE(readLastPeriodStart(f.store), QDateTime(QDate(2026, 12, 3), QTime(0, 0)));
        f.find<QDateEdit>(u"toDate"_s)->setDate(QDate(2026, 12, 6));
        f.find<QTimeEdit>(u"toTime"_s)->setTime(QTime(0, 0));
        f.find<QPushButton>(u"periodButton"_s)->click();
        QCOMPARE(f.window->loadedText(), u"Tržby od 3.12.2026 0:00 do 6.12.2026 0:00"_s);
        f.press(Qt::Key_F2);
        QCOMPARE(f.rows(u"codeGrid"_s), QStringList{u"0007|Plzeň 12° 0,5 l|52,00|1x|52,00"_s});
        f.find<QTabBar>(u"codeTabs"_s)->setCurrentIndex(1);
        // The second tab has nothing from this period and shows one blank row.
        QCOMPARE(f.rows(u"codeGrid"_s), QStringList{u"||||"_s});

        f.window->loadChecked({});
        // An empty choice loads nothing and says so.
        QCOMPARE(f.window->loadedText(), u"Nebylo nic vybráno"_s);
        // A command typed during a load is refused; only Esc acts then.
        bool busy = false;
        bool exportAsked = false;
        setSaveDialogInterceptor([&](const SaveDialogRequest &) -> std::optional<QString> {
            exportAsked = true;
            return std::nullopt;
        });
        // Queued before loadChecked and run during its long work. F5 and F8 must show no message
        // and ask for no file while the window is busy.
        QTimer::singleShot(0, this, [&] {
            busy = LongWork::isBusy(f.window.get());
            QTest::keyClick(f.window.get(), Qt::Key_F5);
            QTest::keyClick(f.window.get(), Qt::Key_F8);
        });
        f.window->loadChecked({u"1.12.2026.out"_s, u"5.12.2026.out"_s});
        setSaveDialogInterceptor({});
        QVERIFY(busy);
        QVERIFY(!exportAsked);
        QVERIFY2(f.messages.texts().isEmpty(), qPrintable(f.messages.texts().join(u'|')));
        QCOMPARE(f.window->loadedText(), u"Tržby z vybraných uzávěrek"_s);
        // codeTabs is still on its second tab, so only code 12 from the older file shows.
        QCOMPARE(f.rows(u"codeGrid"_s), QStringList{u"0012|Gulášová polévka|65,00|1x|65,00"_s});
        f.window->loadOne(u"5.12.2026.out"_s, u"5.12.2026"_s);
        QCOMPARE(f.window->loadedText(), u"Tržby z 5.12.2026"_s);
    }

    void correctionsOverview()
    {
        Fixture f;
        const QString log = f.startup.filePath(DirectoryRole::Opravy, CorrectionsLogName);
        CorrectionRecord deleted;
        deleted.tableName = TableName(u"5"_s);
        deleted.corrector = u'A';
        deleted.correctedAt = evening;
        deleted.kind = CorrectionRecord::Deleted;
        // Two pieces at 25 deleted make the −50,00 sums.
        deleted.before = item(7, 25, 2);
        QVERIFY(writeFile(log, deleted.toBytes()));
        f.start();

        // Held by a register in correction mode: said so, not shown empty.
        {
            SharedFile held(log);
            // Held for reading and writing by another party, the log cannot be read: one message,
            // and the panel stays hidden.
            QCOMPARE(held.open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
            f.press(Qt::Key_F9);
            QCOMPARE(f.messages.texts().size(), 1);
            QVERIFY(!f.find(u"correctionsPanel"_s)->isVisible());
        }
        f.messages.clear();
        f.press(Qt::Key_F9);
        QVERIFY(f.find(u"correctionsPanel"_s)->isVisible());
        QCOMPARE(f.find<QTreeWidget>(u"correctionsList"_s)->topLevelItemCount(), 2);
        QCOMPARE(f.text(u"deletedSum"_s), u"-50,00 "_s);
        QCOMPARE(f.text(u"correctionsTotal"_s), u"-50,00 "_s);

        f.messages.answerNext(QMessageBox::Yes);
        f.press(Qt::Key_F9, Qt::ControlModifier);
        QCOMPARE(f.messages.texts(), QStringList{u"Smazat přehled oprav?"_s});
        QCOMPARE(f.messages.messages()[0].caption, u"Validace oprav"_s);
        // Ctrl+F9 answered Yes removes the log after storing its bytes unchanged under today's
        // date with ".rec" in the same folder.
        QVERIFY(!QFile::exists(log));
        QCOMPARE(readFile(f.startup.filePath(DirectoryRole::Opravy,
                                             czechShortDate(QDate::currentDate()) + u".rec"_s)),
                 deleted.toBytes());
        QVERIFY(!f.find(u"correctionsPanel"_s)->isVisible());
    }

    void exportWithNothingLoaded()
    {
        Fixture f;
        f.start();
        QTemporaryDir dir;
        const QString path = dir.filePath(u"trzby.txt"_s);
        SaveDialogRequest asked;
        // Records the dialog's request and answers with a path, so the export is written without
        // any user input.
        setSaveDialogInterceptor([&](const SaveDialogRequest &request) -> std::optional<QString> {
            asked = request;
            return path;
        });
        f.press(Qt::Key_F8);
        setSaveDialogInterceptor({});
        QCOMPARE(asked.title, u"Export dat do souboru"_s);
        QVERIFY2(asked.filter.startsWith(u"Textový soubor s oddělovači"_s), qPrintable(asked.filter));
        // The export is CP1250-encoded, with tab-separated columns and "\r\n" line ends.
        const QString written = fromCp1250(readFile(path));
        QVERIFY2(written.startsWith(u"Export - Tržby\tAktuální tržba\r\n\r\nDle kódů\tPracoviště:Výčep\r\n"
                                    "Celkem:\t\t\t\t0,00\r\n"_s),
                 qPrintable(written));
        // With nothing loaded the export still writes four "Celkem:" lines, each with a zero sum,
        // as the first one shows.
        QCOMPARE(written.count(u"Celkem:"_s), 4);
    }
};

QTEST_MAIN(TestSalesWindow)
#include "test_saleswindow.moc"
