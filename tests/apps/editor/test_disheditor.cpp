/*
 * Drives the dish editor end to end on a workplace of three dishes, codes 0007, 0012 and 0201.
 * Each test checks what reaches jidla.nrm, its backup jidla.bkp, the export and the selection
 * files. Every test builds its own EditorFixture, so files written in one test do not reach the
 * next. Message boxes are answered in order with answerNext() before the key that raises them. An
 * F2 save first asks whether to sort, so most saves queue a No for that question before any other
 * answer.
 */
#include "core/files/sharedfile.h"
#include "core/records/normfile.h"
#include "core/records/selectionfile.h"
#include "core/text/cp1250.h"
#include "editorfixture.h"

#include <QComboBox>
#include <QHeaderView>

namespace {

// Collects each dish's VAT class in list order, so two lists can be compared class by class.
QList<quint8> vatClasses(const QList<Dish> &dishes)
{
    QList<quint8> classes;
    for (const Dish &dish : dishes)
        classes.append(dish.vatClass);
    return classes;
}

} // namespace

class TestDishEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Loads the three dishes, edits one price, saves, and reads the records and the backup back
    // from disk.
    void loadsAndSavesThroughTheFiles()
    {
        EditorFixture f;
        f.start();
        QCOMPARE(f.window->windowTitle().startsWith(u"Editor jídel (Talirex : verze "_s), true);
        QCOMPARE(f.grid()->rows().size(), 3);
        // The sixth text, the recipe mark, is empty because this workplace has no recipe for 0012;
        // exportsTheList adds one and sees 1.
        QCOMPARE(f.grid()->rows()[1].mid(0, 6),
                 (QStringList{u"0012"_s, u"Gulášová polévka"_s, u"65,00"_s, u"5%"_s, u"Kuchyně"_s, {}}));
        // Taken before the save, so the backup can later be compared with it.
        const QByteArray before = f.fileBytes(u"jidla.nrm"_s);
        // Only the dish code is centred.
        QVERIFY(f.grid()->model()->index(0, DishColumn::Code).data(Qt::TextAlignmentRole)
                != f.grid()->model()->index(0, DishColumn::Name).data(Qt::TextAlignmentRole));

        // The typed 70,5 is shown with two decimals as 70,50.
        f.type(1, 2, u"70,5"_s);
        QCOMPARE(f.cell(1, 2), u"70,50"_s);
        f.messages.answerNext(QMessageBox::No); // no sorting
        EditorFixture::press(f.window.get(), Qt::Key_F2);
        // The one message is the sort question, captioned Editace - uložení, which is declined.
        QTRY_COMPARE(f.messages.texts().size(), 1);
        QCOMPARE(f.messages.messages()[0].caption, u"Editace - uložení"_s);

        // Read back through the file format, not from the grid.
        const QList<Dish> saved = loadDishes(f.normsPath(u"jidla.nrm"_s)).records;
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved[1].price, 70.5f);
        // Class and group of row 1 are those it loaded with; only the price was edited.
        QCOMPARE(saved[1].vatClass, quint8(1));
        QCOMPARE(saved[1].group, quint8(1));
        // Row 2 must save byte for byte as the record the workplace built.
        QCOMPARE(dishRecordBytes(saved[2]),
                 dishRecordBytes(TestWorkplace::dish(201, u"Svíčková"_s, 219.5f, 1)));
        // The backup holds the file as it was before this save.
        QCOMPARE(f.fileBytes(u"jidla.bkp"_s), before);
    }

    // Each row puts a text into row 2 (code 0201) at a column, and names the message expected and
    // what the cell holds after the check.
    void saveCheckRefuses_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cellAfter");
        QTest::newRow("empty code") << 0 << QString() << u"Kód jídla musí být zadán!"_s << QString();
        // A bad code stays in the cell for correcting, while a bad price or rate is emptied, as
        // cellAfter shows row by row.
        QTest::newRow("code 0") << 0 << u"0000"_s << u"Neplatný kód jídla"_s << u"0000"_s;
        // 0007 is row 0's code, so row 2 would duplicate it.
        QTest::newRow("duplicate") << 0 << u"0007"_s << u"Kód 0007 již existuje"_s << u"0007"_s;
        QTest::newRow("no name") << 1 << QString() << u"Chybí název jídla!"_s << QString();
        QTest::newRow("price 0") << 2 << u"0,00"_s << u"Neplatná cena jídla"_s << QString();
        QTest::newRow("price not a number") << 2 << u","_s << u"Chyba v ceně!"_s << QString();
        QTest::newRow("rate not in use") << 3 << u"99%"_s << u"Neplatné DPH"_s << QString();
        QTest::newRow("no group") << 4 << QString() << u"Chybí typ jídla!"_s << QString();
    }
    // The first fault is shown, its cell chosen, and neither the list nor
    // its backup is touched.
    void saveCheckRefuses()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, cellAfter);
        EditorFixture f;
        f.start();
        const QByteArray before = f.fileBytes(u"jidla.nrm"_s);
        // Written directly rather than typed, so no recoding question comes. The two messages are
        // the sort question and the fault.
        f.grid()->setText(2, column, text);
        f.messages.answerNext(QMessageBox::No);
        EditorFixture::press(f.window.get(), Qt::Key_F2);
        QTRY_COMPARE(f.messages.texts().size(), 2);
        const MessageRequest &fault = f.messages.messages()[1];
        QCOMPARE(fault.text, message);
        QCOMPARE(fault.caption, u"Kontrola položek.."_s);
        QCOMPARE(fault.icon, MessageIcon::Error);
        // The faulty cell becomes current.
        QCOMPARE(f.current().row(), 2);
        QCOMPARE(f.current().column(), column);
        QCOMPARE(f.cell(2, column), cellAfter);
        QCOMPARE(f.fileBytes(u"jidla.nrm"_s), before);
        // No backup exists either, so the save stopped before touching any file.
        QVERIFY(!QFile::exists(f.normsPath(u"jidla.bkp"_s)));
    }

    // A typed code is kept as four digits; a code another row has is only
    // taken over when the manager says so, and that row must be recoded.
    void typedCodesAreNormalisedAndRecoded()
    {
        EditorFixture f;
        f.start();
        // A typed 5 is padded to four digits.
        f.type(0, 0, u"5"_s);
        QCOMPARE(f.cell(0, 0), u"0005"_s);

        f.messages.answerNext(QMessageBox::No);
        // 201 becomes 0201, which row 2 has, so a question comes; it is answered No.
        f.type(0, 0, u"201"_s);
        QTRY_COMPARE(f.messages.texts().size(), 1);
        const MessageRequest question = f.messages.messages()[0];
        QCOMPARE(question.caption, u"Kód 0201 již existuje"_s);
        QCOMPARE(question.text, u"[0201] je Svíčková\r\nPřekódovat Svíčková?"_s);
        QCOMPARE(question.defaultButton, QMessageBox::No);
        // Declined: row 0's code cell is left empty and row 2 keeps 0201.
        QCOMPARE(f.cell(0, 0), QString());
        QCOMPARE(f.cell(2, 0), u"0201"_s);

        f.messages.answerNext(QMessageBox::Yes);
        // Accepted: row 0 takes 0201 and row 2 loses its code.
        f.type(0, 0, u"0201"_s);
        QTRY_COMPARE(f.cell(0, 0), u"0201"_s);
        QCOMPARE(f.cell(2, 0), QString());

        f.messages.answerNext(QMessageBox::No);
        // Row 2 now has no code, so the save check stops there.
        EditorFixture::press(f.window.get(), Qt::Key_F2);
        QTRY_COMPARE(f.messages.texts().last(), u"Kód jídla musí být zadán!"_s);
        QCOMPARE(f.current().row(), 2);
    }

    // With VAT hidden nothing shows a dish's class, and a load and a save
    // keep every class, one whose rate is not in use included.
    void vatClassesSurviveWithVatHidden()
    {
        EditorFixture f(false);
        QList<Dish> dishes{TestWorkplace::dish(1, u"Pivo"_s, 40, 0), TestWorkplace::dish(2, u"Víno"_s, 60, 0),
                           TestWorkplace::dish(3, u"Voda"_s, 20, 0)};
        dishes[0].vatClass = 3;
        dishes[1].vatClass = 2;
        dishes[2].vatClass = 0;
        // The reserved bytes are set too, so the byte comparison at the end also covers them.
        dishes[2].reserved = {'\x01', '\x02', '\x03', '\x04'};
        // Written before start(), so the editor loads these three dishes instead of the
        // workplace's.
        QVERIFY(saveDishes(f.normsPath(u"jidla.nrm"_s), dishes).ok());
        const QByteArray before = f.fileBytes(u"jidla.nrm"_s);
        f.start();
        QVERIFY(f.grid()->isColumnHidden(DishColumn::Vat));
        QCOMPARE(f.grid()->model()->headerData(2, Qt::Horizontal).toString(), u"Cena"_s);
        // Yes to sorting; the codes 1, 2, 3 are already in order.
        f.messages.answerNext(QMessageBox::Yes);
        EditorFixture::press(f.window.get(), Qt::Key_F2);
        // The backup appearing marks the save as done.
        QTRY_VERIFY(QFile::exists(f.normsPath(u"jidla.bkp"_s)));
        QCOMPARE(vatClasses(loadDishes(f.normsPath(u"jidla.nrm"_s)).records), vatClasses(dishes));
        // Equal bytes show that nothing changed on the way through, neither hidden classes nor
        // reserved bytes.
        QCOMPARE(f.fileBytes(u"jidla.nrm"_s), before);
    }

    // Another workstation saved the menu after this editor loaded it.
    void aFileChangedSinceLoadingIsOverwrittenOnlyWhenConfirmed()
    {
        EditorFixture f;
        f.start();
        // Written after the editor loaded, as another workstation would.
        QVERIFY(saveDishes(f.normsPath(u"jidla.nrm"_s), {TestWorkplace::dish(9, u"Káva"_s, 35, 0)}).ok());
        const QByteArray theirs = f.fileBytes(u"jidla.nrm"_s);
        f.messages.answerNext(QMessageBox::No); // no sorting
        // Answers are used in order: the sort question first, then the overwrite warning.
        f.messages.answerNext(QMessageBox::No); // do not overwrite
        EditorFixture::press(f.window.get(), Qt::Key_F2);
        QTRY_COMPARE(f.messages.texts().size(), 2);
        QVERIFY(f.messages.texts()[1].contains(u"od načtení změněn"_s));
        QCOMPARE(f.messages.messages()[1].defaultButton, QMessageBox::No);
        // Declined, so the other workstation's file stays.
        QCOMPARE(f.fileBytes(u"jidla.nrm"_s), theirs);

        // The second save answers Yes to overwrite. The editor's three dishes replace the file,
        // and the backup takes the other workstation's version.
        f.messages.answerNext(QMessageBox::No);
        f.messages.answerNext(QMessageBox::Yes);
        EditorFixture::press(f.window.get(), Qt::Key_F2);
        QTRY_COMPARE(f.messages.texts().size(), 4);
        QCOMPARE(loadDishes(f.normsPath(u"jidla.nrm"_s)).records.size(), 3);
        QCOMPARE(f.fileBytes(u"jidla.bkp"_s), theirs);
    }

    void aListNotReadWholeIsSavedOverOnlyWhenConfirmed_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reported");
        // Three ways the load can fall short, each with a fragment of the message it must give.
        QTest::newRow("damaged tail") << u"tail"_s << u"nesrovnalosti v datech"_s;
        QTest::newRow("beyond the size limit") << u"oversized"_s << u"mnohem větší"_s;
        QTest::newRow("held by another program") << u"held"_s << u"používá jiný program"_s;
    }
    void aListNotReadWholeIsSavedOverOnlyWhenConfirmed()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reported);
        EditorFixture f;
        const QString path = f.normsPath(u"jidla.nrm"_s);
        // In the held case the file is opened exclusively for the whole test, so the editor cannot
        // read it; in the other cases it stays unopened.
        SharedFile holder(path);
        if (fault == u"held") {
            QCOMPARE(holder.open(FileAccess::ReadWrite, FileSharing::Exclusive), OpenOutcome::Opened);
        } else if (fault == u"tail") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("\x07\x00\x05", 3); // code 7, a name of 5 bytes, and nothing more
        } else {
            // One byte over FileLimit::Menu.
            QVERIFY(QFile::resize(path, FileLimit::Menu + 1));
        }
        const QByteArray before = f.fileBytes(u"jidla.nrm"_s);
        f.start();
        // Exactly one message at start: the damage report.
        QCOMPARE(f.messages.texts().size(), 1);
        QVERIFY2(f.messages.texts()[0].contains(reported), qPrintable(f.messages.texts()[0]));
        QCOMPARE(f.messages.messages()[0].caption, u"Poškozená data!"_s);

        // What the manager has by then passes the check.
        f.grid()->setRows(
            {dishRowTexts(TestWorkplace::dish(9, u"Káva"_s, 35, 0), VatChoices::fromSettings(f.store), false)});
        // A valid row replaces what was loaded, so only the incomplete load can block the save.
        f.messages.answerNext(QMessageBox::No); // no sorting
        f.messages.answerNext(QMessageBox::No); // do not save over it
        EditorFixture::press(f.window.get(), Qt::Key_F2);
        // The third message is the warning that the list was not read whole, with No as its
        // default.
        QTRY_COMPARE(f.messages.texts().size(), 3);
        QVERIFY2(f.messages.texts()[2].contains(u"nebyl načten celý"_s), qPrintable(f.messages.texts()[2]));
        QCOMPARE(f.messages.messages()[2].defaultButton, QMessageBox::No);
        QCOMPARE(f.fileBytes(u"jidla.nrm"_s), before);
        // Declined: the file keeps its bytes and no backup is made.
        QVERIFY(!QFile::exists(f.normsPath(u"jidla.bkp"_s)));
    }

    void exportsTheList_data()
    {
        QTest::addColumn<bool>("useVat");
        QTest::addColumn<QString>("text");
        // Lines end in CR LF and cells are tab-separated. The last cell is the recipe mark, 1 only
        // for 0012.
        QTest::newRow("VAT shown") << true
                                   << u"Seznam jídel\r\n\r\n0007\tPlzeň 12° 0,5 l\t52,00\t5%\tVýčep\t\r\n"
                                      "0012\tGulášová polévka\t65,00\t5%\tKuchyně\t1\r\n"
                                      "0201\tSvíčková\t219,50\t5%\tKuchyně\t\r\n"_s;
        // Without VAT, the rate cell is left out of each line.
        QTest::newRow("VAT hidden") << false
                                    << u"Seznam jídel\r\n\r\n0007\tPlzeň 12° 0,5 l\t52,00\tVýčep\t\r\n"
                                       "0012\tGulášová polévka\t65,00\tKuchyně\t1\r\n"
                                       "0201\tSvíčková\t219,50\tKuchyně\t\r\n"_s;
    }
    void exportsTheList()
    {
        QFETCH(bool, useVat);
        QFETCH(QString, text);
        EditorFixture f(useVat);
        // A recipe block for dish 12 in njidla.nrm gives row 0012 its mark.
        QVERIFY(
            replaceDishNorm(f.normsPath(u"njidla.nrm"_s), {12, {normEntryFromText(u"MA1"_s, 0.5f)}}).ok());
        f.start();
        // The export dialog is answered with a workplace path, so no dialog is shown.
        const QString path = f.interceptExport(u"jidla.txt"_s);
        f.window->exportList();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is written in Windows-1250, so the expected text is encoded the same way before
        // comparing.
        QCOMPARE(file.readAll(), toCp1250(text));
    }

    void finds()
    {
        EditorFixture f;
        f.start();
        // F7 finds by code, and a code must be given in full: 12 is not found though 0012 exists.
        EditorFixture::find(f.window.get(), Qt::Key_F7, u"12"_s);
        QTRY_COMPARE(f.messages.texts(), QStringList{u"Kód nebyl nalezen!"_s});
        QCOMPARE(f.messages.messages()[0].caption, u"Hledání.."_s);
        EditorFixture::find(f.window.get(), Qt::Key_F7, u"0012"_s);
        QTRY_COMPARE(f.current(), f.grid()->model()->index(1, 0));

        // F9 finds by price, and 219,5 matches the shown 219,50.
        EditorFixture::find(f.window.get(), Qt::Key_F9, u"219,5"_s);
        QTRY_COMPARE(f.current(), f.grid()->model()->index(2, 2));
        f.messages.clear();
        // From row 2, the last row, a downward search for pol finds nothing though row 1 holds
        // polévka; the message quotes the text in capitals.
        EditorFixture::find(f.window.get(), Qt::Key_F8, u"pol"_s);
        QTRY_COMPARE(f.messages.texts(), QStringList{u"Řetězec \"POL\" nebyl nalezen!"_s});
        // Searching up finds Plzeň in row 0 whatever the case of the typed text.
        EditorFixture::find(f.window.get(), Qt::Key_F8, u"plzeň"_s, true);
        QTRY_COMPARE(f.current(), f.grid()->model()->index(0, 1));
        f.messages.clear();
        // No dish costs 1,00.
        EditorFixture::find(f.window.get(), Qt::Key_F9, u"1,00"_s);
        QTRY_COMPARE(f.messages.texts(), QStringList{u"Cena 1,00 nenalezena!"_s});
    }

    // The VAT drop-down lies over the cell, and Right leaves it for the
    // next column with the chosen rate in the cell.
    void vatDropDown()
    {
        EditorFixture f;
        f.start();
        f.grid()->setFocus();
        // Making a VAT cell current opens its drop-down at once, with no Return.
        f.grid()->setCurrentIndex(f.grid()->model()->index(1, DishColumn::Vat));
        QTRY_VERIFY(qobject_cast<QComboBox *>(QApplication::focusWidget()));
        auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QCOMPARE(box->currentText(), u"5%"_s);
        box->setCurrentIndex(box->findText(u"22%"_s));
        // Right commits 22% and moves the current cell to Group.
        QTest::keyClick(box, Qt::Key_Right);
        QTRY_COMPARE(f.cell(1, DishColumn::Vat), u"22%"_s);
        QTRY_COMPARE(f.current().column(), int(DishColumn::Group));
    }

    void namesWindows1250CannotHoldAreRefused()
    {
        EditorFixture f;
        f.start();
        // ở has no Windows-1250 code, so the name is refused and the old name stays.
        f.type(0, 1, u"Phở bò"_s);
        QTRY_COMPARE(f.messages.texts(), QStringList{u"Název obsahuje znak „ở“, který nelze uložit."_s});
        QCOMPARE(f.cell(0, 1), u"Plzeň 12° 0,5 l"_s);
    }

    void recipeMarkOpensTheRecipeEditor()
    {
        EditorFixture f;
        f.start();
        QList<std::tuple<int, QString, double>> calls;
        std::optional<RecipeOutcome> answer = RecipeOutcome{58, 2};
        // The hook records each call and returns answer; its first field, 58, turns up as the new
        // price.
        f.window->setRecipeHook([&](int code, const QString &name, double price) {
            calls.append({code, name, price});
            return answer;
        });
        f.grid()->setFocus();
        f.grid()->setCurrentIndex(f.grid()->model()->index(1, DishColumn::Recipe));
        // Return on the recipe column calls the hook with row 1's code, name and price.
        QTest::keyClick(f.grid(), Qt::Key_Return);
        QTRY_COMPARE(calls.size(), 1);
        QCOMPARE(calls[0], std::make_tuple(12, u"Gulášová polévka"_s, 65.0));
        QCOMPARE(f.cell(1, DishColumn::Price), u"58,00"_s);
        // After an answer the mark shows 1.
        QCOMPARE(f.cell(1, DishColumn::Recipe), u"1"_s);

        // Cancelled: the mark follows the recipe file, which has no block.
        answer.reset();
        // X on the recipe cell also calls the hook.
        QTest::keyClick(f.grid(), Qt::Key_X);
        QTRY_COMPARE(calls.size(), 2);
        QCOMPARE(f.cell(1, DishColumn::Recipe), QString());
        // A cancelled call keeps the price the first answer set.
        QCOMPARE(f.cell(1, DishColumn::Price), u"58,00"_s);
    }

    void selectionsKeepTheOrderOfMarking()
    {
        EditorFixture f;
        f.start();
        QString chosen = u"obedy"_s;
        // The chooser names the selection file without a dialog. chosen is captured by reference,
        // so its later value is used.
        f.window->setSelectionChooser([&](const QString &) { return std::optional<QString>(chosen); });
        f.grid()->setFocus();
        f.grid()->setCurrentIndex(f.grid()->model()->index(2, 0));
        EditorFixture::press(f.window.get(), Qt::Key_Insert);
        f.grid()->setCurrentIndex(f.grid()->model()->index(0, 0));
        EditorFixture::press(f.window.get(), Qt::Key_Insert);
        // Insert marks the row and steps to the next one: after marking row 0, the current row is
        // 1.
        QCOMPARE(f.current().row(), 1);
        QCOMPARE(f.grid()->model()->index(0, 1).data(ListGridModel::MarkedRole).toBool(), true);
        EditorFixture::press(f.window.get(), QKeySequence(Qt::CTRL | Qt::Key_S));
        // Ctrl+S writes the codes in marking order, 0201 before 0007, not in row order.
        QCOMPARE(f.fileBytes(u"obedy.szn"_s), QByteArray("0201\r\n0007\r\n"));

        // A selection with an unreadable line says so, and is not saved over unasked.
        QFile damaged(f.normsPath(u"jine.szn"_s));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // xx is the unreadable line; the codes after it are not loaded, so only 0012 is marked.
        damaged.write("0012\r\nxx\r\n0007\r\n");
        damaged.close();
        chosen = u"jine"_s;
        EditorFixture::press(f.window.get(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QCOMPARE(f.grid()->markedCodes(), QStringList{u"0012"_s});
        QCOMPARE(f.messages.texts().size(), 1);
        QVERIFY(f.messages.texts()[0].contains(u"nečitelné"_s));
        // No to saving over the damaged selection, so its bytes stay as written.
        f.messages.answerNext(QMessageBox::No);
        EditorFixture::press(f.window.get(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(f.messages.texts().size(), 2);
        QCOMPARE(f.fileBytes(u"jine.szn"_s), QByteArray("0012\r\nxx\r\n0007\r\n"));
    }

    // A mark stays with its row: a recoded row keeps it under its new code;
    // a row that lost its code, or was deleted, loses it.
    void marksFollowTheirRows()
    {
        EditorFixture f;
        f.start();
        f.grid()->setFocus();
        f.grid()->setCurrentIndex(f.grid()->model()->index(0, 0));
        EditorFixture::press(f.window.get(), Qt::Key_Insert);
        f.grid()->setCurrentIndex(f.grid()->model()->index(2, 0));
        EditorFixture::press(f.window.get(), Qt::Key_Insert);
        QCOMPARE(f.grid()->markedCodes(), (QStringList{u"0007"_s, u"0201"_s}));

        f.messages.answerNext(QMessageBox::Yes); // row 0 takes 0201 from row 2
        f.type(0, 0, u"201"_s);
        QTRY_COMPARE(f.cell(0, 0), u"0201"_s);
        // Row 0's mark moves with it to 0201. Row 2, now without a code, loses its mark.
        QCOMPARE(f.grid()->markedCodes(), QStringList{u"0201"_s});
        QCOMPARE(f.grid()->model()->index(2, 1).data(ListGridModel::MarkedRole).toBool(), false);

        // Recoding row 0 to 5 keeps the mark, now under 0005.
        f.type(0, 0, u"5"_s);
        QCOMPARE(f.grid()->markedCodes(), QStringList{u"0005"_s});

        f.grid()->setCurrentIndex(f.grid()->model()->index(0, 0));
        f.messages.answerNext(QMessageBox::Yes);
        // Ctrl+Del with Yes deletes row 0, and its mark goes with it.
        EditorFixture::press(f.window.get(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QCOMPARE(f.grid()->rows().size(), 2);
        QCOMPARE(f.grid()->markedCodes(), QStringList());
    }

    // Ins and Del belong to a cell being typed into; a drop-down is
    // committed first and the command runs.
    void insAndDelStayWithTheCellBeingTyped()
    {
        EditorFixture f;
        f.start();
        f.grid()->setFocus();
        f.grid()->setCurrentIndex(f.grid()->model()->index(1, DishColumn::Name));
        QTest::keyClick(f.grid(), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QWidget *editor = QApplication::focusWidget();
        // Ins, Ctrl+Ins and Ctrl+Del sent to an open text editor change nothing in the list: no
        // row added or removed, no mark, no question.
        for (const QKeySequence &key : {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Insert),
                                        QKeySequence(Qt::CTRL | Qt::Key_Delete)})
            QTest::keySequence(editor, key);
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(f.grid()->rows().size(), 3);
        QCOMPARE(f.grid()->markedCodes(), QStringList());
        QCOMPARE(f.messages.texts(), QStringList());
        // Esc leaves the editor and gives focus back to the grid.
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.grid()));

        // Group opens its drop-down on becoming current, as VAT does.
        f.grid()->setCurrentIndex(f.grid()->model()->index(1, DishColumn::Group));
        QTRY_VERIFY(qobject_cast<QComboBox *>(QApplication::focusWidget()));
        // Insert on the drop-down commits it and marks row 1, and the group keeps Kuchyně.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        QTRY_COMPARE(f.grid()->markedCodes(), QStringList{u"0012"_s});
        QCOMPARE(f.cell(1, DishColumn::Group), u"Kuchyně"_s);
    }

    // Without a chooser set, the groups dialog names the selection.
    void groupsDialogNamesTheSelection()
    {
        EditorFixture f;
        f.start();
        f.grid()->setFocus();
        f.grid()->setCurrentIndex(f.grid()->model()->index(1, 0));
        EditorFixture::press(f.window.get(), Qt::Key_Insert);
        QString title;
        // Without a chooser, Ctrl+S opens a dialog. This answer creates the selection vecere and
        // picks it, and records the dialog's title.
        EditorFixture::answerDialog([&title](QDialog *dialog) {
            title = dialog->windowTitle();
            auto *list = dialog->findChild<QWidget *>(u"selectionList"_s);
            auto *name = dialog->findChild<QLineEdit *>(u"selectionName"_s);
            QTest::keyClick(list, Qt::Key_Insert); // a new selection
            QTest::keyClicks(name, u"vecere"_s);
            QTest::keyClick(name, Qt::Key_Return);
            QTest::keyClick(list, Qt::Key_Return); // chosen
        });
        EditorFixture::press(f.window.get(), QKeySequence(Qt::CTRL | Qt::Key_S));
        // The file holds only 0012, the code marked at row 1.
        QTRY_COMPARE(f.fileBytes(u"vecere.szn"_s), QByteArray("0012\r\n"));
        QCOMPARE(title, u"Uložit"_s);
    }

    void insertDeleteCopyPaste()
    {
        EditorFixture f;
        f.start();
        f.grid()->setFocus();
        f.grid()->setCurrentIndex(f.grid()->model()->index(1, 0));
        // Ctrl+Ins inserts an empty row at the current position, pushing 0012 down to row 2.
        EditorFixture::press(f.window.get(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
        QCOMPARE(f.grid()->rows().size(), 4);
        QCOMPARE(f.cell(1, 1), QString());
        QCOMPARE(f.cell(2, 0), u"0012"_s);
        // No other cell while the code is empty.
        f.grid()->setCurrentIndex(f.grid()->model()->index(1, 2));
        QTRY_COMPARE(f.current().column(), 0);

        f.grid()->setCurrentIndex(f.grid()->model()->index(0, 0));
        // Ctrl+C copies row 0, and Ctrl+P at the empty row 1 pastes into it and opens an editor.
        EditorFixture::press(f.window.get(), QKeySequence(Qt::CTRL | Qt::Key_C));
        f.grid()->setCurrentIndex(f.grid()->model()->index(1, 0));
        EditorFixture::press(f.window.get(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QTRY_VERIFY(QApplication::focusWidget() != f.grid());
        // Esc closes that editor without undoing the pasted name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(f.cell(1, 1), u"Plzeň 12° 0,5 l"_s);

        f.messages.answerNext(QMessageBox::Yes);
        EditorFixture::press(f.window.get(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        // The delete asks first, and Yes removes the current row.
        QCOMPARE(f.messages.messages()[0].text, u"Opravdu si přejete smazat tuto položku?"_s);
        QCOMPARE(f.grid()->rows().size(), 3);

        // With a single row left, deleting empties that row instead of removing it, so the list
        // keeps one row.
        f.grid()->setRows({f.grid()->rows()[0]});
        f.messages.answerNext(QMessageBox::Yes);
        EditorFixture::press(f.window.get(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QCOMPARE(f.grid()->rows().size(), 1);
        QCOMPARE(f.grid()->rows()[0], QStringList(DishColumn::Count));
    }

    void closeQuery()
    {
        EditorFixture f;
        f.start();
        // Closing asks whether to quit without saving: No keeps the window open, Yes closes it.
        f.messages.answerNext(QMessageBox::No);
        f.window->close();
        QCOMPARE(f.messages.texts(), QStringList{u"Provedené změny nebudou uloženy.\r\nOpravdu ukončit?"_s});
        QCOMPARE(f.messages.messages()[0].caption, u"Žádost o ukončení"_s);
        QVERIFY(f.window->isVisible());
        f.messages.answerNext(QMessageBox::Yes);
        f.window->close();
        QVERIFY(!f.window->isVisible());
    }
};

// QTEST_MAIN supplies main(), which creates the application object the window tests need.
QTEST_MAIN(TestDishEditor)
#include "test_disheditor.moc"
