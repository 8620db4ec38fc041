/*
 * Edits and draws one column of an editor's grid according to its CellKind. Mark cells are only
 * painted, Vat and Choice cells get a combo box, and every other kind gets a line edit limited by
 * a mask or by length. The editor is filled from the EditRole and committed through it, where the
 * model's commit hook can still change or reject the text. The event filter, which Qt installs on
 * the editors the delegate creates, routes Ins, Del and sideways moves out of combo boxes. It
 * reports a move through moveColumn for the grid to carry out.
 */
#include "apps/editor/listcelldelegate.h"

#include "apps/editor/listgridmodel.h"
#include "core/menu/menulists.h"
#include "ui/gridpainting.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace Talirex {

using namespace Qt::StringLiterals;

ListCellDelegate::ListCellDelegate(CellKind kind, const QString &suiteMask, const QStringList &items,
                                   QObject *parent)
    : DigitColumnDelegate(parent),
      m_kind(kind),
      m_items(items)
{
    // An empty mask means no mask, and the line edit then only caps the length at MaxNameLength.
    if (!suiteMask.isEmpty())
        m_mask = CellMask::fromSuiteNotation(suiteMask);
}

void ListCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem shown = option;
    const bool marked = index.data(ListGridModel::MarkedRole).toBool();
    // Marked rows get a darker highlight, so a selected marked cell still looks different from a
    // selected unmarked one.
    if (marked)
        shown.palette.setColor(QPalette::Highlight, Qt::darkBlue);
    if (m_kind == CellKind::Mark) {
        const bool selected = option.state & QStyle::State_Selected;
        // Selection wins over the mark, and the mark wins over the plain base colour.
        const QBrush brush = selected ? shown.palette.highlight()
                             : marked ? QBrush(QColor(ListGridModel::MarkedColour))
                                      : shown.palette.base();
        // Empty text means no check mark; any non-empty text, such as the "1" the grid sets, draws
        // one.
        if (index.data().toString().isEmpty())
            painter->fillRect(option.rect, brush);
        else
            drawCheckMark(*painter, option.rect, brush);
        return;
    }
    // Price and Vat cells use the digit-pitch painting of the base class; the rest use plain
    // styled painting.
    if (m_kind == CellKind::Price || m_kind == CellKind::Vat)
        DigitColumnDelegate::paint(painter, shown, index);
    else
        QStyledItemDelegate::paint(painter, shown, index);
}

QWidget *ListCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    switch (m_kind) {
    case CellKind::Mark:
        // Returning no editor keeps mark cells from ever being typed into.
        return nullptr;
    case CellKind::Vat:
    case CellKind::Choice: {
        auto *box = new QComboBox(parent);
        // Only the VAT drop-down is editable, so it can take a rate that is not in its list.
        box->setEditable(m_kind == CellKind::Vat);
        box->addItems(m_items);
        box->setObjectName(m_kind == CellKind::Vat ? u"vatDropDown"_s : u"choiceDropDown"_s);
        return box;
    }
    default: {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        if (m_mask)
            line->setInputMask(m_mask->editingMask());
        else
            line->setMaxLength(MaxNameLength);
        return line;
    }
    }
}

void ListCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // findText gives -1 for an unknown text, which leaves no item chosen; an editable box then
        // still shows the text through setEditText.
        box->setCurrentIndex(box->findText(text));
        if (box->isEditable())
            box->setEditText(text);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
        line->selectAll();
    }
}

void ListCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // Leaving a drop-down that shows nothing keeps the cell as it was.
        if (!box->currentText().isEmpty())
            model->setData(index, box->currentText(), Qt::EditRole);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // With a mask, the displayed text, including the mask's blanks, is handed to the mask to
        // get the stored text.
        model->setData(index, m_mask ? m_mask->committedText(line->displayText()) : line->text(),
                       Qt::EditRole);
    }
}

bool ListCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *box = qobject_cast<QComboBox *>(object);
    if (event->type() == QEvent::ShortcutOverride) {
        // ShortcutOverride arrives before the key press; accepting it keeps the key with the
        // focused editor instead of a window shortcut.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
            if (!box) {
                // A cell being typed into keeps Ins and Del, as in a spreadsheet.
                event->accept();
                return true;
            }
            // A drop-down lies over its cell whenever the cell is chosen: it
            // is committed and closed, and the command runs on the grid.
            Q_EMIT commitData(box);
            Q_EMIT closeEditor(box, QAbstractItemDelegate::NoHint);
            event->ignore();
            return true;
        }
    }
    if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        int step = 0;
        if (key == Qt::Key_Left || key == Qt::Key_Backtab)
            step = -1;
        else if (key == Qt::Key_Right || key == Qt::Key_Tab)
            step = 1;
        if (step != 0) {
            Q_EMIT commitData(box);
            Q_EMIT closeEditor(box, QAbstractItemDelegate::NoHint);
            // The grid connects this signal queued, so the move runs after the editor has closed.
            Q_EMIT moveColumn(step);
            return true;
        }
    }
    // All other events keep the base class's handling.
    return DigitColumnDelegate::eventFilter(object, event);
}

} // namespace Talirex
