/*
 * Checks the MainWindow basics on a sample window with three line edits and a help memo. It covers
 * the caption built from a pattern, the status-bar hint panel that follows focus, the status
 * progress bar that shows only while work runs, and window-wide against field-only shortcuts. init
 * gives each test a fresh window that is shown and active, and cleanup destroys it. shownHint
 * finds the hint panel by its object name statusHint.
 */
#include "ui/keyaction.h"
#include "ui/mainwindow.h"
#include "ui/statusprogress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Three fields, two with hints, F5 as a key of the window and F6 as a key
// of the second field only.
class SampleWindow : public MainWindow
{
public:
    SampleWindow()
        : MainWindow(u"Zkouška %s"_s)
    {
        auto *central = new QWidget(this);
        auto *layout = new QHBoxLayout(central);
        for (QLineEdit **field : {&first, &second, &plain}) {
            *field = new QLineEdit(central);
            layout->addWidget(*field);
        }
        layout->addWidget(createHelpMemo(u"F5 - Uložit"_s, central));
        setCentralWidget(central);
        setStatusHint(first, u"První pole"_s);
        setStatusHint(second, u"Druhé pole"_s);
        addKey(Qt::Key_F5, [this] { ++windowKeys; });
        // Qt::WidgetShortcut limits F6 to the second field while it has focus, unlike the
        // window-wide F5.
        addKeyAction(
            second, {Qt::Key_F6}, [this] { ++fieldKeys; }, Qt::WidgetShortcut);
    }
    using MainWindow::statusProgress;

    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    QLineEdit *plain = nullptr;
    int windowKeys = 0;
    int fieldKeys = 0;
};

QString shownHint(const MainWindow &window)
{
    const auto *panel = window.statusBar()->findChild<QLabel *>(u"statusHint"_s);
    // A placeholder text makes a missing panel fail the comparisons instead of dereferencing null.
    return panel ? panel->text() : u"(no hint panel)"_s;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<SampleWindow> m_window;

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<SampleWindow>();
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void captionCarriesTheVersion()
    {
        // The %s in the pattern is replaced by a part that opens with a bracket and the version
        // label, so only the start of the title is fixed.
        QVERIFY(m_window->windowTitle().startsWith(u"Zkouška (Talirex : verze "_s));
        const auto *memo = m_window->findChild<QPlainTextEdit *>(u"helpMemo"_s);
        QVERIFY(memo);
        // The memo must never take focus away from the fields.
        QCOMPARE(memo->focusPolicy(), Qt::NoFocus);
    }

    void hintFollowsTheFocus()
    {
        SampleWindow &w = *m_window;
        w.first->setFocus();
        // QTRY is needed because the hint follows focus changes, which arrive as events.
        QTRY_COMPARE(shownHint(w), u"První pole"_s);
        QTest::keyClick(w.first, Qt::Key_Tab);
        QTRY_COMPARE(shownHint(w), u"Druhé pole"_s);
        // A control without a hint leaves the panel empty.
        w.plain->setFocus();
        QTRY_COMPARE(shownHint(w), QString());

        // A new hint of the focused control shows at once, another's waits.
        w.second->setFocus();
        QTRY_COMPARE(shownHint(w), u"Druhé pole"_s);
        w.setStatusHint(w.second, u"Nový název"_s);
        QCOMPARE(shownHint(w), u"Nový název"_s);
        w.setStatusHint(w.first, u"Jiné"_s);
        QCOMPARE(shownHint(w), u"Nový název"_s);
        // statusHint reads back the stored hint even while another control's hint is shown.
        QCOMPARE(w.statusHint(w.first), u"Jiné"_s);
        w.first->setFocus();
        QTRY_COMPARE(shownHint(w), u"Jiné"_s);
    }

    void statusProgressShowsOnlyWhileBusy()
    {
        StatusProgress *progress = m_window->statusBar()->findChild<StatusProgress *>(u"statusProgress"_s);
        QVERIFY(progress);
        QCOMPARE(progress, m_window->statusProgress());
        QVERIFY(!progress->isVisible());

        // begin shows the bar, sets the maximum and resets the value to 0, and finish hides it
        // again.
        progress->begin(4);
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->value(), 0);
        progress->setValue(3);
        QCOMPARE(progress->value(), 3);
        QCOMPARE(progress->maximum(), 4);

        progress->finish();
        QVERIFY(!progress->isVisible());
        // The next work starts from zero.
        progress->begin(10);
        QCOMPARE(progress->value(), 0);
        QCOMPARE(progress->maximum(), 10);
    }

    void idleProgressMayStayShown()
    {
        QWidget bar;
        // With WhenIdle::ShownEmpty the bar stays visible while idle, and finish resets it to 0
        // instead of hiding it.
        auto *progress = new StatusProgress(StatusProgress::WhenIdle::ShownEmpty, &bar);
        bar.show();
        QVERIFY(progress->isVisible());
        progress->begin(5);
        progress->setValue(5);
        progress->finish();
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->value(), 0);
    }

    void keysTriggerTheirSlots_data()
    {
        QTest::addColumn<int>("field"); // 0 first, 1 second
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("windowKeys");
        QTest::addColumn<int>("fieldKeys");
        // Each row gives the focused field, the key and the expected counts: F5 counts from either
        // field, F6 only from the second.
        QTest::newRow("window key in any field") << 0 << int(Qt::Key_F5) << 1 << 0;
        QTest::newRow("window key in the other field") << 1 << int(Qt::Key_F5) << 1 << 0;
        QTest::newRow("field key in its field") << 1 << int(Qt::Key_F6) << 0 << 1;
        QTest::newRow("field key elsewhere") << 0 << int(Qt::Key_F6) << 0 << 0;
    }
    void keysTriggerTheirSlots()
    {
        QFETCH(int, field);
        QFETCH(int, key);
        QFETCH(int, windowKeys);
        QFETCH(int, fieldKeys);
        QLineEdit *target = field == 0 ? m_window->first : m_window->second;
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(m_window->windowKeys, windowKeys);
        QCOMPARE(m_window->fieldKeys, fieldKeys);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
