/*
 * Runs the talirex-data set-admin command as a child process and checks the settings file it
 * leaves behind. setAdmin writes the given bytes to the tool's standard input and returns its exit
 * code, or -1 when it does not finish within a minute or does not exit normally. The accepting
 * case reads the stored user back with isBuiltInUser. The refusing cases expect exit code 2 and no
 * built-in user in the file.
 */
#include "core/login/builtinuser.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

// Setting the shell's built-in user as the installation and the demo do.
class TestSetAdmin : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static int setAdmin(const QStringList &arguments, const QByteArray &input)
    {
        QProcess tool;
        tool.start(QStringLiteral(TOOLS_BIN_DIR "/talirex-data"), QStringList{u"set-admin"_s} + arguments);
        tool.write(input);
        // Closing the write channel gives the tool end of input, so a read of standard input ends
        // instead of waiting out the one-minute limit.
        tool.closeWriteChannel();
        if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
            return -1;
        return tool.exitCode();
    }

private Q_SLOTS:
    void passwordFromStandardInput()
    {
        const QString settings = m_dir.filePath(u"settings.ini"_s);
        // Only the first input line becomes the password, inner spaces included; the second line
        // must not be taken as one.
        QCOMPARE(setAdmin({settings, u"VEDOUCI"_s}, "Heslo s mezerou\nignored line\n"), 0);
        const SettingsStore store(settings);
        QVERIFY(isBuiltInUser(store, u"VEDOUCI"_s, u"Heslo s mezerou"_s));
        QVERIFY(!isBuiltInUser(store, u"VEDOUCI"_s, u"ignored line"_s));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("empty password") << QStringList{u"x.ini"_s, u"KOD"_s} << QByteArray("\n");
        QTest::newRow("no input") << QStringList{u"x.ini"_s, u"KOD"_s} << QByteArray();
        QTest::newRow("empty code") << QStringList{u"x.ini"_s, QString()} << QByteArray("heslo\n");
        QTest::newRow("password as argument")
            << QStringList{u"x.ini"_s, u"KOD"_s, u"heslo"_s} << QByteArray();
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        // Rows give the file name alone, so the temporary folder is prefixed here and the refused
        // run and the check read the same path.
        arguments[0] = m_dir.filePath(arguments[0]);
        QCOMPARE(setAdmin(arguments, input), 2);
        QVERIFY(!hasBuiltInUser(SettingsStore(arguments[0])));
    }
};

QTEST_GUILESS_MAIN(TestSetAdmin)
#include "test_setadmin.moc"
