/*
 * Tests ClosingsListView: its date and time columns, how setEntries carries checks over under
 * FollowFiles or Cleared, and the keys that check rows, move the selection and emit loadChecked or
 * loadCurrent. closing() and journal() build entries; closingsOf maps a list of file names to
 * entries, with JournalFileName becoming the journal entry. ListWindow puts the list beside a line
 * edit, so the key test can show that the keys act only while the list has focus.
 */
#include "ui/closingslistview.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Each closing is stamped 23:40 on the given day, with the last field false. Only journal() sets
// it to true.
ClosingEntry closing(const QString &name, int day)
{
    return {name, QDateTime(QDate(2026, 12, day), QTime(23, 40)), false};
}

ClosingEntry journal()
{
    return {JournalFileName, QDateTime(QDate(2026, 12, 12), QTime(12, 0)), true};
}

// Every closing gets the same day, because checksFollowTheirFiles looks only at names and checks.
QList<ClosingEntry> closingsOf(const QStringList &names)
{
    QList<ClosingEntry> entries;
    for (const QString &name : names)
        entries.append(name == JournalFileName ? journal() : closing(name, 1));
    return entries;
}

// The list beside a field, so the keys can be tried with and without the
// list having the keyboard.
struct ListWindow {
    QWidget window;
    // Both widgets are children of window, which deletes them.
    QLineEdit *field = new QLineEdit(&window);
    ClosingsListView *list = new ClosingsListView(ClosingsListView::ChecksOnRebuild::FollowFiles, &window);

    ListWindow()
    {
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(field);
        // Row 0 is the journal, and rows 1 to 3 are closings, newest first.
        list->setEntries({journal(), closing(u"11.12.2026.out"_s, 11), closing(u"10.12.2026.out"_s, 10),
                          closing(u"9.12.2026.out"_s, 9)});
        window.show();
        // Activation lets qWaitForWindowActive succeed, so key clicks reach the focused widget.
        window.activateWindow();
    }
};

} // namespace

class TestClosingsListView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsDateAndTime()
    {
        ClosingsListView list(ClosingsListView::ChecksOnRebuild::FollowFiles);
        list.setEntries({journal(), closing(u"9.12.2026.out"_s, 9)});
        QCOMPARE(list.headerItem()->text(1), u"Datum"_s);
        QCOMPARE(list.headerItem()->text(2), u"Čas"_s);
        // The journal row shows a word and "!" where closings show a date and a time.
        QCOMPARE(list.topLevelItem(0)->text(1), u"Neuzavřeno"_s);
        QCOMPARE(list.topLevelItem(0)->text(2), u"!"_s);
        QCOMPARE(list.topLevelItem(1)->text(1), u"9.12.2026"_s);
        QCOMPARE(list.topLevelItem(1)->text(2), u"23:40:00"_s);
        QCOMPARE(list.fileNames(), (QStringList{JournalFileName, u"9.12.2026.out"_s}));
        // A fresh list checks only the journal.
        QCOMPARE(list.checkedFileNames(), QStringList{JournalFileName});
        QCOMPARE(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void checksFollowTheirFiles_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("checkedBefore");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("checkedAfter");

        const int follow = int(ClosingsListView::ChecksOnRebuild::FollowFiles);
        const int cleared = int(ClosingsListView::ChecksOnRebuild::Cleared);
        const QStringList abc{u"c.out"_s, u"b.out"_s, u"a.out"_s};
        // A new closing comes in on top: the checked "b" keeps its check,
        // the new file and "c" (now where "b" was) get none.
        QTest::newRow("closing added")
            << follow << abc << QStringList{u"b.out"_s}
            << QStringList{u"d.out"_s, u"c.out"_s, u"b.out"_s, u"a.out"_s} << QStringList{u"b.out"_s};
        // "c" is dropped; "a" keeps its check.
        QTest::newRow("closing removed") << follow << abc << QStringList{u"a.out"_s}
                                         << QStringList{u"b.out"_s, u"a.out"_s} << QStringList{u"a.out"_s};
        QTest::newRow("checked one removed") << follow << abc << QStringList{u"c.out"_s}
                                             << QStringList{u"b.out"_s, u"a.out"_s} << QStringList{};
        // The journal is checked after every rebuild, even when unchecked.
        QTest::newRow("journal checked again")
            << follow << QStringList{JournalFileName, u"a.out"_s} << QStringList{u"a.out"_s}
            << QStringList{JournalFileName, u"a.out"_s} << QStringList{JournalFileName, u"a.out"_s};
        // Cleared drops every check on a rebuild; only the journal is checked again.
        QTest::newRow("cleared") << cleared << QStringList{JournalFileName, u"b.out"_s, u"a.out"_s}
                                 << QStringList{u"b.out"_s}
                                 << QStringList{JournalFileName, u"b.out"_s, u"a.out"_s}
                                 << QStringList{JournalFileName};
    }

    void checksFollowTheirFiles()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, before);
        QFETCH(QStringList, checkedBefore);
        QFETCH(QStringList, after);
        QFETCH(QStringList, checkedAfter);
        ClosingsListView list{ClosingsListView::ChecksOnRebuild(mode)};
        list.setEntries(closingsOf(before));
        // Checks are set by row, with each row's name looked up in checkedBefore.
        for (int row = 0; row < before.size(); ++row)
            list.setChecked(row, checkedBefore.contains(before[row]));
        QCOMPARE(list.checkedFileNames(), checkedBefore);
        list.setEntries(closingsOf(after));
        QCOMPARE(list.fileNames(), after);
        QCOMPARE(list.checkedFileNames(), checkedAfter);
    }

    // Trace of Ins: row 1 is checked and the selection moves to 2; then row 2 is checked and it
    // moves to 3; row 3 is checked and it stays. With the journal already checked, all four are
    // checked. From row 0, two more Ins clicks uncheck the journal and row 1.
    void keysOfTheList()
    {
        ListWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QSignalSpy checkedLoads(w.list, &ClosingsListView::loadChecked);
        QSignalSpy currentLoads(w.list, &ClosingsListView::loadCurrent);
        w.list->setFocus();
        QTRY_VERIFY(w.list->hasFocus());

        // Nothing selected: Ctrl+Enter loads nothing.
        QTest::keyClick(w.list, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(currentLoads.size(), 0);

        // Ins toggles the selected entry and selects the one below; on the
        // last entry it stays there.
        w.list->setCurrentItem(w.list->topLevelItem(1));
        QTest::keyClick(w.list, Qt::Key_Insert);
        QCOMPARE(w.list->selectedRow(), 2);
        QTest::keyClick(w.list, Qt::Key_Insert);
        QTest::keyClick(w.list, Qt::Key_Insert);
        QCOMPARE(w.list->selectedRow(), 3);
        QCOMPARE(w.list->checkedFileNames(), (QStringList{JournalFileName, u"11.12.2026.out"_s,
                                                          u"10.12.2026.out"_s, u"9.12.2026.out"_s}));
        w.list->setCurrentItem(w.list->topLevelItem(0));
        QTest::keyClick(w.list, Qt::Key_Insert);
        QTest::keyClick(w.list, Qt::Key_Insert);
        QCOMPARE(w.list->checkedFileNames(), (QStringList{u"10.12.2026.out"_s, u"9.12.2026.out"_s}));

        // Enter loads the checked files in list order, Ctrl+Enter the
        // selected one with its date text.
        QTest::keyClick(w.list, Qt::Key_Enter);
        QCOMPARE(checkedLoads.size(), 1);
        QCOMPARE(checkedLoads[0][0].toStringList(), (QStringList{u"10.12.2026.out"_s, u"9.12.2026.out"_s}));
        QTest::keyClick(w.list, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(currentLoads.size(), 1);
        QCOMPARE(currentLoads[0][0].toString(), u"10.12.2026.out"_s);
        QCOMPARE(currentLoads[0][1].toString(), u"10.12.2026"_s);

        // Ctrl+A checks every row, not just selects them.
        QTest::keyClick(w.list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.list->checkedFileNames(), w.list->fileNames());

        // The keys belong to the list: in the field beside it they do nothing.
        w.list->setChecked(0, false);
        w.field->setFocus();
        QTRY_VERIFY(w.field->hasFocus());
        QTest::keyClick(w.field, Qt::Key_Return);
        QTest::keyClick(w.field, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(w.field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.field, Qt::Key_Insert);
        QCOMPARE(checkedLoads.size(), 1);
        QCOMPARE(currentLoads.size(), 1);
        QCOMPARE(w.list->checkedFileNames().size(), 3);
    }
};

QTEST_MAIN(TestClosingsListView)
#include "test_closingslistview.moc"
