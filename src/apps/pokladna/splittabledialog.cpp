/*
 * Lets the waiter move chosen pieces of a table's account to another account. A SplitSession holds
 * the pieces, their marks and the target checks; the grid only mirrors it, each cell carrying its
 * mark under MarkedRole for MarkedRowDelegate to paint. Insert toggles a piece's mark and
 * refreshes the marked sum, and only a positive sum enables the transfer. A transfer checks the
 * target, moves the marked pieces, then reloads the next split number or ends the dialog once
 * nothing is left, and hiding the dialog closes the session.
 */
#include "splittabledialog.h"

#include "core/records/dishlookup.h"
#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"
#include "core/text/textroutines.h"
#include "registerprinting.h"
#include "ui/digitcolumndelegate.h"
#include "ui/keyaction.h"
#include "ui/messagebox.h"

#include <QApplication>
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

// Item data role holding a cell's mark flag; toggleMark sets it on all four cells of a row and the
// delegate reads it.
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
            // Forcing the selected state makes the base painter use the Highlight colours just
            // set, so a marked row shows blue, or dark blue when also selected, instead of the
            // usual selection colour.
            look.state |= QStyle::State_Selected;
        }
        // Only the price column's delegate is built with digits set; the other columns get plain
        // styled painting.
        if (m_digits)
            DigitColumnDelegate::paint(painter, look, index);
        else
            QStyledItemDelegate::paint(painter, look, index);
    }

private:
    bool m_digits;
};

} // namespace

SplitTableDialog::SplitTableDialog(const QString &tablesFolder, const RegisterPrintContext &printing,
                                   QWidget *parent)
    : QDialog(parent),
      m_split(tablesFolder),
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
    // Time, code and price as wide as their texts, the name the rest.
    for (int column : {0, 1, 3})
        m_linesGrid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_linesGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_linesGrid->setItemDelegate(new MarkedRowDelegate(false, this));
    // The per-column delegate overrides the grid-wide one for column 3, so prices get digit
    // painting while every column keeps the mark colouring.
    m_linesGrid->setItemDelegateForColumn(3, new MarkedRowDelegate(true, this));
    m_linesGrid->setMouseTracking(true);

    m_targetTableEdit->setObjectName(u"targetTableEdit"_s);
    m_targetTableEdit->setMaxLength(5);
    // The pattern accepts up to five digits and also empty text; an empty target is refused later
    // by checkTarget, not here.
    m_targetTableEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,5}"_s), m_targetTableEdit));
    auto *targetLabel = new QLabel(u"Převést &na účet:"_s, this);
    targetLabel->setBuddy(m_targetTableEdit);
    m_markedSumLabel->setObjectName(u"markedSumLabel"_s);
    m_markedSumLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_markedSumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_markedSumLabel->setMinimumWidth(90);
    m_transferButton->setObjectName(u"transferButton"_s);

    auto *side = new QVBoxLayout;
    side->addWidget(targetLabel);
    side->addWidget(m_targetTableEdit);
    side->addWidget(m_markedSumLabel);
    side->addWidget(m_transferButton);
    auto *explanation = new QLabel(u"Označené položky (Klávesa INS) budou převedeny"_s, this);
    explanation->setWordWrap(true);
    side->addWidget(explanation);
    side->addWidget(m_printButton);
    side->addStretch(1);
    side->addWidget(m_finishButton);
    // The buttons set the side panel's width; the pieces take the rest.
    auto *sidePanel = new QWidget(this);
    sidePanel->setLayout(side);
    side->setContentsMargins({});
    sidePanel->setFixedWidth(m_printButton->sizeHint().width() + 8);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_linesGrid, 1);
    layout->addWidget(sidePanel);
    // Most of the register's window, so that a dish's name reads whole.
    const QSize area = parent ? parent->window()->size() : QSize(1024, 727);
    resize(qMax(640, area.width() * 9 / 10), qMax(420, area.height() * 9 / 10));

    // No button is auto-default, so Enter never presses one; keyPressEvent swallows Enter as well.
    for (QPushButton *button : {m_transferButton, m_finishButton, m_printButton})
        button->setAutoDefault(false);
    connect(m_transferButton, &QPushButton::clicked, this, &SplitTableDialog::transfer);
    connect(m_finishButton, &QPushButton::clicked, this, &SplitTableDialog::reject);
    connect(m_printButton, &QPushButton::clicked, this, &SplitTableDialog::printOverview);
    addKeyAction(this, {Qt::Key_F2}, [this] { m_targetTableEdit->setFocus(); });
    addKeyAction(this, {Qt::Key_F6}, [this] { transfer(); });
    addKeyAction(this, {Qt::Key_F8}, [this] { printOverview(); });
    // Insert is bound to the grid alone, so typing in the target field never marks a piece.
    addKeyAction(
        m_linesGrid, {Qt::Key_Insert}, [this] { toggleMark(m_linesGrid->currentRow()); }, Qt::WidgetShortcut);
    m_targetTableEdit->installEventFilter(this);
}

SplitTableDialog::~SplitTableDialog() = default;

bool SplitTableDialog::loadSplit(const QString &tableName, int splitNumber)
{
    const SplitSession::LoadOutcome outcome = m_split.load(tableName, splitNumber);
    // A failed work file returns before the title and grid are touched, so they keep what the
    // previous load showed.
    if (outcome == SplitSession::LoadOutcome::WorkFileFailed) {
        showMessage(this, u"Vytvoření pomocného souboru selhalo"_s, u"Chyba souborů"_s, MessageIcon::Error);
        return false;
    }
    setWindowTitle(u"Rozdělení stolu %1"_s.arg(m_split.sourceName()));
    // The pieces are shown before the outcome is judged, so the grid reflects the load even when a
    // message follows and false is returned.
    showPieces();
    switch (outcome) {
    case SplitSession::LoadOutcome::TableUnreadable:
        showMessage(this, u"Stůl nebylo možné načíst"_s, u"Nelze rozdělovat"_s, MessageIcon::Error);
        return false;
    case SplitSession::LoadOutcome::NothingToSplit:
        showMessage(this, u"Rozdělování nemá smysl"_s, u"Nelze rozdělit"_s, MessageIcon::Information);
        return false;
    case SplitSession::LoadOutcome::TableEmpty:
    // An empty table returns false without a message; after a transfer, transfer then simply
    // accepts the dialog.
    case SplitSession::LoadOutcome::WorkFileFailed:
        return false;
    case SplitSession::LoadOutcome::Loaded:
        break;
    }
    m_targetTableEdit->setText(m_split.proposedTarget());
    return true;
}

void SplitTableDialog::showPieces()
{
    const QList<ItemRecord> &pieces = m_split.pieces();
    // Zero rows first discards the old items and their MarkedRole flags, so marks appear again
    // only through toggleMark.
    m_linesGrid->setRowCount(0);
    m_linesGrid->setRowCount(int(pieces.size()));
    for (int row = 0; row < pieces.size(); ++row) {
        const ItemRecord &piece = pieces[row];
        const QString name = lookupDish(m_printing.menu, piece.code).name;
        const QStringList texts{czechLongTime(dateTimeFromDouble(piece.writtenAt).time()),
                                QString::number(piece.code), name, moneyText(piece.price)};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            // Every cell carries the name as its tooltip, since the stretched name column may cut
            // long names.
            item->setToolTip(name);
            if (column < 2)
                item->setTextAlignment(Qt::AlignCenter);
            m_linesGrid->setItem(row, column, item);
        }
    }
    if (!pieces.isEmpty())
        m_linesGrid->selectRow(0);
    updateMarkedSum();
}

void SplitTableDialog::toggleMark(int row)
{
    // Guards against the -1 that currentRow() gives when no row is current, and against rows
    // beyond the session's pieces.
    if (row < 0 || row >= m_split.pieces().size())
        return;
    m_split.toggleMark(row);
    const bool marked = m_split.isMarked(row);
    for (int column = 0; column < 4; ++column)
        m_linesGrid->item(row, column)->setData(MarkedRole, marked);
    // Moving down lets repeated Insert mark a run of pieces; on the last row the selection stays
    // put.
    if (row + 1 < m_linesGrid->rowCount())
        m_linesGrid->selectRow(row + 1);
    updateMarkedSum();
}

void SplitTableDialog::updateMarkedSum()
{
    const float sum = m_split.markedSum();
    m_markedSumLabel->setText(moneyText(sum));
    // Marking only pieces priced 0 gives a sum of 0 and leaves the transfer disabled.
    m_transferButton->setEnabled(sum > 0);
}

bool SplitTableDialog::checkTarget()
{
    switch (m_split.checkTarget(m_targetTableEdit->text())) {
    case SplitSession::TargetCheck::Empty:
        showMessage(this, u"Neplatný název stolu!"_s, u"Nelze převést"_s, MessageIcon::Warning);
        return false;
    case SplitSession::TargetCheck::Taken:
        showMessage(this, u"Stůl %1 je již obsazen"_s.arg(removeSpaces(m_targetTableEdit->text())),
                    u"Nelze převést"_s, MessageIcon::Warning);
        return false;
    case SplitSession::TargetCheck::Usable:
        break;
    }
    return true;
}

void SplitTableDialog::transfer()
{
    // The F6 shortcut reaches transfer even while the button is disabled, so the enabled state is
    // checked here.
    if (!m_transferButton->isEnabled())
        return;
    if (!checkTarget()) {
        m_targetTableEdit->setFocus();
        return;
    }
    const TransferOutcome outcome = m_split.transfer(m_targetTableEdit->text());
    // After a failed transfer the same split number is reloaded, so the grid shows the pieces as
    // the session has them now.
    if (outcome != TransferOutcome::Transferred)
        showMessage(this, u"Při převodu došlo k chybě."_s, u"Nelze převést"_s, MessageIcon::Error);
    if (outcome == TransferOutcome::Transferred && !m_split.sourceLeft()) {
        accept(); // every piece has moved
        return;
    }
    // A successful transfer moves on one split number, e.g. from split 1 to split 2; if that
    // reload fails the dialog is accepted.
    if (loadSplit(m_split.sourceName(),
                  m_split.splitNumber() + (outcome == TransferOutcome::Transferred ? 1 : 0)))
        m_targetTableEdit->setFocus();
    else
        accept();
}

void SplitTableDialog::printOverview()
{
    // The overview uses all current pieces and the typed target, whatever is marked.
    const SlotPrintResult result
        = printSplitOverview(m_printing, m_split.sourcePath(), m_targetTableEdit->text(), m_split.pieces());
    // An unused printer slot only informs, a failure is shown as an error, and success shows
    // nothing.
    if (result.status == SlotPrintResult::Status::SlotNotUsed)
        showMessage(this, u"Přehled není možno vytisknout"_s, u"Tiskárna nebyla nastavena"_s,
                    MessageIcon::Information);
    else if (result.status == SlotPrintResult::Status::Failed)
        showMessage(this, u"Chyba tiskárny"_s, u"Nelze tisknout"_s, MessageIcon::Error);
}

// Enter and Esc in the target field mean something else than in the grid:
// Enter goes on to the grid, Esc empties the field (an empty one ends the
// dialog). Leaving the field checks the target.
bool SplitTableDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_targetTableEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_linesGrid->setFocus();
            // Returning true keeps the key from both the line edit and the dialog's own Enter and
            // Esc handling.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            if (m_targetTableEdit->text().isEmpty())
                reject();
            else
                m_targetTableEdit->clear();
            return true;
        }
    }
    // isVisible skips the check when focus leaves because the dialog is being hidden.
    if (event->type() == QEvent::FocusOut && watched == m_targetTableEdit && isVisible()) {
        // Moving on from the target field checks it; ending the dialog does not.
        QWidget *next = QApplication::focusWidget();
        // Focus going to another window, or to no widget, also leaves the target unchecked; a
        // failed check pulls focus back to the field.
        if (next && next != m_finishButton && isAncestorOf(next) && !checkTarget())
            m_targetTableEdit->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void SplitTableDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // no default button
    QDialog::keyPressEvent(event); // Esc ends the dialog
}

void SplitTableDialog::hideEvent(QHideEvent *event)
{
    // Accepting, rejecting and Esc all hide the dialog, so the session is closed on each way out.
    m_split.close();
    QDialog::hideEvent(event);
}

} // namespace Talirex
