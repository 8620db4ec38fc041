/*
 * Tests ShellWindow inside this process against one temporary installation that initTestCase
 * builds once. It holds a help page, a script that records its working directory and argument
 * count, a second executable, a folder and a file without execute permission, and settings with a
 * staff file, a built-in user and AllowSysKey. Each test makes its own window on the shared store,
 * or on a separate settings file, and drives it as a user would: it waits for the window to be
 * active, selects a caption in the program list and presses Enter. MessageRecorder catches message
 * boxes, and answerIdentification answers the next identification dialog in advance.
 */
#include "apps/shell/shellwindow.h"
#include "core/link/systemitem.h"
#include "core/login/builtinuser.h"
#include "core/records/stafffile.h"
#include "core/settings/shellsettings.h"
#include "core/settings/workplacesettings.h"
#include "core/text/datetimeformat.h"
#include "support/identificationanswer.h"
#include "support/messagerecorder.h"
#include "ui/helpwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Lines are separated by "\r\n", and the recorded text is compared whole.
const QString failedLogin = u"Chyba v identifikaci\r\nUživatel nepřihlášen"_s;

void writeExecutable(const QString &path, const QByteArray &script)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    // Adds the owner's execute bit to whatever permissions the new file got.
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

// A child widget by its object name; fails the test when it is missing.
template<typename T>
T *child(const QWidget &window, const QString &name)
{
    // A missing child calls qFatal, which aborts the whole test run, not just the current test.
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no %s", qPrintable(name));
    return found;
}

QListWidget *programList(const QWidget &window)
{
    return child<QListWidget>(window, u"programList"_s);
}

QStringList captions(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

} // namespace

class TestShellWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_install;
    QString m_settingsPath;
    // Created in initTestCase, once the directory's path is known.
    std::unique_ptr<SettingsStore> m_store;

    ShellOptions options() const
    {
        ShellOptions o;
        o.installationDirectory = m_install;
        o.linkDirectory = m_dir.filePath(u"run"_s);
        // The link directory lies inside the temporary directory, so tests do not share a socket
        // with other runs.
        o.desktopInhibitors = false;
        return o;
    }

    void selectEntry(ShellWindow &shell, const QString &caption)
    {
        // An exact caption match is needed; a missing entry fails the test.
        const QList<QListWidgetItem *> found = programList(shell)->findItems(caption, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        programList(shell)->setCurrentItem(found.first());
        programList(shell)->setFocus();
    }

    // Chooses an entry the way a user does: select it and press Enter.
    void run(ShellWindow &shell, const QString &caption)
    {
        // After a dialog the window gets the keyboard back first.
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &shell; }));
        selectEntry(shell, caption);
        QTest::keyClick(programList(shell), Qt::Key_Return);
    }

private Q_SLOTS:
    // Runs once before all tests; every later test relies on the files and settings written here.
    void initTestCase()
    {
        m_install = m_dir.filePath(u"bin"_s);
        QVERIFY(QDir().mkpath(m_install + u"/help"_s));
        QVERIFY(
            QFile::copy(QStringLiteral(HELP_SOURCE_DIR "/index.html"), m_install + u"/help/index.html"_s));
        // The register writes where it was started and with what.
        writeExecutable(m_install + u"/pokladna"_s,
                        "#!/bin/sh\npwd > \"$0.ran\"\necho \"$#\" >> \"$0.ran\"\n");
        writeExecutable(m_install + u"/nastav"_s, "#!/bin/sh\n");
        // The folder and the file without the execute bit are the cases that
        // programListShowsInstalledPrograms expects to stay out of the list.
        QVERIFY(QDir().mkpath(m_install + u"/editor"_s)); // a folder is no program
        // Opening it write-only creates an empty file without execute permission.
        QFile notExecutable(m_install + u"/trzby"_s);
        QVERIFY(notExecutable.open(QIODevice::WriteOnly));

        m_settingsPath = m_dir.filePath(u"settings.ini"_s);
        m_store = std::make_unique<SettingsStore>(m_settingsPath);
        const QString normsFolder = m_dir.filePath(u"Normy"_s);
        QVERIFY(QDir().mkpath(normsFolder));
        NameValueList directories;
        // The folder path gets a trailing '/'.
        directories.append(DirectoryRole::Normy, normsFolder + u'/');
        QVERIFY(m_store->writeSettingsSection(u"Net\\Local\\Directories"_s, directories));
        StaffList staff;
        // Code 'A', password "Heslo"; login_data expects S | T to appear as rights 12.
        staff.put({u"Anna Nováková"_s, u"7501011234"_s, u'A', u"Heslo"_s, Right::S | Right::T});
        QVERIFY(saveStaff(staff, normsFolder + u"/personal.nrm"_s));
        QVERIFY(setBuiltInUser(*m_store, u"SPRAVA"_s, u"tajne heslo"_s));
        QVERIFY(m_store->writeSwitch({}, u"AllowSysKey"_s, true));
    }

    // Compared in list order, from the installed programs to the fixed entries.
    void programListShowsInstalledPrograms()
    {
        ShellWindow shell(*m_store, options());
        shell.startUp();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        QCOMPARE(captions(programList(shell)),
                 (QStringList{u"Pokladna"_s, u"Nastavení programu"_s, u"Přihlášení uživatele"_s,
                              u"Vzdálené zpracování"_s, u"Nápověda"_s, u"Konec"_s}));
    }

    void publishesTheProgramArea()
    {
        ShellWindow shell(*m_store, options());
        shell.startUp();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        QVERIFY(shell.linkServing());
        shell.resize(1024, 768);
        // QTRY waits because the item follows the resize only after events run; before login the
        // name line is empty and the rights line is "0".
        QTRY_COMPARE(itemLines(shell.systemItem()), (QStringList{u"0,22,1024,727"_s, QString(), u"0"_s}));
        shell.resize(1025, 768);
        // Waits until the information panel has been laid out again before the item is read at the
        // new width.
        QTRY_COMPARE(child<QTextBrowser>(shell, u"informationPanel"_s)->width(), 512);
        QCOMPARE(itemLines(shell.systemItem()).value(0), u"0,22,1025,727"_s);
    }

    // Shows that only the first character of the code counts, that its case is ignored, and that
    // the password's case is not.
    void login_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("name"); // empty: refused
        QTest::addColumn<QString>("rights");
        QTest::newRow("first character of the code")
            << u"AB"_s << u"Heslo"_s << false << u"Anna Nováková"_s << u"12"_s;
        QTest::newRow("code in lower case") << u"a"_s << u"Heslo"_s << false << u"Anna Nováková"_s << u"12"_s;
        QTest::newRow("password in other case") << u"A"_s << u"heslo"_s << false << QString() << u"0"_s;
        QTest::newRow("cancelled") << QString() << QString() << true << QString() << u"0"_s;
        QTest::newRow("built-in user")
            << u"SPRAVA"_s << u"tajne heslo"_s << false << u"Univerzální uživatel"_s << u"65535"_s;
    }
    void login()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, cancel);
        QFETCH(QString, name);
        QFETCH(QString, rights);
        ShellWindow shell(*m_store, options());
        shell.startUp();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        MessageRecorder recorder;
        // Somebody is logged in before, so a failure visibly logs out.
        answerIdentification(u"SPRAVA"_s, u"tajne heslo"_s);
        run(shell, u"Přihlášení uživatele"_s);
        QCOMPARE(shell.rights(), quint16(65535));

        answerIdentification(code, password, cancel);
        run(shell, u"Přihlášení uživatele"_s);
        // mid(1) skips the program-area line and leaves the name and rights.
        const QStringList lines = itemLines(shell.systemItem());
        QCOMPARE(lines.mid(1), (QStringList{name, rights}));
        QCOMPARE(child<QLabel>(shell, u"loginPanel"_s)->text(), name);
        // A refused or cancelled login records exactly one message, failedLogin; a successful one
        // records none.
        QCOMPARE(recorder.texts(), name.isEmpty() ? QStringList{failedLogin} : QStringList());
        if (name.isEmpty()) {
            QCOMPARE(recorder.messages().at(0).caption, u"Kontrola přístupu"_s);
            QCOMPARE(recorder.messages().at(0).icon, MessageIcon::Information);
        }
    }

    // A last run time one day ahead makes the start-up see the clock as turned back. The start-up
    // then warns, stores a time before it, clears the remote computer "PC2" and copies the
    // Directories section into Net\Local\Directories.
    void startUpSettingsAndClockCheck()
    {
        SettingsStore store(m_dir.filePath(u"clock.ini"_s));
        store.writeSetting(u"Temporary"_s, u"PC2"_s);
        NameValueList remote;
        remote.append(DirectoryRole::Stoly, u"/tmp/StolyPC2/"_s);
        store.writeSettingsSection(u"Directories"_s, remote);
        const QDateTime ahead = QDateTime::currentDateTime().addDays(1);
        QVERIFY(writeLastRunTime(store, ahead));

        MessageRecorder recorder;
        {
            ShellWindow shell(store, options());
            shell.startUp();
        }
        QCOMPARE(recorder.texts(),
                 QStringList{u"Od posledního spuštění programu se změnily systémové hodiny.\r\n"
                             "Vaše data mohou být takto poškozena.\r\n"
                             "Poraďte se s dodavatelem software"_s});
        QCOMPARE(recorder.messages().at(0).caption, u"Problém systému"_s);
        QCOMPARE(recorder.messages().at(0).icon, MessageIcon::Warning);
        QVERIFY(dateTimeFromDouble(*readLastRun(store)) < ahead);
        QVERIFY(readRemoteComputer(store).isEmpty());
        QCOMPARE(store.readSettingsSection(u"Net\\Local\\Directories"_s).value(DirectoryRole::Stoly),
                 u"/tmp/StolyPC2/"_s);

        // The next start finds the clock in order.
        recorder.clear();
        ShellWindow again(store, options());
        again.startUp();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        QVERIFY(recorder.messages().isEmpty());
    }

    // Before login, remote processing is refused for lack of rights; after the built-in login,
    // rights pass, but no remote computers are defined.
    void remoteNeedsRightV()
    {
        ShellWindow shell(*m_store, options());
        shell.startUp();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        MessageRecorder recorder;
        run(shell, u"Vzdálené zpracování"_s);
        QCOMPARE(recorder.texts(), QStringList{u"Nemáte přístup k této funkci"_s});
        QCOMPARE(recorder.messages().at(0).caption, u"Kontrola přístupu"_s);

        answerIdentification(u"SPRAVA"_s, u"tajne heslo"_s);
        run(shell, u"Přihlášení uživatele"_s);
        recorder.clear();
        run(shell, u"Vzdálené zpracování"_s);
        QCOMPARE(recorder.texts(), QStringList{u"Nejsou definovány žádné vzdálené počítače"_s});
        QCOMPARE(recorder.messages().at(0).caption, u"Nelze provést"_s);
    }

    void startsProgramsAndHelp()
    {
        ShellWindow shell(*m_store, options());
        shell.startUp();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        const QString ran = m_install + u"/pokladna.ran"_s;
        // Removes the output of earlier runs, so the wait below sees only this launch.
        QFile::remove(ran);
        run(shell, u"Pokladna"_s);
        const auto record = [&ran] {
            QFile file(ran);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // Two newlines mean the script has written both of its lines.
        QTRY_VERIFY_WITH_TIMEOUT(record().count('\n') == 2, 10000);
        const QList<QByteArray> lines = record().split('\n');
        QCOMPARE(QString::fromLocal8Bit(lines.at(0)), QDir(m_install).canonicalPath());
        QCOMPARE(lines.at(1), QByteArray("0")); // no arguments

        run(shell, u"Nápověda"_s);
        // The help window is a child of the shell and shows the help page copied in initTestCase.
        const auto *help = shell.findChild<HelpWindow *>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        const auto *browser = help->findChild<QTextBrowser *>();
        QVERIFY(browser);
        QCOMPARE(browser->documentTitle(), u"Talirex – nápověda"_s);
        QVERIFY(browser->toPlainText().contains(u"Zpracování tržeb"_s));
    }

    void closesOnlyThroughKonec()
    {
        ShellWindow shell(*m_store, options());
        shell.startUp();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        QSignalSpy ended(&shell, &ShellWindow::ended);
        // A plain close is refused: close() returns false, the window stays shown and ended is not
        // emitted.
        QVERIFY(!shell.close());
        QVERIFY(shell.isVisible());
        QCOMPARE(ended.size(), 0);

        run(shell, u"Konec"_s);
        // Konec emits ended once and hides the window.
        QCOMPARE(ended.size(), 1);
        QVERIFY(!shell.isVisible());
    }

    void lockedDesktopStaysFullScreen()
    {
        // This file lacks AllowSysKey, so the desktop is locked and the window must stay full
        // screen.
        SettingsStore store(m_dir.filePath(u"kiosk.ini"_s)); // no "AllowSysKey": locked
        ShellWindow shell(store, options());
        shell.startUp();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        QVERIFY(shell.desktopLocked());
        QTRY_VERIFY(shell.windowState() & Qt::WindowFullScreen);
        // showNormal and showMinimized are both undone, and the window returns to full screen.
        shell.showNormal();
        QTRY_VERIFY(shell.windowState() & Qt::WindowFullScreen);
        shell.showMinimized();
        QTRY_VERIFY(!(shell.windowState() & Qt::WindowMinimized)
                    && (shell.windowState() & Qt::WindowFullScreen));
        // Only resized: the window covers the screen again.
        const QSize screen = shell.screen()->geometry().size();
        shell.resize(screen.width() / 2, screen.height() / 2);
        // Only the size changes, and the window grows back to the screen's size.
        QTRY_COMPARE(shell.size(), screen);
        QVERIFY(shell.windowState() & Qt::WindowFullScreen);
    }
};

QTEST_MAIN(TestShellWindow)
#include "test_shellwindow.moc"
