#pragma once

// A temporary workplace with a small menu and a register window on it.

#include "apps/pokladna/ordergrid.h"
#include "apps/pokladna/registerwindow.h"
#include "core/records/menufile.h"
#include "core/tables/tablerecords.h"
#include "support/messagerecorder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace Talirex;

using namespace Qt::StringLiterals;

class RegisterFixture
{
public:
    RegisterFixture()
        : store(dir.filePath(u"settings.ini"_s))
    {
        qputenv("TALIREX_SPOOL", QFile::encodeName(spool()));
        for (const char *role : {"Normy", "Stoly", "Output", "Opravy"}) {
            QDir(dir.path()).mkpath(QLatin1String(role));
            startup.directories.append(QLatin1String(role), dir.path() + u'/' + QLatin1String(role) + u'/');
        }
        saveDishes(startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_s),
                   {dish(7, u"Plzeň 12° 0,5 l"_s, 52, 0), dish(12, u"Gulášová polévka"_s, 65, 1),
                    dish(201, u"Svíčková"_s, 219.5f, 1)});
        startWindow();
    }

    // A new register on the workplace, as after a restart.
    void startWindow(SettingsStore *settings = nullptr)
    {
        window.reset();
        window = std::make_unique<RegisterWindow>(settings ? *settings : store, startup,
                                                  RegisterWindow::Options{});
        window->initialize();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    static Dish dish(quint16 code, const QString &name, float price, quint8 group)
    {
        Dish d;
        d.code = code;
        d.name = name;
        d.price = price;
        d.group = group;
        d.vatClass = 1;
        return d;
    }

    QString stoly() const { return startup.directoryPath(DirectoryRole::Stoly); }
    QString spool() const { return dir.filePath(u"spool"_s); }
    // Printed documents: PDF files of the spool folder whose name starts so.
    QStringList printed(const QString &titleStart) const
    {
        return QDir(spool()).entryList({titleStart + u"*.pdf"}, QDir::Files);
    }

    // Keys go to whatever has the focus, as a waiter's keyboard would
    // (the window's focus child while a closed dialog gives the window back).
    QWidget *focused() const
    {
        QWidget *widget = QApplication::focusWidget();
        return widget ? widget : window->focusWidget();
    }
    void type(const QString &text) { QTest::keyClicks(focused(), text); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), key, modifiers);
    }

    void openTable(const QString &name)
    {
        window->tableField()->setFocus();
        window->tableField()->clear();
        type(name);
        press(Qt::Key_Return);
    }

    void order(const QString &code, const QString &count)
    {
        type(code);
        press(Qt::Key_Return);
        type(count);
        press(Qt::Key_Return);
    }

    QList<ItemRecord> fileItems(const QString &fileName) const
    {
        QFile f(stoly() + fileName);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return readItemRecords(f).records;
    }

    QTemporaryDir dir;
    SettingsStore store;
    StartupSettings startup;
    std::unique_ptr<RegisterWindow> window;
    MessageRecorder messages;
};
