/*
 * A frameless, maximised chooser of raw materials. pick() stores the list it is given, clears the
 * filter, fills the table and runs the dialog modally, returning the code text of the current row
 * when it is accepted. Every change of the filter text rebuilds the two-column table through
 * filterMaterials and selects the first row. keyPressEvent turns Return and Enter into a move to
 * the list or, when the list already has focus, into acceptance.
 */
#include "materialpicker.h"

#include "core/records/materialfilter.h"
#include "ui/keyaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

MaterialPicker::MaterialPicker(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_list(new QTableWidget(0, 2, this)),
      m_filter(new QLineEdit(this))
{
    setObjectName(u"materialPicker"_s);
    setWindowTitle(u"Hledání"_s);
    m_list->setObjectName(u"materialList"_s);
    m_filter->setObjectName(u"filterEdit"_s);
    m_list->setHorizontalHeaderLabels({u"Kód"_s, u"Název"_s});
    m_list->verticalHeader()->hide();
    // Rows are read-only and selected whole. Tab leaves the table instead of stepping between its
    // cells.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTabKeyNavigation(false);
    m_list->horizontalHeader()->resizeSection(0, 70);
    m_list->horizontalHeader()->setStretchLastSection(true);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    auto *filterLabel = new QLabel(u"Vyhledat:"_s, this);
    status->addWidget(filterLabel);
    status->addWidget(m_filter, 1);
    status->addWidget(new QLabel(u"Hledat dle názvu (F3)  [/KOD dle kódu]"_s, this), 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list, 1);
    layout->addWidget(status);

    addKeyAction(this, {Qt::Key_F3}, [this] { m_filter->setFocus(); });
    connect(m_filter, &QLineEdit::textChanged, this, &MaterialPicker::showFiltered);
}

std::optional<QString> MaterialPicker::pick(const QList<RawMaterial> &materials)
{
    m_materials = materials;
    {
        // The signal is blocked while clearing, and showFiltered is called explicitly below. That
        // way the table is rebuilt exactly once, even when the filter was already empty and would
        // emit nothing.
        const QSignalBlocker quiet(m_filter);
        m_filter->clear();
    }
    showFiltered(QString());
    setWindowState(windowState() | Qt::WindowMaximized);
    m_list->setFocus();
    if (exec() != Accepted)
        return std::nullopt;
    // With an empty filtered list currentRow is -1, so item() returns null and nothing is picked.
    const QTableWidgetItem *code = m_list->item(m_list->currentRow(), 0);
    if (!code)
        return std::nullopt;
    return code->text();
}

void MaterialPicker::showFiltered(const QString &search)
{
    const QList<RawMaterial> shown = filterMaterials(m_materials, search);
    // Setting the count to zero first drops every old item before the new ones are created.
    m_list->setRowCount(0);
    m_list->setRowCount(int(shown.size()));
    for (int row = 0; row < shown.size(); ++row) {
        m_list->setItem(row, 0, new QTableWidgetItem(shown[row].codeText()));
        m_list->setItem(row, 1, new QTableWidgetItem(shown[row].name));
    }
    if (!shown.isEmpty())
        m_list->setCurrentCell(0, 0);
}

void MaterialPicker::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter are handled here and never reach QDialog. From the filter they only move
    // focus to the list, so picking takes a second Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() == m_list)
            accept();
        else
            m_list->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Talirex
