// The setup program's window on a temporary workplace.

#include "apps/nastav/directoriespage.h"
#include "apps/nastav/expertpage.h"
#include "apps/nastav/layouteditor.h"
#include "apps/nastav/listeditors.h"
#include "apps/nastav/networkpage.h"
#include "apps/nastav/printerspage.h"
#include "apps/nastav/setupwindow.h"
#include "apps/nastav/staffeditor.h"
#include "apps/nastav/vatpage.h"
#include "core/files/sharedfile.h"
#include "core/printing/recordingsurface.h"
#include "core/records/stafffile.h"
#include "core/settings/computersetup.h"
#include "core/settings/vatsetup.h"
#include "core/settings/workplacesettings.h"
#include "support/messagerecorder.h"
#include "support/testworkplace.h"
#include "tools/demo/demoworkplace.h"
#include "ui/printpreview.h"
#include "ui/textgridmodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Runs `answer` on the next modal window once it is shown.
void whenModal(std::function<void(QWidget *)> answer)
{
    // The zero-delay timer fires only once an event loop runs, so the window must be opened by the
    // call right after `whenModal`. The callback then polls for the active modal widget up to 200
    // times at 10 ms, about two seconds, before it answers. If no modal window appears, the run is
    // aborted so the opening call cannot hang.
    QTimer::singleShot(0, [answer] {
        QWidget *modal = nullptr;
        for (int i = 0; i < 200 && !(modal = QApplication::activeModalWidget()); ++i)
            QTest::qWait(10);
        if (!modal)
            qFatal("no modal window came up");
        answer(modal);
    });
}

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file yields an empty array, so a comparison against an earlier read
    // still works when the file never existed.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test slot gets a fresh temporary workplace and an open setup window from `init`, and
// `cleanup` tears both down, so no stored setting carries from one test into the next.
class TestSetupWindow : public QObject
{
    Q_OBJECT

private:
    // Owns the temporary workplace whose settings store and directories every check reads.
    // `cleanup` destroys it last because the window and the editors use its store.
    std::unique_ptr<TestWorkplace> m_place;
    std::unique_ptr<SetupWindow> m_window;
    // Records every message box shown. When an answer has been queued with `answerNext` it gives
    // that answer; otherwise it takes the box's default button.
    std::unique_ptr<MessageRecorder> m_messages;

    SettingsStore &store() { return m_place->store; }
    // File names are appended to this path directly, as in `norms() + "jidla.nrm"`, so the stored
    // Normy path is expected to end with a separator.
    QString norms() const { return m_place->startup.directoryPath(DirectoryRole::Normy); }

    void openWindow()
    {
        m_window = std::make_unique<SetupWindow>(store());
        // Gives the window both rights. Other tests show that right P alone leaves the pages
        // locked, and that S alone refuses the staff editor.
        m_window->setAccess(u"Jana"_s, Right::S | Right::P);
        m_window->show();
        // `QVERIFY` here only leaves this helper on failure. The calling slot continues with
        // whatever `m_window` holds.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    template<typename T>
    T *find(QObject *parent, const QString &name)
    {
        // This helper aborts with `qFatal` rather than using `QVERIFY`, so it can return a usable
        // pointer. A renamed widget then stops the whole run at once instead of crashing on a
        // null.
        T *child = parent->findChild<T *>(name);
        if (!child)
            qFatal("no %s", qPrintable(name));
        return child;
    }
    std::array<QLineEdit *, 3> rateFields()
    {
        // Fields are looked up again on each call and returned in class order A, B, C. Index i
        // therefore matches the position that the VAT rate tests compare against.
        return {find<QLineEdit>(m_window.get(), u"rateA"_s), find<QLineEdit>(m_window.get(), u"rateB"_s),
                find<QLineEdit>(m_window.get(), u"rateC"_s)};
    }

private Q_SLOTS:
    void init()
    {
        m_place = std::make_unique<TestWorkplace>();
        // Stores this computer's directory list under its Net section before the window opens, so
        // the directories page and `norms()` see the same folders.
        QVERIFY(store().writeSettingsSection(u"Net\\Local\\Directories"_s, m_place->startup.directories));
        // This name shows up in the window title checked by `pagesUnlockWithRightS`.
        QVERIFY(store().writeWorkplaceName(u"U Lípy"_s));
        // Created before `openWindow` so that any message shown while the window is built is
        // recorded rather than left waiting on screen.
        m_messages = std::make_unique<MessageRecorder>();
        openWindow();
    }
    void cleanup()
    {
        m_window.reset();
        m_messages.reset();
        // The folder chooser is static and outlives the window. Tests install lambdas that capture
        // their locals by reference, so the chooser must be cleared before those locals are gone.
        DirectoriesPage::setFolderChooser({});
        m_place.reset();
    }

    // A window without `setAccess` keeps its pages disabled and shows a placeholder title. Right P
    // alone still leaves them locked. The title is built from the workplace name and the user
    // name.
    void pagesUnlockWithRightS()
    {
        SetupWindow locked(store());
        QCOMPARE(locked.windowTitle(), u"Testuji..."_s);
        QVERIFY(!locked.pages()->isEnabled());
        locked.setAccess(u"Petr"_s, Right::P);
        QVERIFY(!locked.pages()->isEnabled());
        QVERIFY(m_window->pages()->isEnabled());
        QCOMPARE(m_window->windowTitle(), u"Nastavení programu - U Lípy - Správce:Jana"_s);
        QStringList tabs;
        for (int i = 0; i < m_window->pages()->count(); ++i)
            tabs.append(m_window->pages()->tabText(i));
        // The tab order is fixed: code elsewhere in this file addresses the printers page by index
        // 0 being another page.
        QCOMPARE(tabs,
                 (QStringList{u"Obecné"_s, u"Adresáře"_s, u"Tisk"_s, u"Expertní"_s, u"Síť"_s, u"DPH"_s}));
    }

    void vatCases_data()
    {
        // Each row lists the texts typed into fields A, B and C and the single message expected.
        // It also gives the stored rates afterwards, where 99 stands for a free place shown as a
        // blank field, the texts then shown, and each dish's class after saving.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<float>>("rates");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<quint8>>("dishClasses");
        // Starting from 5 and 22, clearing A and confirming moves B into A's place, so the rates
        // become {22, 99, 99}. Pivo goes from class 1 to 0 and Guláš from 2 to 1, while Voda keeps
        // 0.
        QTest::newRow("cancel A") << QStringList{u""_s, u"22"_s, u""_s} << u"Určitě chcete zrušit 5% DPH ?"_s
                                  << QList<float>{22, 99, 99} << QStringList{u"22"_s, u""_s, u""_s}
                                  << QList<quint8>{0, 1, 0};
        // A duplicate of an existing rate is refused. The stored rates stay {5, 22, 99}, field C
        // is blanked, and the dish classes stay {1, 2, 0}.
        QTest::newRow("22 into C while B is 22")
            << QStringList{u"5"_s, u"22"_s, u"22"_s} << u"Toto DPH již existuje !"_s
            << QList<float>{5, 22, 99} << QStringList{u"5"_s, u"22"_s, u""_s} << QList<quint8>{1, 2, 0};
        // Changing a rate in place keeps its position, so no dish changes class and the dish file
        // stays byte for byte the same.
        QTest::newRow("B from 22 to 19")
            << QStringList{u"5"_s, u"19"_s, u""_s} << u"Změnit DPH z 22% na 19% ?"_s
            << QList<float>{5, 19, 99} << QStringList{u"5"_s, u"19"_s, u""_s} << QList<quint8>{1, 2, 0};
        QTest::newRow("a rate of 0 is refused")
            << QStringList{u"5"_s, u"22"_s, u"0"_s}
            << u"Sazbu DPH 0% nelze použít: zboží bez DPH nemá žádnou sazbu."_s << QList<float>{5, 22, 99}
            << QStringList{u"5"_s, u"22"_s, u""_s} << QList<quint8>{1, 2, 0};
    }
    void vatCases()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QList<float>, rates);
        QFETCH(QStringList, shown);
        QFETCH(QList<quint8>, dishClasses);
        // Gulas and Voda get their classes set explicitly. The unchanged rows expect Pivo at class
        // 1, which is what the "cancel A" row shifts to 0.
        QList<Dish> dishes
            = {TestWorkplace::dish(1, u"Pivo"_s, 40, 0), TestWorkplace::dish(2, u"Guláš"_s, 90, 1),
               TestWorkplace::dish(3, u"Voda"_s, 20, 0)};
        dishes[1].vatClass = 2;
        dishes[2].vatClass = 0;
        QVERIFY(saveDishes(norms() + u"jidla.nrm"_s, dishes).ok());
        // Taken after saving so that the check below can require that only cancelling a rate
        // rewrites the dish file.
        const QByteArray dishesBefore = fileContent(norms() + u"jidla.nrm"_s);
        QVERIFY(writeUseVat(store(), true));
        // Reloads the page so the fields show the rates in force together with the VAT switch just
        // written.
        m_window->vatPage()->load();

        for (int i = 0; i < 3; ++i)
            rateFields()[i]->setText(typed[i]);
        // One Yes is queued because every row produces exactly one box. Confirmation rows take it,
        // and refusal rows answer it with OK.
        m_messages->answerNext(QMessageBox::Yes);
        QTest::mouseClick(find<QPushButton>(m_window.get(), u"saveVatButton"_s), Qt::LeftButton);

        QCOMPARE(m_messages->texts(), QStringList{message});
        QCOMPARE(m_messages->messages().at(0).caption, u"Kontrola DPH"_s);
        QCOMPARE(readVatRates(store()), (VatRates{rates[0], rates[1], rates[2]}));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rateFields()[i]->text(), shown[i]);
        QList<quint8> classes;
        for (const Dish &d : loadDishes(norms() + u"jidla.nrm"_s).records)
            classes.append(d.vatClass);
        QCOMPARE(classes, dishClasses);
        // Only cancelling A renumbers classes and so rewrites `jidla.nrm`. In every other row the
        // file must keep its bytes.
        if (QTest::currentDataTag() != QByteArray("cancel A"))
            QCOMPARE(fileContent(norms() + u"jidla.nrm"_s), dishesBefore);
        // Saving rates must not turn the VAT switch off or rewrite it with another value.
        QCOMPARE(store().readSetting(u"UseDPH"_s), u"1"_s);
    }

    void vatIsChangedOnlyForThisComputer()
    {
        QVERIFY(find<QPushButton>(m_window.get(), u"saveVatButton"_s)->isEnabled());
        // While another computer is being edited, the rate fields and the save button are
        // disabled, because the rates belong to this computer only.
        m_window->editComputer(u"Bar"_s);
        QVERIFY(!find<QPushButton>(m_window.get(), u"saveVatButton"_s)->isEnabled());
        QVERIFY(!rateFields()[0]->isEnabled());
        m_window->editComputer(LocalComputer);
        QVERIFY(find<QPushButton>(m_window.get(), u"saveVatButton"_s)->isEnabled());
    }

    // A rate never follows a free place: a class is its rate's position.
    void vatRatesStayPacked()
    {
        // All three places are free, so only A is enabled; a later field opens only after the one
        // before it holds a rate.
        QVERIFY(writeVatRates(store(), {99, 99, 99}));
        QVERIFY(writeUseVat(store(), true));
        m_window->vatPage()->load();
        const auto enabled = [this] {
            QList<bool> on;
            for (QLineEdit *field : rateFields())
                on.append(field->isEnabled());
            return on;
        };
        QCOMPARE(enabled(), (QList<bool>{true, false, false}));

        // `setText` works on a disabled field, so B gets text that a user could not type. The save
        // still creates the rate in the first free place, A.
        rateFields()[1]->setText(u"10"_s); // typed into B however
        m_messages->answerNext(QMessageBox::Yes);
        QTest::mouseClick(find<QPushButton>(m_window.get(), u"saveVatButton"_s), Qt::LeftButton);
        QCOMPARE(m_messages->texts(), QStringList{u"Založit DPH 10% ?"_s});
        QCOMPARE(readVatRates(store()), (VatRates{10, 99, 99}));
        QCOMPARE(rateFields()[0]->text(), u"10"_s);
        QCOMPARE(rateFields()[1]->text(), QString());
        // Now that A holds 10, B is the next free place and becomes enabled, while C stays locked.
        QCOMPARE(enabled(), (QList<bool>{true, true, false}));
    }

    void transfersWrittenOnClosing_data()
    {
        QTest::addColumn<QString>("preset");
        // The expected value of `RemoteDisabled` after closing for each preset button. With no
        // preset clicked, closing still writes 0.
        QTest::addColumn<int>("written");
        QTest::newRow("nothing stored") << QString() << 0;
        QTest::newRow("main computer") << u"presetMain"_s << 30;
        QTest::newRow("workstation") << u"presetWorkstation"_s << 225;
    }
    void transfersWrittenOnClosing()
    {
        QFETCH(QString, preset);
        QFETCH(int, written);
        if (!preset.isEmpty())
            QTest::mouseClick(find<QRadioButton>(m_window.get(), preset), Qt::LeftButton);
        // Both values are written only when the window closes; clicking a preset alone stores
        // nothing.
        m_window->close();
        QCOMPARE(store().readInteger({}, u"RemoteDisabled"_s), std::optional<qint32>(written));
        QCOMPARE(store().readSwitch({}, u"AllowSysKey"_s), std::optional<bool>(false));
    }

    void computersAreCheckedAddedAndRemoved()
    {
        m_window->pages()->setCurrentWidget(m_window->networkPage());
        // Set up before `addComputer`, which does not return until its name dialog is answered.
        whenModal([](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(u"lineEdit"_s)->setText(u"local"_s);
            QTest::keyClick(dialog->findChild<QLineEdit *>(u"lineEdit"_s), Qt::Key_Return);
        });
        m_window->networkPage()->addComputer();
        // "local" is refused as a duplicate of the existing "Local", so names are compared without
        // regard to case.
        QCOMPARE(m_messages->texts(), QStringList{u"Počítač tohoto názvu už je v seznamu."_s});
        QCOMPARE(readComputersList(), QStringList{u"Local"_s});

        whenModal([](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(u"lineEdit"_s)->setText(u"Bar"_s);
            QTest::keyClick(dialog->findChild<QLineEdit *>(u"lineEdit"_s), Qt::Key_Return);
        });
        m_window->networkPage()->addComputer();
        QCOMPARE(readComputersList(), (QStringList{u"Bar"_s, u"Local"_s}));
        // A newly added computer becomes the one being edited, the window switches to its
        // directories page, and the workstation box is ticked for it.
        QCOMPARE(m_window->editedComputer(), u"Bar"_s);
        QCOMPARE(m_window->pages()->currentWidget(), m_window->directoriesPage());
        QVERIFY(find<QCheckBox>(m_window.get(), u"workstationBox"_s)->isChecked());

        // Queued for the removal question; removing the computer being edited hands editing back
        // to Local.
        m_messages->answerNext(QMessageBox::Yes);
        m_window->networkPage()->selectComputer(u"Bar"_s);
        m_window->networkPage()->removeComputer();
        QCOMPARE(readComputersList(), QStringList{u"Local"_s});
        QCOMPARE(m_window->editedComputer(), u"Local"_s);
    }

    void foldersAreStoredAbsoluteWithTheirSeparator()
    {
        auto *list = find<QTreeWidget>(m_window.get(), u"directoryList"_s);
        // Row 1 is the folder stored under the key Output.
        list->setCurrentItem(list->topLevelItem(1)); // "Soubory tržeb"
        const QString fresh = m_place->dir.filePath(u"Trzby2"_s);
        QString title;
        // Captures by reference; the chooser is cleared in `cleanup` before these locals go away.
        DirectoriesPage::setFolderChooser([&](const QString &browserTitle, const QString &) {
            title = browserTitle;
            return std::optional<QString>(fresh);
        });
        // Answers the question asking whether to create the missing folder, so it is made on disk.
        m_messages->answerNext(QMessageBox::Yes); // create it
        m_window->directoriesPage()->browseFolder();
        QCOMPARE(title, u"Vyberte adresář pro Soubory tržeb"_s);
        QCOMPARE(m_messages->texts().size(), 1);
        QVERIFY(m_messages->texts().at(0).startsWith(u"Složka "_s + fresh + u" neexistuje."_s));
        QVERIFY(QFileInfo(fresh).isDir());
        // The absolute path is stored with a trailing '/' for this computer and shown the same way
        // in column 1 of the list.
        QCOMPARE(readComputerDirectories(store(), LocalComputer).value(u"Output"_s), fresh + u'/');
        QCOMPARE(list->topLevelItem(1)->text(1), fresh + u'/');
        // The list in force is the shell's to change.
        QCOMPARE(store().readText(u"Directories"_s, u"Output"_s), std::nullopt);

        m_messages->clear();
        // A relative path is refused with a message, and the Output value keeps the path stored
        // before.
        DirectoriesPage::setFolderChooser([](const QString &, const QString &) { return u"Trzby3"_s; });
        m_window->directoriesPage()->browseFolder();
        QCOMPARE(m_messages->texts(),
                 QStringList{u"Zadejte úplnou cestu ke složce, začínající znakem \"/\"."_s});
        QCOMPARE(readComputerDirectories(store(), LocalComputer).value(u"Output"_s), fresh + u'/');
    }

    // A missing folder is created only when asked, and only for this
    // computer: another computer's path may be on a share not mounted here.
    void missingFolderIsNotCreatedUnasked_data()
    {
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QString>("message");
        // Only this computer is offered to create the folder. For another computer the path is
        // stored but only reported as missing here.
        QTest::newRow("this computer") << LocalComputer << u"Vytvořit ji?"_s;
        QTest::newRow("another computer") << u"Bar"_s << u"na tomto počítači neexistuje"_s;
    }
    void missingFolderIsNotCreatedUnasked()
    {
        QFETCH(QString, computer);
        QFETCH(QString, message);
        m_window->editComputer(computer);
        const QString fresh = m_place->dir.filePath(u"share/Normy"_s);
        // No answer is queued. Because the folder is not created even for this computer, the
        // default button of the create question must be "no".
        DirectoriesPage::setFolderChooser([&](const QString &, const QString &) { return fresh; });
        // No row was selected, so the Normy row, which the check below reads, is the current one
        // from the start.
        m_window->directoriesPage()->browseFolder(); // each box answered with its default button
        QCOMPARE(m_messages->texts().size(), 1);
        QVERIFY2(m_messages->texts().at(0).contains(message), qPrintable(m_messages->texts().at(0)));
        QVERIFY(!QFileInfo::exists(fresh));
        // The path is stored with its trailing '/' even though the folder does not exist.
        QCOMPARE(readComputerDirectories(store(), computer).value(u"Normy"_s), fresh + u'/');
    }

    // The user's ticks stay until closing writes them.
    void untickedSlotStaysUnticked()
    {
        m_window->pages()->setCurrentWidget(m_window->printersPage());
        auto *list = find<QTreeWidget>(m_window.get(), u"printerList"_s);
        // Item 1 is printer slot 2; the next test shows its first column as "2".
        list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        // Leaving the page and coming back, cancelling the printer choice and refreshing must each
        // keep the tick the user removed rather than reload it from the store.
        m_window->pages()->setCurrentIndex(0);
        m_window->pages()->setCurrentWidget(m_window->printersPage());
        m_window->printersPage()->setCurrentSlot(2);
        m_window->printersPage()->choosePrinter(); // no printer chosen
        m_window->printersPage()->refresh(); // as after a printer was chosen
        QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
        m_window->close();
        // Closing writes the tick states: slot 2 is now off while slot 1 stays on.
        QCOMPARE(store().readSwitch(printerSlotSubkey(2), u"Used"_s), std::optional<bool>(false));
        QCOMPARE(store().readSwitch(printerSlotSubkey(1), u"Used"_s), std::optional<bool>(true));
    }

    // A queue missing for a while keeps its slot through the window.
    void missingQueueSurvivesOpenAndClose()
    {
        // The window is closed first so that the slot written below is read when the window is
        // built again.
        m_window.reset();
        PrinterSlotValues values;
        values.device = "Tiskarna_v_kuchyni";
        values.data = "TXP1;A4;595;842;P;1";
        values.diacritic = true;
        QVERIFY(writePrinterSlotValues(store(), 2, values));
        openWindow();
        m_window->pages()->setCurrentWidget(m_window->printersPage());
        auto *list = find<QTreeWidget>(m_window.get(), u"printerList"_s);
        QCOMPARE(list->topLevelItem(1)->text(0), u"     2"_s);
        // A stored queue that the system does not list stays in its slot and is marked as not
        // found.
        QCOMPARE(list->topLevelItem(1)->text(2), u"Tiskarna_v_kuchyni (nenalezena)"_s);
        m_window->printersPage()->setCurrentSlot(2);
        auto *diacritic = find<QCheckBox>(m_window.get(), u"diacriticBox"_s);
        QVERIFY(diacritic->isChecked());
        diacritic->click();
        // The diacritic box is written as soon as it is clicked, before the window closes.
        QCOMPARE(store().readSwitch(printerSlotSubkey(2), u"Diacritic"_s), std::optional<bool>(false));
        list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        m_window->close();

        PrinterSlotValues after;
        // Unticking and closing clear only the used flag; the device name and the data string
        // survive.
        QCOMPARE(readPrinterSlotValues(store(), 2, after), PrinterSlotRead::Complete);
        QCOMPARE(after.device, values.device);
        QCOMPARE(after.data, values.data);
        QVERIFY(!after.used);
        QCOMPARE(store().readSwitch(printerSlotSubkey(1), u"Used"_s), std::optional<bool>(true));
    }

    void printersWithoutQueuesPrintPdf()
    {
        // The test environment provides no printer queues, so choosing a printer for the current
        // slot gives one message that points to printing PDF files.
        m_window->printersPage()->choosePrinter();
        QCOMPARE(m_messages->texts().size(), 1);
        QVERIFY2(m_messages->texts().at(0).contains(u"soubory PDF"_s), qPrintable(m_messages->texts().at(0)));
    }

    void receiptPreview_data()
    {
        QTest::addColumn<bool>("keepDiacritics");
        QTest::addColumn<QString>("dishLine");
        // Without diacritics, accented letters in the dish name are printed as their plain
        // letters.
        QTest::newRow("with diacritics") << true << u"sekaná na paprice s knedlíkem"_s;
        QTest::newRow("without diacritics") << false << u"sekana na paprice s knedlikem"_s;
    }
    void receiptPreview()
    {
        QFETCH(bool, keepDiacritics);
        QFETCH(QString, dishLine);
        // The sections of template 1 are, in order, header, item line, footer holding the total,
        // and discount line.
        const DocumentTemplate stored{u"Účet č. <%UCET><P>"_s, u"<%JIDLO><P>"_s, u"<FN<%CELKEM>_-9_2>"_s,
                                      u"Sleva<P>"_s};
        // Saved to the store first, because the editor loads template 1 from the store when it is
        // built.
        QVERIFY(saveDocumentTemplate(store(), 1, stored));
        LayoutEditor editor(store(), 1, keepDiacritics, u"U Lípy"_s);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        RecordingSurface surface;
        editor.preview()->drawOn(surface);
        const QStringList lines = surface.lines();
        QCOMPARE(lines.value(1), dishLine);
        QCOMPARE(lines.value(2), u"Sleva"_s);
        // Right-aligned in nine characters: one blank before the eight.
        const QList<RecordingSurface::Operation> texts = surface.texts();
        // Searched by content so the check does not depend on where the total falls among the
        // drawn texts. "12434,50" is eight characters, padded to nine with one leading blank, and
        // starts at x = 0.
        const auto total
            = std::find_if(texts.begin(), texts.end(), [](const RecordingSurface::Operation &op) {
                  return op.text.contains(u"12434,50"_s);
              });
        QVERIFY(total != texts.end());
        QCOMPARE(total->text, u" 12434,50"_s);
        QCOMPARE(total->at.x(), 0);

        // A template with a discount section shows the discount button, and unticking the preview
        // box hides the preview behind the "previewOff" widget.
        QVERIFY(find<QPushButton>(&editor, u"discountButton"_s)->isVisible());
        find<QCheckBox>(&editor, u"previewBox"_s)->click();
        QVERIFY(find<QWidget>(&editor, u"previewOff"_s)->isVisible());
    }

    void sectionEditingAndCancel()
    {
        // The discount section of template 3 is empty, so its discount button must stay hidden.
        const DocumentTemplate stored{u"Hlava<P>"_s, u"<%KOD.NAZEV><P>"_s, u"Pata"_s, {}};
        QVERIFY(saveDocumentTemplate(store(), 3, stored));
        LayoutEditor editor(store(), 3, true, u"U Lípy"_s);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(!find<QPushButton>(&editor, u"discountButton"_s)->isVisible());

        // Typing redraws at once; Ctrl+Enter types "<CR>"; Escape brings the text back.
        QStringList seen;
        // Captures `seen` and `editor` by reference. The callback runs inside the section dialog,
        // so it can draw the preview while that dialog is still open.
        whenModal([&](QWidget *memo) {
            auto *text = memo->findChild<QPlainTextEdit *>(u"sectionText"_s);
            QCOMPARE(memo->size(), QSize(227, 206));
            QTest::keyClicks(text, u"X"_s);
            RecordingSurface surface;
            editor.preview()->drawOn(surface);
            seen.append(surface.lines().value(0));
            QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
            // The current template follows each keystroke, so the "<CR>" inserted by Ctrl+Enter is
            // already in the header.
            seen.append(editor.currentTemplate().header);
            QTest::keyClick(text, Qt::Key_Escape);
        });
        // The member pointer picks the section that the dialog edits; Escape then restores the
        // header as stored.
        editor.editSection(&DocumentTemplate::header, find<QPushButton>(&editor, u"headerButton"_s));
        QCOMPARE(seen, (QStringList{u"Hlava"_s, u"Hlava<P>X<CR>"_s}));
        QCOMPARE(editor.currentTemplate().header, stored.header);

        // Enter keeps what was typed, but "Zrušit" stores nothing.
        whenModal([](QWidget *memo) {
            auto *text = memo->findChild<QPlainTextEdit *>(u"sectionText"_s);
            QTest::keyClicks(text, u" konec"_s);
            QTest::keyClick(text, Qt::Key_Return);
        });
        editor.editSection(&DocumentTemplate::footer, find<QPushButton>(&editor, u"footerButton"_s));
        QCOMPARE(editor.currentTemplate().footer, u"Pata konec"_s);
        // Cancelling the editor stores nothing, so template 3 in the store still equals `stored`.
        find<QPushButton>(&editor, u"cancelButton"_s)->click();
        QCOMPARE(loadDocumentTemplate(store(), 3), stored);

        // A second editor on the same template, never shown, whose OK button saves the footer
        // edited in its dialog.
        LayoutEditor again(store(), 3, true, u"U Lípy"_s);
        whenModal([](QWidget *memo) {
            QTest::keyClicks(memo->findChild<QPlainTextEdit *>(u"sectionText"_s), u"!"_s);
            QTest::keyClick(memo->findChild<QPlainTextEdit *>(u"sectionText"_s), Qt::Key_Return);
        });
        again.editSection(&DocumentTemplate::footer, find<QPushButton>(&again, u"footerButton"_s));
        find<QPushButton>(&again, u"okButton"_s)->click();
        QCOMPARE(loadDocumentTemplate(store(), 3).footer, u"Pata!"_s);
    }

    void staffEditor()
    {
        StaffList staff;
        // Rights 255 are shown as a letter string; the password column shows only whether one is
        // set, never its text.
        staff.put({u"Adam"_s, u"7001011234"_s, u'a', u"tajne"_s, 255});
        staff.put({u"Bára"_s, u"7502022345"_s, u'b', {}, Right::T});
        const QString path = norms() + u"personal.nrm"_s;
        QVERIFY(saveStaff(staff, path));
        StaffEditor editor(path);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        StaffModel *model = editor.model();
        QCOMPARE(model->index(0, StaffModel::Rights).data().toString(), u"PJTSVZMU "_s);
        QCOMPARE(model->index(0, StaffModel::Password).data().toString(), u"nastaveno"_s);
        QCOMPARE(model->index(1, StaffModel::Password).data().toString(), u"chybí"_s);

        // Insert starts a new row above with a blank code, its code cell in editing.
        editor.grid()->setFocus();
        // Insert adds `newStaffRow()` at row 0, above the focused row, and opens its code cell for
        // editing.
        QTest::keyClick(editor.grid(), Qt::Key_Insert);
        QCOMPARE(model->rows().at(0), newStaffRow());
        QCOMPARE(editor.grid()->currentIndex().column(), int(StaffModel::Code));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // leave the cell as it is
        // Appends a second new row at the end, after the three rows already there, so two rows now
        // share the blank code.
        model->insertStaffRow(3, newStaffRow());
        // 'A' clashes with Adam's 'a', so codes are compared without regard to case.
        model->setData(model->index(2, StaffModel::Code), u"A"_s); // Bára takes Adam's code in capitals
        // Rows: Nový " ", Adam a, Bára A, Nový " ".

        m_messages->answerNext(QMessageBox::Yes); // save
        // Refusing to ignore the clashing row keeps the editor open, puts the cursor on Bára's
        // code and leaves the file unsaved.
        m_messages->answerNext(QMessageBox::No); // do not ignore Bára
        editor.close();
        QVERIFY(editor.isVisible());
        QCOMPARE(m_messages->texts(),
                 (QStringList{u"Uložit změny?"_s, u"Chcete ignorovat řádek \"Bára\"?"_s}));
        QCOMPARE(editor.grid()->currentIndex(), model->index(2, StaffModel::Code));
        // The file still holds exactly the bytes written for the original two people.
        QCOMPARE(fileContent(path), staffFileBytes(staff));

        m_messages->clear();
        m_messages->answerNext(QMessageBox::Yes);
        m_messages->answerNext(QMessageBox::Yes); // ignore Bára
        // The first row with a blank code is kept, and only the second with the same code is
        // offered to be ignored.
        m_messages->answerNext(QMessageBox::Yes); // ignore the second blank code
        editor.close();
        // `QTRY_VERIFY` waits for the window to close once the questions are answered.
        QTRY_VERIFY(!editor.isVisible());
        QCOMPARE(m_messages->texts(), (QStringList{u"Uložit změny?"_s, u"Chcete ignorovat řádek \"Bára\"?"_s,
                                                   u"Chcete ignorovat řádek \"Nový\"?"_s}));
        StaffList saved;
        QVERIFY(loadStaff(path, saved));
        // Only the first new row and Adam remain, in grid order, and Adam keeps his password and
        // rights.
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.all().at(0).name, u"Nový"_s);
        QCOMPARE(saved.all().at(0).code, QChar(u' '));
        QCOMPARE(saved.all().at(1).password, u"tajne"_s);
        QCOMPARE(saved.all().at(1).rights, quint16(255));
    }

    // A staff file read only in part is never written over: saving would
    // drop the staff not shown.
    void staffFileNotReadInFull_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("rowsShown");
        // With no file, the editor opens editable with one row and no warning. In the other two
        // cases it shows one row read-only, after a warning whose text holds the listed words.
        QTest::newRow("missing") << u""_s << 1;
        QTest::newRow("damaged") << u"je poškozen"_s << 1;
        QTest::newRow("held by another program") << u"nelze přečíst"_s << 1;
    }
    void staffFileNotReadInFull()
    {
        QFETCH(QString, problem);
        QFETCH(int, rowsShown);
        const QString path = norms() + u"personal.nrm"_s;
        // Declared before any file is written so that in the held case it can keep the file locked
        // while the editor reads it.
        SharedFile holder(path);
        if (QTest::currentDataTag() != QByteArray("missing")) {
            StaffList staff;
            staff.put({u"Adam"_s, u"7001011234"_s, u'a', u"tajne"_s, 255});
            QVERIFY(saveStaff(staff, path));
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            // The valid Adam record is followed by an incomplete one, so the file can be read only
            // in part.
            file.write("\x05"
                       "Ad"); // a record cut short
            file.close();
        }
        if (QTest::currentDataTag() == QByteArray("held by another program"))
            QCOMPARE(holder.open(FileAccess::Read, FileSharing::Exclusive), OpenOutcome::Opened);
        const QByteArray before = fileContent(path);

        StaffEditor editor(path);
        QCOMPARE(editor.model()->rowCount(), rowsShown);
        QCOMPARE(editor.isReadOnly(), !problem.isEmpty());
        if (problem.isEmpty()) {
            QVERIFY(m_messages->texts().isEmpty());
            return;
        }
        QCOMPARE(m_messages->texts().size(), 1);
        QVERIFY2(m_messages->texts().at(0).contains(problem), qPrintable(m_messages->texts().at(0)));
        QCOMPARE(m_messages->messages().at(0).caption, u"Varování"_s);
        // A Yes is queued, but a read-only editor asks nothing on closing, so the answer is never
        // used.
        m_messages->answerNext(QMessageBox::Yes);
        editor.close();
        QCOMPARE(m_messages->texts().size(), 1); // not asked to save
        holder.close();
        // The file must come out of the editor unchanged, whether it was damaged or held.
        QCOMPARE(fileContent(path), before);
    }

    // OK writes back what nobody edited as it was: "24:00" stays a day's end.
    void discountsUneditedStayAsStored()
    {
        // Builds a demo workplace in its own store and folder, then searches its subfolders for
        // the discounts file.
        SettingsStore demoStore(m_place->dir.filePath(u"demo/settings.ini"_s));
        QVERIFY(createDemoWorkplace(demoStore, m_place->dir.filePath(u"demo"_s)).ok());
        QDirIterator found(m_place->dir.filePath(u"demo"_s), {u"slevy.nrm"_s}, QDir::Files,
                           QDirIterator::Subdirectories);
        QVERIFY(found.hasNext());
        const QString path = found.next();
        const QByteArray before = fileContent(path);

        DiscountsDialog dialog(path);
        QCOMPARE(dialog.model()->text(0, 2), u"0:00"_s);
        // The stored end of day shows as "24:00".
        QCOMPARE(dialog.model()->text(0, 3), u"24:00"_s);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Accepting without edits must write the same bytes, so the stored end of day does not
        // become a different value.
        QCOMPARE(fileContent(path), before);

        // A day's end typed anew is read back as a whole day.
        DiscountsDialog again(path);
        again.model()->setData(again.model()->index(1, 3), u"24:00"_s);
        again.accept();
        // Typing "24:00" into row 1 stores a validity end of 1.0, a full day.
        QCOMPARE(readDiscounts(path).records.value(1).validTo, 1.0);
    }

    void damagedDiscountsAreWrittenOverOnlyWhenAgreed()
    {
        const QString path = norms() + u"slevy.nrm"_s;
        // A single good record is written, then a record cut short is appended after it.
        QVERIFY(writeDiscounts(path, {{u"Štamgast"_s, 10, 0, 1, u"Ne"_s}}).ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("\x07\0\0\0Sle"); // a record cut short
        file.close();
        const QByteArray before = fileContent(path);

        DiscountsDialog dialog(path);
        // Only the good record is shown, after the warning that makes the first recorded message.
        QCOMPARE(dialog.model()->rowCount(), 1);
        // The overwrite question is answered with its default button, which keeps the damaged file
        // as it was.
        dialog.accept(); // the question answered with its default button
        QCOMPARE(m_messages->texts().size(), 2);
        QVERIFY(m_messages->texts().at(0).contains(u"je poškozen"_s));
        QVERIFY(m_messages->texts().at(1).startsWith(u"Soubor slev je poškozen. Přepsat ho"_s));
        QCOMPARE(fileContent(path), before);
        m_messages->answerNext(QMessageBox::Yes);
        // With Yes the file is rewritten and holds the one record as a whole file.
        dialog.accept();
        QCOMPARE(readDiscounts(path).records.size(), 1);
        QVERIFY(readDiscounts(path).isWhole());
    }

    // Files of a Normy folder not set, relative or missing are not opened.
    void editorsNeedAUsableNormsFolder_data()
    {
        QTest::addColumn<QString>("folder");
        // An empty path, a relative path and a path to a folder that does not exist are each
        // refused.
        QTest::newRow("not set") << u""_s;
        QTest::newRow("relative") << u"Normy/"_s;
        QTest::newRow("missing") << u"/nowhere/Normy/"_s;
    }
    void editorsNeedAUsableNormsFolder()
    {
        QFETCH(QString, folder);
        NameValueList directories = readComputerDirectories(store(), LocalComputer);
        directories.setValue(u"Normy"_s, folder);
        QVERIFY(writeComputerDirectories(store(), LocalComputer, directories));
        // Reloads this computer's directories, so the buttons see the Normy value just written.
        m_window->editComputer(LocalComputer);
        for (const QString &button : {u"staffButton"_s, u"discountsButton"_s}) {
            m_messages->clear();
            // Each button gives one message about the norms folder and opens no editor.
            find<QPushButton>(m_window.get(), button)->click(); // no editor comes up
            QCOMPARE(m_messages->texts().size(), 1);
            QVERIFY(m_messages->texts().at(0).startsWith(u"Složka norem"_s));
        }
    }

    void staffEditorNeedsRightP()
    {
        // Without right P, the staff button refuses with a message captioned as a rights check.
        m_window->setAccess(u"Jana"_s, Right::S);
        find<QPushButton>(m_window.get(), u"staffButton"_s)->click();
        QCOMPARE(m_messages->texts(), QStringList{u"Nemáte oprávnění měnit seznam zaměstnanců"_s});
        QCOMPARE(m_messages->messages().at(0).caption, u"Kontrola práv"_s);
    }

private:
    // Each computer is a section under Net, so listing those sections gives the computer names.
    QStringList readComputersList() { return store().listSettingsSections(u"Net"_s); }
};

// `QTEST_MAIN` creates the `QApplication` that these widget tests need, then runs every private
// slot in turn between `init` and `cleanup`.
QTEST_MAIN(TestSetupWindow)
#include "test_setupwindow.moc"
