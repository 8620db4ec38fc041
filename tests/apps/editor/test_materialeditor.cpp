/*
 * Drives the raw-material editor through its grid, keys and message boxes, and checks what it
 * saves to suroviny.nrm and what it exports. MaterialFixture writes a two-row file (MA2, then
 * MA12) before any editor exists. open() then builds the editor over the norms folder, loads the
 * list, shows the window and waits for it to become active. Each test queues its answers in the
 * fixture's message recorder before the action that raises a box. It then reads the grid cells,
 * the saved records or the exported bytes.
 */
#include "core/files/sharedfile.h"
#include "core/text/cp1250.h"
#include "editorfixture.h"

namespace {

// Builds one record; the code goes through MaterialCode::fromText, so a typed form like "MA12"
// becomes the stored code, and the VAT class is 1 unless given.
RawMaterial material(const QString &code, const QString &name, quint8 unit, float price, quint8 vatClass = 1)
{
    RawMaterial m;
    m.code = MaterialCode::fromText(code);
    m.name = name;
    m.unit = unit;
    m.price = price;
    m.vatClass = vatClass;
    return m;
}

// Keeps record order, so comparing the result also checks the order in which records were saved.
QStringList codesOf(const QList<RawMaterial> &materials)
{
    QStringList codes;
    for (const RawMaterial &m : materials)
        codes.append(m.codeText());
    return codes;
}

} // namespace

// The constructor writes the file, so every test starts from the same two materials; MA12 has VAT
// class 2 and a price of 180.
class MaterialFixture : public EditorFixture
{
public:
    explicit MaterialFixture(bool useVat = true)
        : EditorFixture(useVat)
    {
        saveMaterials(normsPath(u"suroviny.nrm"_s),
                      {material(u"MA2"_s, u"Cukr"_s, 1, 20), material(u"MA12"_s, u"Máslo"_s, 1, 180, 2)});
    }
    void open()
    {
        // The VAT flag and the VAT choices are both read from the settings store, so a fixture
        // built with useVat false shows no VAT column.
        editor = std::make_unique<MaterialEditor>(normsPath({}), readUseVat(store),
                                                  VatChoices::fromSettings(store));
        editor->loadList();
        editor->show();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    }
    ListGrid *grid() const { return editor->grid(); }
    QString cell(int row, int column) const { return grid()->text(row, column); }

    // Only open() creates the editor, so grid() and cell() must not be called before it.
    std::unique_ptr<MaterialEditor> editor;
};

class TestMaterialEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // MA007 is kept as MA7; sorting by code is text order (MA12 before MA2).
    void codesSortAndSave()
    {
        MaterialFixture f;
        f.open();
        QCOMPARE(f.editor->windowTitle().startsWith(u"Suroviny (Talirex : verze "_s), true);
        f.grid()->setFocus();
        // Insert adds an empty line at row 0, so the grid has three rows and all typing below goes
        // to row 0.
        EditorFixture::press(f.editor.get(), Qt::Key_Insert);
        QCOMPARE(f.grid()->rows().size(), 3);
        // "ma12" is MA12 to the manager: the code is taken.
        f.messages.answerNext(QMessageBox::No);
        EditorFixture::typeInto(f.grid(), 0, 0, u"ma12"_s);
        QTRY_COMPARE(f.messages.texts().size(), 1);
        QCOMPARE(f.messages.messages()[0].caption, u"Kód ma12 již existuje"_s);
        QCOMPARE(f.cell(0, 0), QString());
        f.messages.clear();
        // The number part is stored as 7 (checked on saved[2]), so the code shows as MA7.
        EditorFixture::typeInto(f.grid(), 0, 0, u"MA007"_s);
        QCOMPARE(f.cell(0, 0), u"MA7"_s);
        // A raw-material code is left-aligned like the name.
        QCOMPARE(f.grid()->model()->index(0, MaterialColumn::Code).data(Qt::TextAlignmentRole),
                 f.grid()->model()->index(0, MaterialColumn::Name).data(Qt::TextAlignmentRole));
        EditorFixture::typeInto(f.grid(), 0, 1, u"Mouka"_s);
        // The price is typed with a decimal comma and shown with two places: 12,5 becomes 12,50.
        EditorFixture::typeInto(f.grid(), 0, 3, u"12,5"_s);
        QCOMPARE(f.cell(0, 3), u"12,50"_s);
        // Unit and VAT are set straight on the grid rather than typed, which is enough for the
        // save check.
        f.grid()->setText(0, MaterialColumn::Unit, u"kg"_s);
        f.grid()->setText(0, MaterialColumn::Vat, u"5%"_s);

        // F2 saves. The single box asks whether to sort first, and Yes sorts by code text
        // character by character. "MA1…" comes before "MA2" and "MA7", giving MA12, MA2, MA7.
        f.messages.answerNext(QMessageBox::Yes); // sort first
        EditorFixture::press(f.editor.get(), Qt::Key_F2);
        QCOMPARE(f.messages.texts().size(), 1);
        QCOMPARE(f.grid()->listModel()->columnTexts(0).mid(0, 3),
                 (QStringList{u"MA12"_s, u"MA2"_s, u"MA7"_s}));
        const QList<RawMaterial> saved = loadMaterials(f.normsPath(u"suroviny.nrm"_s)).records;
        QCOMPARE(codesOf(saved), (QStringList{u"MA12"_s, u"MA2"_s, u"MA7"_s}));
        // After the sort, saved[2] is the new MA7 row and saved[0] is MA12 from the fixture, which
        // keeps its VAT class 2.
        QCOMPARE(saved[2].code.number, 7);
        QCOMPARE(saved[2].price, 12.5f);
        QCOMPARE(saved[0].vatClass, quint8(2));
        // A successful save leaves a .bkp copy beside the norm file.
        QVERIFY(QFile::exists(f.normsPath(u"suroviny.bkp"_s)));
    }

    // Closing asks to save; a fault keeps the window open on the faulty cell.
    void closeWithAFaultStaysOpen()
    {
        MaterialFixture f;
        f.open();
        // Emptying the unit of row 1 (MA12) makes that record fail the check on save.
        f.grid()->setText(1, MaterialColumn::Unit, QString());
        f.messages.answerNext(QMessageBox::Yes);
        // Yes to the save question runs the check. It reports the missing unit under "Kontrola
        // položek", keeps the window visible and puts the cursor on row 1's unit cell.
        f.editor->reject();
        QCOMPARE(f.messages.texts(), (QStringList{u"Chcete uložit změny?"_s, u"Chybí jednotka!"_s}));
        QCOMPARE(f.messages.messages()[1].caption, u"Kontrola položek"_s);
        QVERIFY(f.editor->isVisible());
        QCOMPARE(f.grid()->currentIndex(), f.grid()->model()->index(1, MaterialColumn::Unit));

        // No closes without saving; the test expects the dialog result to read as Accepted after
        // this reject().
        f.messages.answerNext(QMessageBox::No);
        f.editor->reject();
        QVERIFY(!f.editor->isVisible());
        QCOMPARE(f.editor->result(), int(QDialog::Accepted));
    }

    // Another program holds the file: the save says so and nothing changes.
    void aFailedSaveIsReported()
    {
        MaterialFixture f;
        f.open();
        // The bytes are taken before the edit so the final compare proves the failed save wrote
        // nothing.
        const QByteArray before = f.fileBytes(u"suroviny.nrm"_s);
        SharedFile reader(f.normsPath(u"suroviny.nrm"_s));
        // The reader lets others only read, so the editor cannot open the file for writing while
        // it is held.
        QCOMPARE(reader.open(FileAccess::Read, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
        f.grid()->setText(0, MaterialColumn::Price, u"25,00"_s);
        f.messages.answerNext(QMessageBox::No);
        // The write error is the last message recorded, after the question answered No.
        QCOMPARE(f.editor->save(), MaterialEditor::SaveOutcome::NotSaved);
        QCOMPARE(f.messages.messages().last().caption, u"Chyba při zápisu do souboru"_s);
        QVERIFY(f.messages.texts().last().startsWith(u"Nebylo možné zapsat data"_s));
        QVERIFY(f.messages.texts().last().contains(u"jiný program"_s));
        reader.close();
        QCOMPARE(f.fileBytes(u"suroviny.nrm"_s), before);
    }

    // The composite mark is set while the recipe editor is open (the
    // recipe editor sees it in the current rows) and put back on Cancel.
    void compositeMarkOpensTheRecipeEditor()
    {
        MaterialFixture f;
        f.open();
        // The answer starts empty, so the first recipe run counts as cancelled.
        std::optional<RecipeOutcome> answer;
        QList<quint8> marksSeen;
        // The hook reads row 1's mark while the recipe editor would be open. The checks run in an
        // immediately called void lambda because QCOMPARE returns on failure, and the hook itself
        // must return an optional.
        f.editor->setRecipeHook([&](const MaterialCode &code, const QString &name, double price) {
            marksSeen.append(f.editor->currentMaterials().at(1).mark);
            [&] {
                QCOMPARE(code.text(), u"MA12"_s);
                QCOMPARE(name, u"Máslo"_s);
                QCOMPARE(price, 180.0);
            }();
            return answer;
        });
        f.grid()->setFocus();
        f.grid()->setCurrentIndex(f.grid()->model()->index(1, MaterialColumn::Composite));
        QTest::keyClick(f.grid(), Qt::Key_Return);
        // The mark was 1 during the call, and after the cancelled run the composite cell is empty
        // again.
        QTRY_COMPARE(marksSeen, QList<quint8>{1});
        QCOMPARE(f.cell(1, MaterialColumn::Composite), QString());

        // With price 30 and line count 1, the next run shows 1 in the composite cell and takes 30
        // as the row's price.
        answer = RecipeOutcome{30, 1};
        QTest::keyClick(f.grid(), Qt::Key_Return);
        QTRY_COMPARE(marksSeen.size(), 2);
        QCOMPARE(f.cell(1, MaterialColumn::Composite), u"1"_s);
        QCOMPARE(f.cell(1, MaterialColumn::Price), u"30,00"_s);
        QCOMPARE(f.editor->currentMaterials().at(1).price, 30.0f);
    }

    // Each export has a title line and a blank line, then one tab-separated line per material with
    // a trailing tab and CRLF. The VAT column appears only when VAT is used; class 1 prints 5% and
    // class 2 prints 22% here.
    void exportsTheList_data()
    {
        QTest::addColumn<bool>("useVat");
        QTest::addColumn<QString>("text");
        QTest::newRow("VAT shown") << true
                                   << u"Seznam surovin\r\n\r\nMA2\tCukr\tkg\t20,00\t5%\t\r\n"
                                      "MA12\tMáslo\tkg\t180,00\t22%\t\r\n"_s;
        QTest::newRow("VAT hidden") << false
                                    << u"Seznam surovin\r\n\r\nMA2\tCukr\tkg\t20,00\t\r\n"
                                       "MA12\tMáslo\tkg\t180,00\t\r\n"_s;
    }
    void exportsTheList()
    {
        QFETCH(bool, useVat);
        QFETCH(QString, text);
        MaterialFixture f(useVat);
        f.open();
        // The export goes to the path returned here.
        const QString path = f.interceptExport(u"suroviny.txt"_s);
        f.editor->exportList();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The expected text is encoded as CP1250 before the byte compare, so accented names must
        // come out in that encoding.
        QCOMPARE(file.readAll(), toCp1250(text));
    }
};

QTEST_MAIN(TestMaterialEditor)
#include "test_materialeditor.moc"
