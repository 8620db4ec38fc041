/*
 * Splits one table's open order between accounts. LoadSplit creates an exclusive work file beside
 * the table, and ExpandTable holds the table file, breaks its records into single pieces, writes
 * them to the work file and lists them in the grid. Insert toggles a piece's mark in m_marked, and
 * UpdateMarkedSum keeps the sum and the transfer button in step with it. transfer checks that the
 * target is free, releases the table file, moves the marked pieces, and then either ends the
 * dialog or reloads what is left with the next proposed target. closeWorkFile, run on hide and in
 * the destructor, releases both files and deletes the work file.
 */
#include "tabledivide.h"

#include "registerprinting.h"

#include "core/text/datetimeformat.h"
#include "core/records/dishlookup.h"
#include "core/text/numbertext.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablesplit.h"
#include "core/text/textroutines.h"
#include "ui/digitcolumndelegate.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Talirex {

namespace {

// Item data role holding a piece's marked flag; toggleMark writes it on all four cells of a row
// and the delegate reads it.
constexpr int MarkedRole = Qt::UserRole + 1;

// Marked pieces are blue, navy while selected, with white text.
class MarkedRowDelegate : public DigitColumnDelegate
{
public:
    // `digits` picks DigitColumnDelegate painting (the price column) or plain QStyledItemDelegate
    // painting for the other columns.
    MarkedRowDelegate(bool digits, QObject *parent)
        : DigitColumnDelegate(parent), m_digits(digits)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The copy is changed, so the view's own option and palette stay untouched for other
        // cells.
        QStyleOptionViewItem look = option;
        if (index.data(MarkedRole).toBool()) {
            const QColor fill = option.state & QStyle::State_Selected ? QColor(Qt::darkBlue) : QColor(Qt::blue);
            look.palette.setColor(QPalette::Highlight, fill);
            look.palette.setColor(QPalette::HighlightedText, Qt::white);
            look.palette.setColor(QPalette::Text, Qt::white);
            // The cell is filled before painting and then forced to the selected state, so the
            // style draws the text with the overridden highlight colours: blue for a marked piece,
            // dark blue when it is also the selected row.
            painter->fillRect(option.rect, fill);
            look.state |= QStyle::State_Selected;
        }
        // When digits is false, DigitColumnDelegate's own painting is skipped and the base class
        // paints the cell.
        if (m_digits)
            DigitColumnDelegate::paint(painter, look, index);
        else
            QStyledItemDelegate::paint(painter, look, index);
    }

private:
    bool m_digits;
};

} // namespace

TTableDivide::TTableDivide(const QString &stolyPath, const RegisterPrintContext &printing, QWidget *parent)
    : QDialog(parent)
    , m_stolyPath(stolyPath)
    , m_printing(printing)
    , SelectGrid(new QTableWidget(0, 4, this))
    , StulNum(new QLineEdit(this))
    , Money(new QLabel(this))
    , TransIt(new QPushButton(u"&Převeď (F6)"_qs, this))
    , EndOfTrans(new QPushButton(u"&Konec"_qs, this))
    , m_printButton(new QPushButton(u"&Tisk přehledu (F8)"_qs, this))
{
    setObjectName(u"TTableDivide"_qs);
    SelectGrid->setObjectName(u"SelectGrid"_qs);
    SelectGrid->setHorizontalHeaderLabels({u"Čas"_qs, u"Kód"_qs, u"Název"_qs, u"Cena"_qs});
    SelectGrid->verticalHeader()->hide();
    SelectGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SelectGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SelectGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SelectGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Every column gets the plain marked painter; column 3 (price) gets the digit painter in its
    // place.
    SelectGrid->setItemDelegate(new MarkedRowDelegate(false, this));
    SelectGrid->setItemDelegateForColumn(3, new MarkedRowDelegate(true, this));
    SelectGrid->setMouseTracking(true);

    // The target account is typed as at most five digits; the validator accepts an empty field,
    // and checkTarget refuses it.
    StulNum->setMaxLength(5);
    StulNum->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,5}"_qs), StulNum));
    auto *targetLabel = new QLabel(u"Převést &na účet:"_qs, this);
    targetLabel->setBuddy(StulNum);
    Money->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Money->setMinimumWidth(90);

    auto *side = new QVBoxLayout;
    side->addWidget(targetLabel);
    side->addWidget(StulNum);
    side->addWidget(Money);
    side->addWidget(TransIt);
    side->addWidget(new QLabel(u"Označené položky (Klávesa INS) budou převedeny"_qs, this));
    side->addWidget(m_printButton);
    side->addStretch(1);
    side->addWidget(EndOfTrans);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(SelectGrid, 1);
    layout->addLayout(side);
    resize(640, 420);

    // Without auto-default, Enter clicks no button; keyPressEvent also swallows it.
    for (QPushButton *button : {TransIt, EndOfTrans, m_printButton})
        button->setAutoDefault(false);
    connect(TransIt, &QPushButton::clicked, this, &TTableDivide::transfer);
    connect(EndOfTrans, &QPushButton::clicked, this, &TTableDivide::reject);
    connect(m_printButton, &QPushButton::clicked, this, &TTableDivide::printOverview);
    // The filter gives Insert on the grid and Enter, Escape and focus-out on the target field
    // their meaning here.
    SelectGrid->installEventFilter(this);
    StulNum->installEventFilter(this);
}

TTableDivide::~TTableDivide()
{
    // The table file and the work file are released even when the dialog is destroyed without
    // being hidden first.
    closeWorkFile();
}

void TTableDivide::closeWorkFile()
{
    // The table file is released on every call; the early return below only skips the work file
    // part, so repeated calls are harmless.
    m_source.reset();
    if (!m_workFile)
        return;
    // The path is read before reset destroys the file object, and the file is deleted only after
    // it is closed.
    const QString path = m_workFile->path();
    m_workFile.reset();
    QFile::remove(path);
}

bool TTableDivide::LoadSplit(const QString &tableName, int splitNumber)
{
    m_sourceName = paddedTableName(tableName);
    closeWorkFile();
    // The stolyPath is joined directly to the name, so it must end with a separator. The exclusive
    // create-and-truncate open makes a second split of the same table fail here.
    m_workFile = std::make_unique<SharedFile>(m_stolyPath + m_sourceName + QString::fromUtf16(TableFile::SplitWorkExt));
    if (m_workFile->open(FileAccess::ReadWrite, FileSharing::Exclusive, FileCreation::CreateTruncate)
        != OpenOutcome::Opened) {
        m_workFile.reset();
        ShowMessage(this, u"Vytvoření pomocného souboru selhalo"_qs, u"Chyba souborů"_qs, MessageIcon::Error);
        return false;
    }
    setWindowTitle(u"Rozdělení stolu %1"_qs.arg(m_sourceName));
    if (!ExpandTable(tableFilePath(m_stolyPath, m_sourceName, QString::fromUtf16(TableFile::OpenExt))))
        return false;
    // The proposed target depends on the split number, which transfer raises after each successful
    // move.
    StulNum->setText(proposedSplitTarget(m_sourceName, splitNumber));
    m_splitNumber = splitNumber;
    return true;
}

bool TTableDivide::ExpandTable(const QString &path)
{
    // Marks, pieces, rows and the sum are cleared first, so any failure below leaves an empty grid
    // and a disabled transfer button.
    m_marked.clear();
    m_pieces.clear();
    SelectGrid->setRowCount(0);
    UpdateMarkedSum();
    m_source = std::make_unique<SharedFile>(path);
    // The table stays open while the dialog runs, and other programs may only read it.
    if (m_source->open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead) != OpenOutcome::Opened) {
        m_source.reset();
        ShowMessage(this, u"Stůl nebylo možné načíst"_qs, u"Nelze rozdělovat"_qs, MessageIcon::Error);
        return false;
    }
    // The size is taken before reading, so an empty table file can be told apart from one whose
    // records give no pieces.
    const qint64 size = m_source->device().size();
    // The qualified call reaches the free function, not this member of the same name.
    m_pieces = Talirex::ExpandTable(readItemRecords(m_source->device()).items);
    QByteArray work;
    for (const ItemRecord &piece : m_pieces)
        work += piece.toBytes();
    m_workFile->device().write(work);
    m_workFile->device().flush();
    // An empty table file is deleted and loading fails without a message, so a caller such as
    // transfer simply ends the dialog.
    if (size == 0) {
        m_source.reset();
        removeSharedFile(path); // nothing left on the table
        return false;
    }
    if (m_pieces.isEmpty()) {
        ShowMessage(this, u"Rozdělování nemá smysl"_qs, u"Nelze rozdělit"_qs, MessageIcon::Information);
        return false;
    }
    SelectGrid->setRowCount(int(m_pieces.size()));
    for (int row = 0; row < m_pieces.size(); ++row) {
        const ItemRecord &piece = m_pieces[row];
        // Each row shows the write time, the code, the menu name and the price, and the name is
        // also the tooltip of every cell.
        const QString name = LookupDish(m_printing.menu, piece.code).name;
        const QStringList texts{CzechLongTime(dateTimeFromDouble(piece.writtenAt).time()),
                                QString::number(piece.code), name, MoneyText(piece.price)};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            item->setToolTip(name);
            if (column < 2)
                item->setTextAlignment(Qt::AlignCenter);
            SelectGrid->setItem(row, column, item);
        }
    }
    SelectGrid->selectRow(0);
    return true;
}

void TTableDivide::toggleMark(int row)
{
    if (row < 0 || row >= m_pieces.size())
        return;
    // Pieces are numbered from 1: row 0 is piece 1. UpdateMarkedSum undoes this with piece - 1.
    const int piece = row + 1;
    // When removal finds nothing, the piece was unmarked, so it is inserted; each call flips the
    // mark.
    if (!m_marked.remove(piece))
        m_marked.insert(piece);
    const bool marked = m_marked.contains(piece);
    for (int column = 0; column < 4; ++column)
        SelectGrid->item(row, column)->setData(MarkedRole, marked);
    // The selection moves down so that repeated Insert marks consecutive pieces; on the last row
    // it stays put.
    if (row + 1 < SelectGrid->rowCount())
        SelectGrid->selectRow(row + 1);
    UpdateMarkedSum();
}

void TTableDivide::UpdateMarkedSum()
{
    // For example, marked pieces priced 12.50 and 30 show 42.50 and enable transfer. Marks whose
    // prices add up to 0 or less leave it disabled.
    float sum = 0;
    for (int piece : std::as_const(m_marked))
        sum += m_pieces.value(piece - 1).price;
    Money->setText(MoneyText(sum));
    TransIt->setEnabled(sum > 0);
}

bool TTableDivide::checkTarget()
{
    const QString target = TrimTrailingSpaces(StulNum->text());
    if (target.isEmpty()) {
        ShowMessage(this, u"Neplatný název stolu!"_qs, u"Nelze převést"_qs, MessageIcon::Warning);
        return false;
    }
    // A target whose open table file already exists is occupied. The same path is tested after a
    // transfer to learn whether the source table is gone.
    if (QFileInfo::exists(tableFilePath(m_stolyPath, target, QString::fromUtf16(TableFile::OpenExt)))) {
        ShowMessage(this, u"Stůl %1 je již obsazen"_qs.arg(RemoveSpaces(target)), u"Nelze převést"_qs,
                    MessageIcon::Warning);
        return false;
    }
    return true;
}

void TTableDivide::transfer()
{
    // F6 calls this directly, so the disabled state of the button must be checked here as well.
    if (!TransIt->isEnabled())
        return;
    // An empty or occupied target keeps the pieces where they are and returns the focus to the
    // field.
    if (!checkTarget()) {
        StulNum->setFocus();
        return;
    }
    m_source.reset(); // the transfer moves the file itself
    const TransferOutcome outcome =
        transferSplitPieces(m_stolyPath, m_sourceName, StulNum->text(), m_pieces, m_marked);
    // A failed transfer is reported, but the table is still reloaded below, with the same split
    // number.
    if (outcome != TransferOutcome::Transferred)
        ShowMessage(this, u"Při převodu došlo k chybě."_qs, u"Nelze převést"_qs, MessageIcon::Error);
    // The dialog ends only after a successful transfer has removed the source table's open file.
    const bool nothingLeft = outcome == TransferOutcome::Transferred
                             && !QFileInfo::exists(tableFilePath(m_stolyPath, m_sourceName,
                                                                 QString::fromUtf16(TableFile::OpenExt)));
    if (nothingLeft) {
        accept(); // every piece has moved
        return;
    }
    // The table is reloaded from disk so that the remaining pieces are listed again and the next
    // target is proposed. If nothing can be loaded, the dialog ends.
    if (LoadSplit(m_sourceName, m_splitNumber + (outcome == TransferOutcome::Transferred ? 1 : 0)))
        StulNum->setFocus();
    else
        accept();
}

void TTableDivide::printOverview()
{
    const SlotPrintResult result = PrintSplitOverview(m_printing, m_stolyPath + m_sourceName, StulNum->text(),
                                                      m_pieces);
    // A print result other than these two is passed over in silence.
    if (result.status == SlotPrintResult::Status::SlotNotUsed)
        ShowMessage(this, u"Přehled není možno vytisknout"_qs, u"Tiskárna nebyla nastavena"_qs,
                    MessageIcon::Information);
    else if (result.status == SlotPrintResult::Status::Failed)
        ShowMessage(this, u"Chyba tiskárny"_qs, u"Nelze tisknout"_qs, MessageIcon::Error);
}

bool TTableDivide::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == SelectGrid && key->key() == Qt::Key_Insert) {
            toggleMark(SelectGrid->currentRow());
            return true;
        }
        // Enter in the target field only moves to the grid and never reaches the dialog.
        if (watched == StulNum && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            SelectGrid->setFocus();
            return true;
        }
        if (watched == StulNum && key->key() == Qt::Key_Escape) {
            // The first Escape clears a typed target; Escape on an empty field ends the dialog.
            if (StulNum->text().isEmpty())
                reject();
            else
                StulNum->clear();
            return true;
        }
    }
    // The visibility test keeps hiding the dialog from running the check. Focus that leaves the
    // dialog or goes to the end button is not checked either, so a bad target can still be
    // abandoned.
    if (event->type() == QEvent::FocusOut && watched == StulNum && isVisible()) {
        // Moving on from the target field checks it; ending the dialog does not.
        QWidget *next = QApplication::focusWidget();
        if (next && next != EndOfTrans && isAncestorOf(next) && !checkTarget())
            StulNum->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void TTableDivide::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        // F2 goes back to the target field from anywhere in the dialog.
        StulNum->setFocus();
        return;
    case Qt::Key_F6:
        transfer();
        return;
    case Qt::Key_F8:
        printOverview();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return; // no default button
    default:
        QDialog::keyPressEvent(event); // Esc ends the dialog
    }
}

void TTableDivide::hideEvent(QHideEvent *event)
{
    // Accept and reject both hide the dialog, so the work file is deleted and the table released
    // as soon as the split ends, even if the object lives on.
    closeWorkFile();
    QDialog::hideEvent(event);
}

} // namespace Talirex
