/*
 * Shows the five printer slots as rows; a row's slot number is its index plus one. Each row's tick
 * holds the slot's "Used" switch. It is read once at construction and written by
 * writeUsedSwitches, which the window calls when it closes. The "Typ" column is reread by
 * refresh(). The "Diakritika" box shows the current slot's switch and is written on each click.
 * "&Tiskárna" opens a print dialog filled from the stored slot and writes only when it is
 * accepted. "&Volby" opens the layout editor for the slot.
 */
#include "printerspage.h"

#include "core/printing/printspool.h"
#include "core/settings/workplacesettings.h"
#include "core/text/cp1250.h"
#include "layouteditor.h"
#include "ui/messagebox.h"
#include "ui/printerslot.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Listed in slot order, so slot s uses entry s - 1.
const QStringList slotNames = {u"Tisk pokladních bločků"_s, u"Tisk bonů pro kuchyni"_s,
                               u"Tisk přehledu tržeb"_s, u"Tisk přehledu spotřeby"_s, u"Tisk zrcadel"_s};

// What the row's "Typ" says about the slot's printer.
QString printerText(const PrinterSlotValues &values, PrinterSlotRead read)
{
    // The stored device name is decoded from Windows-1250.
    const QString queue = fromCp1250(values.device);
    if (read == PrinterSlotRead::Missing || queue.isEmpty())
        return QPrinterInfo::availablePrinterNames().isEmpty() ? u"soubory PDF"_s : u"výchozí tiskárna"_s;
    if (!QPrinterInfo::availablePrinterNames().contains(queue))
        return queue + u" (nenalezena)"_s;
    return queue;
}

} // namespace

PrintersPage::PrintersPage(SettingsStore &store, std::function<QString()> workplaceName, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_workplaceName(std::move(workplaceName)),
      m_list(new QTreeWidget(this)),
      m_diacritic(new QCheckBox(u"Diakritika"_s, this))
{
    m_list->setObjectName(u"printerList"_s);
    m_list->setHeaderLabels({u"*"_s, u"Název"_s, u"Typ"_s});
    m_list->setRootIsDecorated(false);
    m_list->header()->resizeSection(0, 70);
    m_list->header()->resizeSection(1, 200);
    for (int slot = 1; slot <= 5; ++slot) {
        auto *item
            = new QTreeWidgetItem(m_list, {QString::number(slot).rightJustified(6), slotNames.at(slot - 1)});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        // A slot without its "Used" switch is in use.
        const bool used = m_store.readSwitch(printerSlotSubkey(slot), u"Used"_s).value_or(true);
        item->setCheckState(0, used ? Qt::Checked : Qt::Unchecked);
    }
    m_diacritic->setObjectName(u"diacriticBox"_s);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &PrintersPage::showSlot);
    connect(m_diacritic, &QCheckBox::clicked, this, &PrintersPage::writeDiacritic);

    auto *printerButton = new QPushButton(u"&Tiskárna"_s, this);
    printerButton->setObjectName(u"printerButton"_s);
    connect(printerButton, &QPushButton::clicked, this, &PrintersPage::choosePrinter);
    auto *optionsButton = new QPushButton(u"&Volby"_s, this);
    optionsButton->setObjectName(u"optionsButton"_s);
    connect(optionsButton, &QPushButton::clicked, this, &PrintersPage::editLayout);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_diacritic);
    buttons->addStretch();
    buttons->addWidget(printerButton);
    buttons->addWidget(optionsButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    refresh();
    // refresh() above finds no current item and shows no slot. Choosing row 0 here triggers
    // showSlot through currentItemChanged.
    m_list->setCurrentItem(m_list->topLevelItem(0));
}

void PrintersPage::refresh()
{
    for (int slot = 5; slot >= 1; --slot) {
        PrinterSlotValues values;
        const PrinterSlotRead read = readPrinterSlotValues(m_store, slot, values);
        // Only the "Typ" text changes; the ticks are left alone.
        m_list->topLevelItem(slot - 1)->setText(2, printerText(values, read));
    }
    showSlot();
}

int PrintersPage::currentSlot() const
{
    // With no current item the index is -1, so 0 is returned, and callers treat any value below 1
    // as no slot.
    return m_list->indexOfTopLevelItem(m_list->currentItem()) + 1;
}

void PrintersPage::setCurrentSlot(int slot)
{
    // An out-of-range slot makes topLevelItem return null, which leaves no current item.
    m_list->setCurrentItem(m_list->topLevelItem(slot - 1));
}

void PrintersPage::showSlot()
{
    const int slot = currentSlot();
    if (slot < 1)
        return;
    // A slot without a stored "Diacritic" switch shows unticked.
    m_diacritic->setChecked(m_store.readSwitch(printerSlotSubkey(slot), u"Diacritic"_s).value_or(false));
}

void PrintersPage::writeDiacritic(bool on)
{
    const int slot = currentSlot();
    if (slot >= 1 && !m_store.writeSwitch(printerSlotSubkey(slot), u"Diacritic"_s, on))
        showMessage(this, u"Nastavení nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s,
                    MessageIcon::Error);
}

void PrintersPage::choosePrinter()
{
    const int slot = currentSlot();
    if (slot < 1)
        return;
    // Without printers there is nothing to choose. The user is told where the PDF files go, and
    // nothing is written.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        showMessage(
            this,
            u"Na tomto počítači není nastavena žádná tiskárna.\r\n%1 se ukládá jako soubory PDF do složky %2."_s
                .arg(slotNames.at(slot - 1), spoolFolder()),
            u"Tiskárna"_s, MessageIcon::Information);
        return;
    }
    QPrinter printer;
    bool diacritic = m_diacritic->isChecked();
    bool used = true;
    // A queue this machine no longer has comes up as the default printer.
    readPrinterSlot(m_store, printer, slot, diacritic, used);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(slotNames.at(slot - 1));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Writing the printer also writes the row's current tick, before writeUsedSwitches writes it
    // again.
    const bool usedNow = m_list->topLevelItem(slot - 1)->checkState(0) == Qt::Checked;
    if (!writePrinterSlot(m_store, printer, slot, m_diacritic->isChecked(), usedNow))
        showMessage(this, u"Nastavení tiskárny nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s,
                    MessageIcon::Error);
    // Rereads the "Typ" column so it shows the printer just chosen.
    refresh();
}

void PrintersPage::editLayout()
{
    const int slot = currentSlot();
    if (slot < 1)
        return;
    // The workplace name is read through the callback when the editor opens, so it reflects any
    // name stored since.
    LayoutEditor editor(m_store, slot, m_diacritic->isChecked(), m_workplaceName(), this);
    editor.exec();
}

bool PrintersPage::writeUsedSwitches()
{
    // Stops at the first failed write. For example, if slot 3 fails, slots 2 and 1 are not
    // written.
    for (int slot = 5; slot >= 1; --slot) {
        const bool used = m_list->topLevelItem(slot - 1)->checkState(0) == Qt::Checked;
        if (!m_store.writeSwitch(printerSlotSubkey(slot), u"Used"_s, used)) {
            showMessage(this, u"Nastavení tiskáren nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s,
                        MessageIcon::Error);
            return false;
        }
    }
    return true;
}

} // namespace Talirex
