#include "splittabledialog.h"

#include "core/records/dishlookup.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablesplit.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"
#include "core/text/textroutines.h"
#include "registerprinting.h"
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

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

constexpr int MarkedRole = Qt::UserRole + 1;

// Marked pieces are blue, navy while selected, with white text.
class MarkedRowDelegate : public DigitColumnDelegate
{
public:
    MarkedRowDelegate(bool digits, QObject *parent)
        : DigitColumnDelegate(parent),
          m_digits(digits)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem look = option;
        if (index.data(MarkedRole).toBool()) {
            const QColor fill
                = option.state & QStyle::State_Selected ? QColor(Qt::darkBlue) : QColor(Qt::blue);
            look.palette.setColor(QPalette::Highlight, fill);
            look.palette.setColor(QPalette::HighlightedText, Qt::white);
            look.palette.setColor(QPalette::Text, Qt::white);
            painter->fillRect(option.rect, fill);
            look.state |= QStyle::State_Selected;
        }
        if (m_digits)
            DigitColumnDelegate::paint(painter, look, index);
        else
            QStyledItemDelegate::paint(painter, look, index);
    }

private:
    bool m_digits;
};

} // namespace

SplitTableDialog::SplitTableDialog(const QString &stolyPath, const RegisterPrintContext &printing,
                                   QWidget *parent)
    : QDialog(parent),
      m_stolyPath(stolyPath),
      m_printing(printing),
      m_linesGrid(new QTableWidget(0, 4, this)),
      m_targetTableEdit(new QLineEdit(this)),
      m_markedSumLabel(new QLabel(this)),
      m_transferButton(new QPushButton(u"&Převeď (F6)"_s, this)),
      m_finishButton(new QPushButton(u"&Konec"_s, this)),
      m_printButton(new QPushButton(u"&Tisk přehledu (F8)"_s, this))
{
    setObjectName(u"splitTableDialog"_s);
    m_linesGrid->setObjectName(u"linesGrid"_s);
    m_linesGrid->setHorizontalHeaderLabels({u"Čas"_s, u"Kód"_s, u"Název"_s, u"Cena"_s});
    m_linesGrid->verticalHeader()->hide();
    m_linesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_linesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_linesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_linesGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_linesGrid->setItemDelegate(new MarkedRowDelegate(false, this));
    m_linesGrid->setItemDelegateForColumn(3, new MarkedRowDelegate(true, this));
    m_linesGrid->setMouseTracking(true);

    m_targetTableEdit->setMaxLength(5);
    m_targetTableEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,5}"_s), m_targetTableEdit));
    auto *targetLabel = new QLabel(u"Převést &na účet:"_s, this);
    targetLabel->setBuddy(m_targetTableEdit);
    m_markedSumLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_markedSumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_markedSumLabel->setMinimumWidth(90);

    auto *side = new QVBoxLayout;
    side->addWidget(targetLabel);
    side->addWidget(m_targetTableEdit);
    side->addWidget(m_markedSumLabel);
    side->addWidget(m_transferButton);
    side->addWidget(new QLabel(u"Označené položky (Klávesa INS) budou převedeny"_s, this));
    side->addWidget(m_printButton);
    side->addStretch(1);
    side->addWidget(m_finishButton);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_linesGrid, 1);
    layout->addLayout(side);
    resize(640, 420);

    for (QPushButton *button : {m_transferButton, m_finishButton, m_printButton})
        button->setAutoDefault(false);
    connect(m_transferButton, &QPushButton::clicked, this, &SplitTableDialog::transfer);
    connect(m_finishButton, &QPushButton::clicked, this, &SplitTableDialog::reject);
    connect(m_printButton, &QPushButton::clicked, this, &SplitTableDialog::printOverview);
    m_linesGrid->installEventFilter(this);
    m_targetTableEdit->installEventFilter(this);
}

SplitTableDialog::~SplitTableDialog()
{
    closeWorkFile();
}

void SplitTableDialog::closeWorkFile()
{
    m_source.reset();
    if (!m_workFile)
        return;
    const QString path = m_workFile->path();
    m_workFile.reset();
    QFile::remove(path);
}

bool SplitTableDialog::loadSplit(const QString &tableName, int splitNumber)
{
    m_sourceName = paddedTableName(tableName);
    closeWorkFile();
    m_workFile = std::make_unique<SharedFile>(m_stolyPath + m_sourceName
                                              + QString::fromUtf16(TableFile::SplitWorkExt));
    if (m_workFile->open(FileAccess::ReadWrite, FileSharing::Exclusive, FileCreation::CreateTruncate)
        != OpenOutcome::Opened) {
        m_workFile.reset();
        showMessage(this, u"Vytvoření pomocného souboru selhalo"_s, u"Chyba souborů"_s, MessageIcon::Error);
        return false;
    }
    setWindowTitle(u"Rozdělení stolu %1"_s.arg(m_sourceName));
    if (!expandTable(tableFilePath(m_stolyPath, m_sourceName, QString::fromUtf16(TableFile::OpenExt))))
        return false;
    m_targetTableEdit->setText(proposedSplitTarget(m_sourceName, splitNumber));
    m_splitNumber = splitNumber;
    return true;
}

bool SplitTableDialog::expandTable(const QString &path)
{
    m_marked.clear();
    m_pieces.clear();
    m_linesGrid->setRowCount(0);
    updateMarkedSum();
    m_source = std::make_unique<SharedFile>(path);
    if (m_source->open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead) != OpenOutcome::Opened) {
        m_source.reset();
        showMessage(this, u"Stůl nebylo možné načíst"_s, u"Nelze rozdělovat"_s, MessageIcon::Error);
        return false;
    }
    const qint64 size = m_source->device().size();
    m_pieces = Talirex::expandTable(readItemRecords(m_source->device()).records);
    QByteArray work;
    for (const ItemRecord &piece : m_pieces)
        work += piece.toBytes();
    m_workFile->device().write(work);
    m_workFile->device().flush();
    if (size == 0) {
        m_source.reset();
        removeSharedFile(path); // nothing left on the table
        return false;
    }
    if (m_pieces.isEmpty()) {
        showMessage(this, u"Rozdělování nemá smysl"_s, u"Nelze rozdělit"_s, MessageIcon::Information);
        return false;
    }
    m_linesGrid->setRowCount(int(m_pieces.size()));
    for (int row = 0; row < m_pieces.size(); ++row) {
        const ItemRecord &piece = m_pieces[row];
        const QString name = lookupDish(m_printing.menu, piece.code).name;
        const QStringList texts{czechLongTime(dateTimeFromDouble(piece.writtenAt).time()),
                                QString::number(piece.code), name, moneyText(piece.price)};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            item->setToolTip(name);
            if (column < 2)
                item->setTextAlignment(Qt::AlignCenter);
            m_linesGrid->setItem(row, column, item);
        }
    }
    m_linesGrid->selectRow(0);
    return true;
}

void SplitTableDialog::toggleMark(int row)
{
    if (row < 0 || row >= m_pieces.size())
        return;
    const int piece = row + 1;
    if (!m_marked.remove(piece))
        m_marked.insert(piece);
    const bool marked = m_marked.contains(piece);
    for (int column = 0; column < 4; ++column)
        m_linesGrid->item(row, column)->setData(MarkedRole, marked);
    if (row + 1 < m_linesGrid->rowCount())
        m_linesGrid->selectRow(row + 1);
    updateMarkedSum();
}

void SplitTableDialog::updateMarkedSum()
{
    float sum = 0;
    for (int piece : std::as_const(m_marked))
        sum += m_pieces.value(piece - 1).price;
    m_markedSumLabel->setText(moneyText(sum));
    m_transferButton->setEnabled(sum > 0);
}

bool SplitTableDialog::checkTarget()
{
    const QString target = trimTrailingSpaces(m_targetTableEdit->text());
    if (target.isEmpty()) {
        showMessage(this, u"Neplatný název stolu!"_s, u"Nelze převést"_s, MessageIcon::Warning);
        return false;
    }
    if (QFileInfo::exists(tableFilePath(m_stolyPath, target, QString::fromUtf16(TableFile::OpenExt)))) {
        showMessage(this, u"Stůl %1 je již obsazen"_s.arg(removeSpaces(target)), u"Nelze převést"_s,
                    MessageIcon::Warning);
        return false;
    }
    return true;
}

void SplitTableDialog::transfer()
{
    if (!m_transferButton->isEnabled())
        return;
    if (!checkTarget()) {
        m_targetTableEdit->setFocus();
        return;
    }
    m_source.reset(); // the transfer moves the file itself
    const TransferOutcome outcome
        = transferSplitPieces(m_stolyPath, m_sourceName, m_targetTableEdit->text(), m_pieces, m_marked);
    if (outcome != TransferOutcome::Transferred)
        showMessage(this, u"Při převodu došlo k chybě."_s, u"Nelze převést"_s, MessageIcon::Error);
    const bool nothingLeft = outcome == TransferOutcome::Transferred
                             && !QFileInfo::exists(tableFilePath(m_stolyPath, m_sourceName,
                                                                 QString::fromUtf16(TableFile::OpenExt)));
    if (nothingLeft) {
        accept(); // every piece has moved
        return;
    }
    if (loadSplit(m_sourceName, m_splitNumber + (outcome == TransferOutcome::Transferred ? 1 : 0)))
        m_targetTableEdit->setFocus();
    else
        accept();
}

void SplitTableDialog::printOverview()
{
    const SlotPrintResult result
        = printSplitOverview(m_printing, m_stolyPath + m_sourceName, m_targetTableEdit->text(), m_pieces);
    if (result.status == SlotPrintResult::Status::SlotNotUsed)
        showMessage(this, u"Přehled není možno vytisknout"_s, u"Tiskárna nebyla nastavena"_s,
                    MessageIcon::Information);
    else if (result.status == SlotPrintResult::Status::Failed)
        showMessage(this, u"Chyba tiskárny"_s, u"Nelze tisknout"_s, MessageIcon::Error);
}

bool SplitTableDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_linesGrid && key->key() == Qt::Key_Insert) {
            toggleMark(m_linesGrid->currentRow());
            return true;
        }
        if (watched == m_targetTableEdit && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_linesGrid->setFocus();
            return true;
        }
        if (watched == m_targetTableEdit && key->key() == Qt::Key_Escape) {
            if (m_targetTableEdit->text().isEmpty())
                reject();
            else
                m_targetTableEdit->clear();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == m_targetTableEdit && isVisible()) {
        // Moving on from the target field checks it; ending the dialog does not.
        QWidget *next = QApplication::focusWidget();
        if (next && next != m_finishButton && isAncestorOf(next) && !checkTarget())
            m_targetTableEdit->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void SplitTableDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        m_targetTableEdit->setFocus();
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

void SplitTableDialog::hideEvent(QHideEvent *event)
{
    closeWorkFile();
    QDialog::hideEvent(event);
}

} // namespace Talirex
