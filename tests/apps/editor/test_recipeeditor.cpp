/*
 * Drives the recipe editor for dish norms (njidla.nrm) and raw-material norms (nsurov.nrm) in a
 * temporary folder. editDishRecipe and editMaterialRecipe run the editor modally and return an
 * optional outcome. So each test's steps are queued with a zero-delay timer, run inside that modal
 * loop, and the dialog is closed afterwards if they leave it open. The editor gets a function that
 * returns m_materials, which lets a test change raw materials mid-edit. Expected file contents are
 * built with dishBlock and materialBlock and compared byte for byte. MessageRecorder answers
 * message boxes in the order answers were queued.
 */
#include "apps/editor/materialpicker.h"
#include "apps/editor/recipeeditor.h"
#include "core/files/sharedfile.h"
#include "core/records/normfile.h"
#include "support/messagerecorder.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Unlike the material editor test's helper, this one leaves the VAT class unset.
RawMaterial material(const QString &code, const QString &name, quint8 unit, float price)
{
    RawMaterial m;
    m.code = MaterialCode::fromText(code);
    m.name = name;
    m.unit = unit;
    m.price = price;
    return m;
}

// Builds the stored bytes of one dish block from (code, quantity) lines in the given order.
// Concatenating several blocks gives a whole file, as the tests do.
QByteArray dishBlock(quint16 dish, const QList<std::pair<QString, float>> &lines)
{
    DishNorm norm{dish, {}};
    for (const auto &[code, quantity] : lines)
        norm.lines.append(normEntryFromText(code, quantity));
    return dishNormBytes(norm);
}

// Same as dishBlock, but the block is keyed by a raw-material code; a material with such a block
// counts as a composite in the tests below.
QByteArray materialBlock(const QString &code, const QList<std::pair<QString, float>> &lines)
{
    MaterialNorm norm{MaterialCode::fromText(code), {}};
    for (const auto &[line, quantity] : lines)
        norm.lines.append(normEntryFromText(line, quantity));
    return materialNormBytes(norm);
}

} // namespace

class TestRecipeEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder;
    // Read again at each lookup through the lambda given to the editor, so changes made during a
    // test show at once.
    QList<RawMaterial> m_materials;
    std::unique_ptr<RecipeEditor> m_editor;

    // m_folder ends with a slash, so a plain concatenation gives the file path.
    QString file(const QString &name) const { return m_folder + name; }
    QByteArray content(const QString &name) const
    {
        QFile f(file(name));
        // An absent or unreadable file yields an empty array, which lets tests compare contents
        // without checking existence first.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTableView *grid() const { return m_editor->findChild<QTableView *>(u"recipeGrid"_s); }
    // A read-only value is a QLabel and an editable one a QLineEdit, so the label is tried first.
    // The name must match one of the two, since the edit is dereferenced unchecked.
    QString field(const QString &name) const
    {
        if (auto *label = m_editor->findChild<QLabel *>(name))
            return label->text();
        return m_editor->findChild<QLineEdit *>(name)->text();
    }
    QString cell(int row, int column) const { return grid()->model()->index(row, column).data().toString(); }
    QStringList row(int r) const
    {
        QStringList texts;
        // Collects every column, so a whole line is compared at once, empty cells included.
        for (int column = 0; column < RecipeLine::ColumnCount; ++column)
            texts.append(cell(r, column));
        return texts;
    }

    // Types into a cell as the user does: F2, the text, Enter.
    void type(int r, int column, const QString &text)
    {
        grid()->setFocus();
        grid()->setCurrentIndex(grid()->model()->index(r, column));
        QCOMPARE(grid()->currentIndex().column(), column);
        QTest::keyClick(grid(), Qt::Key_F2);
        // The last visible line edit wins, which skips editors already closed but not yet deleted.
        QLineEdit *editor = nullptr; // closed editors linger until deleted later
        for (QLineEdit *candidate : grid()->viewport()->findChildren<QLineEdit *>())
            editor = candidate->isVisible() ? candidate : editor;
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The QPointer goes null if the editor is deleted, so the wait ends whether the editor is
        // hidden or destroyed.
        const QPointer<QLineEdit> open(editor);
        QTRY_VERIFY(!open || !open->isVisible()); // Enter commits from the event loop
    }
    void setCoefficient(const QString &text)
    {
        auto *edit = m_editor->findChild<QLineEdit *>(u"coefficient"_s);
        edit->setFocus();
        // Selecting all makes the typed text replace the value, and Enter applies it to the
        // figures.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void setCurrentPrice(const QString &text)
    {
        // Alt+A makes the current price editable; the read-only check confirms the shortcut worked
        // before typing.
        QTest::keyClick(m_editor.get(), Qt::Key_A, Qt::AltModifier);
        auto *edit = m_editor->findChild<QLineEdit *>(u"currentPrice"_s);
        QVERIFY(!edit->isReadOnly());
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Runs the steps while the editor is open; closes it should they leave it open.
    template<typename Open>
    std::optional<RecipeOutcome> whileOpen(Open open, std::function<void()> steps)
    {
        // The timer must be set before open() because open() blocks in the dialog's loop until it
        // closes. The callback then runs inside that loop. A failing check returns only from this
        // lambda, and the rejection below still lets open() return.
        QTimer::singleShot(0, this, [this, steps] {
            QTRY_VERIFY(m_editor->isVisible());
            QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
            steps();
            if (m_editor->isVisible()) {
                qWarning("the editor was still open after the steps");
                m_editor->done(QDialog::Rejected);
            }
        });
        return open();
    }
    std::optional<RecipeOutcome> editDish(int code, double price, std::function<void()> steps)
    {
        // Every dish recipe here is for "Guláš"; only the dish number and current price vary.
        return whileOpen([&] { return m_editor->editDishRecipe(code, u"Guláš"_s, price); }, steps);
    }
    std::optional<RecipeOutcome> editMaterial(const QString &code, std::function<void()> steps)
    {
        // Raw-material recipes use the name "Jíška" and a price of 40.
        return whileOpen(
            [&] { return m_editor->editMaterialRecipe(MaterialCode::fromText(code), u"Jíška"_s, 40); },
            steps);
    }
    void escape() { QTest::keyClick(grid(), Qt::Key_Escape); }

    // F7 in the grid, the steps while the picker is open; it is cancelled
    // should they leave it open.
    void pick(std::function<void(MaterialPicker *, QTableWidget *, QLineEdit *)> steps)
    {
        // F7 opens the picker modally from the key handler, so the steps are queued before the key
        // press and find the picker as the active modal widget.
        QTimer::singleShot(0, this, [this, steps] {
            MaterialPicker *picker = nullptr;
            QTRY_VERIFY((picker = qobject_cast<MaterialPicker *>(QApplication::activeModalWidget())));
            picker->activateWindow(); // offscreen, the editor may keep the activation
            QTRY_VERIFY(picker->isActiveWindow());
            steps(picker, picker->findChild<QTableWidget *>(u"materialList"_s),
                  picker->findChild<QLineEdit *>(u"filterEdit"_s));
            if (picker->isVisible()) {
                qWarning("the picker was still open after the steps");
                picker->reject();
            }
        });
        QTest::keyClick(grid(), Qt::Key_F7);
    }
    static QStringList listed(QTableWidget *list)
    {
        QStringList codes;
        for (int r = 0; r < list->rowCount(); ++r)
            codes.append(list->item(r, 0)->text());
        return codes;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.path() + u"/"_s;
        QFile::remove(file(u"njidla.nrm"_s));
        QFile::remove(file(u"nsurov.nrm"_s));
        // Prices and units used in the worked numbers below. SY1 costs 40 per unit 1, shown as
        // "kg", VE3 3.5, MA12 14.9, JI1 40 and OM2 60.
        m_materials = {material(u"SY1"_s, u"Sýr eidam"_s, 1, 40), material(u"VE3"_s, u"Vejce"_s, 0, 3.5f),
                       material(u"MA12"_s, u"Mouka hladká"_s, 1, 14.9f),
                       material(u"JI1"_s, u"Jíška"_s, 1, 40), material(u"OM2"_s, u"Omáčka"_s, 2, 60)};
        m_editor = std::make_unique<RecipeEditor>(m_folder, [this] { return m_materials; });
    }
    // Destroying the editor after each test lets init() build a fresh one with no coefficient
    // carried over.
    void cleanup() { m_editor.reset(); }

    // 0,15 kg at 40,00 and 2 ks at 3,50; coefficient 2,5; current price 30.
    void workedExampleIsSavedAsTyped()
    {
        MessageRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        // Cost 0,15×40=6,00 plus 2×3,50=7,00 gives 13,00, and coefficient 2,5 recommends 32,50
        // with 19,50 profit. Current price 30 gives a margin of 30/13=2,31 and a profit of 17,00,
        // shown green.
        const auto result = editDish(12, 45, [&] {
            QCOMPARE(m_editor->windowTitle(), u"Norma [12]-Guláš"_s);
            QCOMPARE(field(u"totalCost"_s), u"0"_s);
            QCOMPARE(field(u"currentPrice"_s), u"45,00 "_s);
            type(0, RecipeLine::Code, u"SY001"_s);
            type(0, RecipeLine::Quantity, u"0,15"_s);
            QCOMPARE(row(0),
                     (QStringList{u"SY1"_s, u"Sýr eidam"_s, u"kg"_s, u"40,00"_s, u"0,15"_s, u"6,00"_s}));
            QTest::keyClick(grid(), Qt::Key_Insert);
            QCOMPARE(field(u"totalCost"_s), u"???"_s);
            QCOMPARE(grid()->currentIndex().row(), 0);
            type(0, RecipeLine::Code, u"VE3"_s);
            type(0, RecipeLine::Quantity, u"2"_s);
            QCOMPARE(cell(0, RecipeLine::Cost), u"7,00"_s);
            QCOMPARE(field(u"totalCost"_s), u"13,00 "_s);
            setCoefficient(u"2,5"_s);
            QCOMPARE(field(u"recommendedPrice"_s), u"32,50 "_s);
            QCOMPARE(field(u"recommendedProfit"_s), u"19,50 "_s);
            setCurrentPrice(u"30"_s);
            QCOMPARE(field(u"currentPrice"_s), u"30,00 "_s);
            QCOMPARE(field(u"currentMargin"_s), u"2,31 "_s);
            QCOMPARE(field(u"currentProfit"_s), u"17,00 "_s);
            const auto *profit = m_editor->findChild<QLabel *>(u"currentProfit"_s);
            QCOMPARE(profit->palette().color(QPalette::WindowText), QColor(0, 128, 0));
            QVERIFY(grid()->hasFocus());
            escape();
        });
        QVERIFY(result);
        QCOMPARE(result->price, 30.0);
        QCOMPARE(result->lineCount, 2);
        // Only the save question is asked; the block stores lines in grid order, VE3 then SY1.
        QCOMPARE(messages.texts(), QStringList{u"Uložit změny?"_s});
        QCOMPARE(content(u"njidla.nrm"_s), dishBlock(12, {{u"VE3"_s, 2}, {u"SY1"_s, 0.15f}}));

        // The coefficient stays for the next recipe; the block is shown again.
        messages.answerNext(QMessageBox::No);
        // No to the save question returns no outcome, which the check below expects.
        const auto again = editDish(12, 30, [&] {
            // The coefficient 2,5 kept from the first run gives the same recommended price for the
            // reloaded block.
            QCOMPARE(field(u"coefficient"_s), u"2,5"_s);
            QCOMPARE(row(1),
                     (QStringList{u"SY1"_s, u"Sýr eidam"_s, u"kg"_s, u"40,00"_s, u"0,15"_s, u"6,00"_s}));
            QCOMPARE(field(u"totalCost"_s), u"13,00 "_s);
            QCOMPARE(field(u"recommendedPrice"_s), u"32,50 "_s);
            escape();
        });
        QVERIFY(!again);
    }

    // The raw materials are asked at each lookup, so renamed or repriced
    // rows not yet saved show at once; a code nobody has empties the line.
    void codesAreLookedUpInTheRowsAsTheyStand()
    {
        write(u"njidla.nrm"_s, dishBlock(7, {{u"VE3"_s, 2}, {u"XX9"_s, 1}}));
        MessageRecorder messages;
        messages.answerNext(QMessageBox::No);
        editDish(7, 10, [&] {
            QCOMPARE(row(1), (QStringList{u"XX9"_s, {}, {}, {}, u"1"_s, {}}));
            QCOMPARE(field(u"totalCost"_s), u"???"_s);
            QCOMPARE(field(u"recommendedPrice"_s), u"???"_s);
            m_materials.append(material(u"XX9"_s, u"Nová surovina"_s, 7, 2));
            m_materials[1].name = u"Vejce M"_s;
            // Retyping a code looks it up again and picks up the appended XX9 (unit 7 shows as
            // "dl", 1×2,00). Retyping VE3 then shows the renamed "Vejce M", giving 7,00+2,00=9,00.
            type(1, RecipeLine::Code, u"XX9"_s);
            QCOMPARE(row(1),
                     (QStringList{u"XX9"_s, u"Nová surovina"_s, u"dl"_s, u"2,00"_s, u"1"_s, u"2,00"_s}));
            type(0, RecipeLine::Code, u"VE3"_s);
            QCOMPARE(cell(0, RecipeLine::Name), u"Vejce M"_s);
            QCOMPARE(field(u"totalCost"_s), u"9,00 "_s);
            // An unknown code blanks the line's name, unit, price and cost but keeps its quantity.
            type(0, RecipeLine::Code, u"VE4"_s);
            QCOMPARE(row(0), (QStringList{u"VE4"_s, {}, {}, {}, u"2"_s, {}}));
            QCOMPARE(field(u"totalCost"_s), u"???"_s);
            escape();
        });
    }

    void recommendedPriceBecomesCurrentInTenths()
    {
        MessageRecorder messages;
        editDish(5, 10, [&] {
            type(0, RecipeLine::Code, u"MA12"_s);
            // 14,9×2,186=32,5714, shown as 32,57; with coefficient 1 the recommended price equals
            // the cost.
            type(0, RecipeLine::Quantity, u"2,186"_s); // 32,57
            setCoefficient(u"1"_s);
            QCOMPARE(field(u"recommendedPrice"_s), u"32,57 "_s);
            // Alt+Z clicks the button. The recommended 32,57 is rounded to tenths, 32,60, and a
            // box says so; the profit is 32,60−32,57=0,03.
            QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::AltModifier); // the button clicks itself
            QTRY_COMPARE(field(u"currentPrice"_s), u"32,60 "_s);
            QCOMPARE(messages.texts(), QStringList{u"Cena byla zaokrouhlena na desítky halířů."_s});
            QCOMPARE(messages.messages().value(0).caption, u"Halíře."_s);
            QCOMPARE(field(u"currentProfit"_s), u"0,03 "_s);

            messages.clear();
            // 14,9×2,181208 comes to about 32,50. That is already in tenths, so no message is
            // shown.
            type(0, RecipeLine::Quantity, u"2,181208"_s); // 32,50
            QCOMPARE(field(u"recommendedPrice"_s), u"32,50 "_s);
            QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::AltModifier);
            QTRY_COMPARE(field(u"currentPrice"_s), u"32,50 "_s);
            QVERIFY(messages.texts().isEmpty());

            // Without a recommended price the current one stays.
            type(0, RecipeLine::Code, u"ZZ1"_s);
            QCOMPARE(field(u"recommendedPrice"_s), u"???"_s);
            auto *button = m_editor->findChild<QPushButton *>(u"toCurrentPrice"_s);
            QSignalSpy clicked(button, &QPushButton::clicked);
            QTest::keyClick(m_editor.get(), Qt::Key_Z, Qt::AltModifier);
            QVERIFY(clicked.wait());
            QCOMPARE(field(u"currentPrice"_s), u"32,50 "_s);
            QCOMPARE(field(u"currentMargin"_s), u"???"_s);
            messages.answerNext(QMessageBox::No);
            escape();
        });
    }

    void insertAndDeleteKeepTheTotalsTrue()
    {
        // SY1 0,15 (6,00) plus VE3 2 (7,00) loads as a total of 13,00.
        write(u"njidla.nrm"_s, dishBlock(3, {{u"SY1"_s, 0.15f}, {u"VE3"_s, 2}}));
        MessageRecorder messages;
        editDish(3, 30, [&] {
            QCOMPARE(field(u"totalCost"_s), u"13,00 "_s);
            grid()->setCurrentIndex(grid()->model()->index(1, 0));
            // No answer is queued and the row stays, while the recorder shows the box defaulted to
            // No. The second Delete, answered Yes, removes VE3 and leaves SY1's 6,00.
            QTest::keyClick(grid(), Qt::Key_Delete); // No is the default
            QCOMPARE(messages.messages().value(0).defaultButton, QMessageBox::No);
            QCOMPARE(grid()->model()->rowCount(), 2);
            messages.answerNext(QMessageBox::Yes);
            QTest::keyClick(grid(), Qt::Key_Delete);
            QCOMPARE(grid()->model()->rowCount(), 1);
            QCOMPARE(field(u"totalCost"_s), u"6,00 "_s);

            QTest::keyClick(grid(), Qt::Key_Insert);
            QCOMPARE(grid()->model()->rowCount(), 2);
            messages.clear();
            // With the new empty line still incomplete, a second Insert adds nothing and shows
            // this message instead.
            QTest::keyClick(grid(), Qt::Key_Insert); // refused while a line is incomplete
            QCOMPARE(grid()->model()->rowCount(), 2);
            QCOMPARE(messages.texts(), QStringList{u"Seznam obsahuje neúplný záznam!"_s});
            QCOMPARE(messages.messages().value(0).caption, u"Nelze vložit"_s);

            // The quantity of a line without a raw material cannot be chosen.
            grid()->setCurrentIndex(grid()->model()->index(0, RecipeLine::Quantity));
            QCOMPARE(grid()->currentIndex().column(), int(RecipeLine::Code));
            // From the quantity, the name column leads back to the code.
            grid()->setCurrentIndex(grid()->model()->index(1, RecipeLine::Quantity));
            grid()->setCurrentIndex(grid()->model()->index(1, RecipeLine::UnitPrice));
            QCOMPARE(grid()->currentIndex().column(), int(RecipeLine::Code));
            messages.answerNext(QMessageBox::No);
            escape();
        });
    }

    // Only complete lines are saved; empty ones are left out, and a line
    // whose code names no raw material is refused, a single one too.
    void closingChecksAndCompacts()
    {
        MessageRecorder messages;
        // Answers in order: save Yes, the invalid-line box Ok, then No on the second close.
        messages.answerNext(QMessageBox::Yes);
        messages.answerNext(QMessageBox::Ok);
        messages.answerNext(QMessageBox::No);
        const auto refused = editDish(9, 20, [&] {
            type(0, RecipeLine::Code, u"QQ5"_s);
            // The unknown code QQ5 fails the check, so the editor stays open on that line's code
            // cell.
            escape();
            QVERIFY(m_editor->isVisible());
            QCOMPARE(grid()->currentIndex(), grid()->model()->index(0, RecipeLine::Code));
            escape();
        });
        QVERIFY(!refused);
        QCOMPARE(messages.texts(),
                 (QStringList{u"Uložit změny?"_s, u"Nesprávný kód nebo nepsprávné množství."_s,
                              u"Uložit změny?"_s}));
        QCOMPARE(messages.messages().value(1).caption, u"Neplatný záznam"_s);
        // The run ended with No, so no file was ever created.
        QVERIFY(!QFile::exists(file(u"njidla.nrm"_s)));

        messages.clear();
        messages.answerNext(QMessageBox::Yes);
        messages.answerNext(QMessageBox::Ok);
        messages.answerNext(QMessageBox::Yes);
        const auto saved = editDish(9, 20, [&] {
            type(0, RecipeLine::Code, u"VE3"_s);
            // A known code with no quantity fails the same check, and the cursor goes to the
            // quantity.
            escape(); // a line without its quantity is refused there
            QCOMPARE(grid()->currentIndex(), grid()->model()->index(0, RecipeLine::Quantity));
            type(0, RecipeLine::Quantity, u"3"_s);
            // The trailing empty line is dropped on save, so only the VE3 line is written.
            QTest::keyClick(grid(), Qt::Key_Insert); // an empty line is left out
            QCOMPARE(grid()->model()->rowCount(), 2);
            escape();
        });
        QVERIFY(saved);
        QCOMPARE(saved->lineCount, 1);
        QCOMPARE(content(u"njidla.nrm"_s), dishBlock(9, {{u"VE3"_s, 3}}));
    }

    void replacingABlockLeavesTheOthers()
    {
        const QByteArray before = dishBlock(1, {{u"VE3"_s, 1}});
        const QByteArray after = dishBlock(30, {{u"MA12"_s, 0.5f}}) + dishBlock(31, {{u"SY1"_s, 2}});
        // Block 12 sits between other blocks; the save must rewrite only it and keep the bytes
        // before and after.
        write(u"njidla.nrm"_s, before + dishBlock(12, {{u"SY1"_s, 0.15f}, {u"VE3"_s, 2}}) + after);
        MessageRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        messages.answerNext(QMessageBox::Yes);
        const auto edited = editDish(12, 30, [&] {
            // Delete is answered Yes and removes SY1; VE3 moves to row 0 and gets quantity 4.
            grid()->setCurrentIndex(grid()->model()->index(0, 0));
            QTest::keyClick(grid(), Qt::Key_Delete);
            type(0, RecipeLine::Quantity, u"4"_s);
            escape();
        });
        QCOMPARE(edited ? edited->lineCount : -1, 1);
        QCOMPARE(content(u"njidla.nrm"_s), before + dishBlock(12, {{u"VE3"_s, 4}}) + after);

        // The only line emptied: the block goes.
        messages.answerNext(QMessageBox::Yes);
        messages.answerNext(QMessageBox::Yes);
        const auto emptied = editDish(12, 30, [&] {
            // Deleting the only line leaves one empty row. Saving it removes block 12 entirely
            // rather than writing an empty block.
            QTest::keyClick(grid(), Qt::Key_Delete);
            QCOMPARE(row(0), QStringList(RecipeLine::ColumnCount));
            escape();
        });
        QCOMPARE(emptied ? emptied->lineCount : -1, 0);
        QCOMPARE(content(u"njidla.nrm"_s), before + after);
    }

    void heldNormFileIsRefusedAndTheRecipeKept()
    {
        const QByteArray stored = dishBlock(4, {{u"VE3"_s, 1}});
        write(u"njidla.nrm"_s, stored);
        auto reader = std::make_unique<SharedFile>(file(u"njidla.nrm"_s));
        // The reader allows others only to read, so the editor's write fails until the reader is
        // released.
        QCOMPARE(reader->open(FileAccess::Read, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
        MessageRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        messages.answerNext(QMessageBox::Ok);
        messages.answerNext(QMessageBox::Yes);
        // Answers: Yes to save, Ok to the write error, and Yes again after the reader is gone.
        const auto result = editDish(4, 30, [&] {
            type(0, RecipeLine::Quantity, u"5"_s);
            // The failed save keeps the editor open with the edited quantity, and the file keeps
            // its old bytes.
            escape();
            QVERIFY(m_editor->isVisible());
            QCOMPARE(content(u"njidla.nrm"_s), stored);
            QCOMPARE(cell(0, RecipeLine::Quantity), u"5"_s);
            // Releasing the reader lets the second save succeed.
            reader.reset();
            escape();
        });
        QCOMPARE(messages.messages().value(1).caption, u"Chyba při zápisu do souboru"_s);
        QVERIFY2(messages.texts().value(1).startsWith(u"Nebylo možné zapsat data\r\n"_s),
                 qPrintable(messages.texts().value(1)));
        QVERIFY(result);
        QCOMPARE(content(u"njidla.nrm"_s), dishBlock(4, {{u"VE3"_s, 5}}));
    }

    // A norm file another program holds, or a raw-material norm file with a
    // damaged tail (its composites unknown), is not shown as an empty recipe
    // that Yes would write over the block.
    void aNormFileThatCannotBeReadIsNotEdited_data()
    {
        // Each row names the file to spoil, whether it is held or damaged, and a fragment the
        // single message must contain.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("reported");
        QTest::newRow("dish norms held") << u"njidla.nrm"_s << true << u"používá jiný program"_s;
        QTest::newRow("raw-material norms held") << u"nsurov.nrm"_s << true << u"používá jiný program"_s;
        QTest::newRow("raw-material norms damaged") << u"nsurov.nrm"_s << false << u"nesrovnalosti"_s;
    }
    void aNormFileThatCannotBeReadIsNotEdited()
    {
        QFETCH(QString, name);
        QFETCH(bool, held);
        QFETCH(QString, reported);
        const bool dish = name == u"njidla.nrm";
        QByteArray stored
            = dish ? dishBlock(4, {{u"VE3"_s, 1}}) : materialBlock(u"JI1"_s, {{u"MA12"_s, 0.5f}});
        if (!held)
            stored += '\x01'; // a block cut short
        write(name, stored);
        SharedFile holder(file(name));
        if (held)
            QCOMPARE(holder.open(FileAccess::ReadWrite, FileSharing::Exclusive), OpenOutcome::Opened);
        MessageRecorder messages;
        // This only closes the editor if it did open, so the test finishes either way. The
        // expected path is a refusal before the dialog opens.
        QTimer::singleShot(0, m_editor.get(), [this] {
            if (m_editor->isVisible())
                m_editor->done(QDialog::Rejected);
        });
        const auto result
            = dish ? m_editor->editDishRecipe(4, u"Guláš"_s, 30)
                   : m_editor->editMaterialRecipe(MaterialCode::fromText(u"JI1"_s), u"Jíška"_s, 40);
        QVERIFY(!result);
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts()[0].contains(reported), qPrintable(messages.texts()[0]));
        QCOMPARE(messages.messages()[0].caption, u"Normy"_s);
        holder.close();
        // The file is compared after the holder closes, proving the refused edit wrote nothing.
        QCOMPARE(content(name), stored);
    }

    // A composite raw material's recipe: composites are neither offered
    // by the picker nor found by their code, and its own block is replaced.
    void compositeRecipeUsesNoComposite()
    {
        const QByteArray other = materialBlock(u"OM2"_s, {{u"MA12"_s, 0.1f}});
        // JI1 and OM2 both have blocks, so both are composites when editing JI1's recipe.
        write(u"nsurov.nrm"_s, materialBlock(u"JI1"_s, {{u"MA12"_s, 0.5f}}) + other);
        MessageRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        const auto result = editMaterial(u"JI1"_s, [&] {
            QCOMPARE(m_editor->windowTitle(), u"Norma [JI1]-Jíška"_s);
            QCOMPARE(row(0),
                     (QStringList{u"MA12"_s, u"Mouka hladká"_s, u"kg"_s, u"14,90"_s, u"0,5"_s, u"7,45"_s}));
            // OM2 is a composite, so its code finds no raw material and the name stays empty.
            type(0, RecipeLine::Code, u"OM2"_s);
            QCOMPARE(cell(0, RecipeLine::Name), QString());

            QStringList offered;
            pick([&](MaterialPicker *picker, QTableWidget *list, QLineEdit *filter) {
                QCOMPARE(picker->windowTitle(), u"Hledání"_s);
                QCOMPARE(picker->focusWidget(), list);
                offered = listed(list);
                // F3 moves focus to the filter; each filter narrows the list, matching by code for
                // "/E3" and by name for "hladk".
                QTest::keyClick(picker, Qt::Key_F3);
                QCOMPARE(picker->focusWidget(), filter);
                QTest::keyClicks(filter, u"/E3"_s);
                QCOMPARE(listed(list), QStringList{u"VE3"_s});
                filter->clear();
                QTest::keyClicks(filter, u"hladk"_s);
                QCOMPARE(listed(list), QStringList{u"MA12"_s});
                // Enter in the filter moves focus to the list, and Enter there picks the current
                // row and closes the picker.
                QTest::keyClick(filter, Qt::Key_Return); // to the list
                QCOMPARE(picker->focusWidget(), list);
                QTest::keyClick(list, Qt::Key_Return); // picks
                QVERIFY(!picker->isVisible());
            });
            // The picker offers only non-composites, in m_materials order. The picked MA12 keeps
            // the line's quantity 0,5, so the cost is 14,90×0,5=7,45.
            QCOMPARE(offered, (QStringList{u"SY1"_s, u"VE3"_s, u"MA12"_s}));
            QCOMPARE(row(0),
                     (QStringList{u"MA12"_s, u"Mouka hladká"_s, u"kg"_s, u"14,90"_s, u"0,5"_s, u"7,45"_s}));
            type(0, RecipeLine::Quantity, u"0,2"_s);
            escape();
        });
        QVERIFY(result);
        // JI1's block is rewritten with the new quantity and OM2's block is left as it was.
        QCOMPARE(content(u"nsurov.nrm"_s), materialBlock(u"JI1"_s, {{u"MA12"_s, 0.2f}}) + other);
    }

    void dishRecipesMayUseComposites()
    {
        write(u"nsurov.nrm"_s, materialBlock(u"JI1"_s, {{u"MA12"_s, 0.5f}}));
        MessageRecorder messages;
        messages.answerNext(QMessageBox::No);
        editDish(2, 10, [&] {
            QStringList offered;
            pick([&](MaterialPicker *, QTableWidget *list, QLineEdit *) {
                offered = listed(list);
                QTest::keyClick(list, Qt::Key_Escape);
            });
            // A dish recipe is offered every raw material, composites included.
            QCOMPARE(offered, (QStringList{u"SY1"_s, u"VE3"_s, u"MA12"_s, u"JI1"_s, u"OM2"_s}));
            // Escape in the list cancels the picker and leaves the code cell unchanged.
            QCOMPARE(cell(0, RecipeLine::Code), QString()); // cancelled: nothing written
            type(0, RecipeLine::Code, u"JI1"_s);
            // A composite's code is found in a dish recipe, unlike in a composite's own recipe.
            QCOMPARE(cell(0, RecipeLine::Name), u"Jíška"_s);
            escape();
        });
    }
};

QTEST_MAIN(TestRecipeEditor)
#include "test_recipeeditor.moc"
