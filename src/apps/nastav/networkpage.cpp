/*
 * Shows the computers kept under the "Net" settings sections and lets the user add, remove or pick
 * one. The workstation box, adding and removing write to the store at once, and the page then
 * reloads the list and emits computerChosen or computerRemoved for the window. Eight transfer
 * boxes map to the bits of remoteDisabled(): a set bit means the box is not ticked. Each box
 * enables its own button. Presets rewrite all eight boxes, and a manual tick switches the preset
 * to Custom. The bits are only read here; the window writes them with its other switches.
 */
#include "networkpage.h"

#include "core/settings/computersetup.h"
#include "core/settings/workplacesettings.h"
#include "linedialog.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

struct TransferControl {
    QString button;
    QString hint;
};
// The index is the transfer's bit. Entries 0–3 fill the "Přenést na" group and entries 4–7 fill
// the "Přenést z" group.
const TransferControl transfers[8] = {
    {u"&Normy"_s, u"Aktualizovat vzdálené normy"_s},
    {u"&Tržby"_s, u"Aktualizovat vzdálené soubory tržeb"_s},
    {u"&Stoly"_s, u"Nahradit vzdálená data pokladny lokálními"_s},
    {u"&Opravy"_s, u"Aktualizovat vzdálené soubory oprav"_s},
    {u"N&ormy"_s, u"Načíst normy ze vzdáleného počítače"_s},
    {u"T&ržby"_s, u"Načíst vzdálené tržby"_s},
    {u"Sto&ly"_s, u"Načíst vzdálené soubory pokladny"_s},
    {u"Oprav&y"_s, u"Načíst vzdálene soubory oprav"_s},
};

} // namespace

NetworkPage::NetworkPage(SettingsStore &store, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_computers(new QListWidget(this)),
      m_workstation(new QCheckBox(u"Prac. stanic&e"_s, this)),
      m_presetMain(new QRadioButton(u"Hlavní počítač"_s, this)),
      m_presetWorkstation(new QRadioButton(u"Pracovní stanice"_s, this)),
      m_presetCustom(new QRadioButton(u"Vlastní"_s, this))
{
    m_computers->setObjectName(u"computerList"_s);
    connect(m_computers, &QListWidget::currentRowChanged, this, &NetworkPage::showComputer);
    m_workstation->setObjectName(u"workstationBox"_s);
    m_workstation->setToolTip(u"Vybraný počítač bude ve funkci pracovní stanice?"_s);
    // Written to the store immediately for the selected computer. With no selection nothing is
    // written, and a failed write is reported.
    connect(m_workstation, &QCheckBox::clicked, this, [this](bool on) {
        const QString computer = selectedComputer();
        if (!computer.isEmpty() && !writeWorkstation(m_store, computer, on))
            showMessage(this, u"Nastavení nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s,
                        MessageIcon::Error);
    });

    auto *add = new QPushButton(u"&Přidat"_s, this);
    add->setObjectName(u"addComputerButton"_s);
    connect(add, &QPushButton::clicked, this, &NetworkPage::addComputer);
    auto *remove = new QPushButton(u"&Odebrat"_s, this);
    remove->setObjectName(u"removeComputerButton"_s);
    connect(remove, &QPushButton::clicked, this, &NetworkPage::removeComputer);
    auto *edit = new QPushButton(u"&Nastavit"_s, this);
    edit->setObjectName(u"editComputerButton"_s);
    // Emits computerChosen only when a computer is selected. The window then opens that computer's
    // directories.
    connect(edit, &QPushButton::clicked, this, [this] {
        if (!selectedComputer().isEmpty())
            Q_EMIT computerChosen(selectedComputer());
    });

    auto *remote = new QGroupBox(u"Vzdálené &zpracování:"_s, this);
    auto *remoteLayout = new QHBoxLayout(remote);
    for (int group = 0; group < 2; ++group) {
        auto *box = new QGroupBox(group == 0 ? u"&Přenést na:"_s : u"Přenést &z:"_s, remote);
        auto *grid = new QGridLayout(box);
        for (int i = 0; i < 4; ++i) {
            // Bit = group * 4 + row. For example, group 1, row 2 gives bit 6, the "Sto&ly" load.
            const int bit = group * 4 + i;
            m_transferBoxes[bit] = new QCheckBox(box);
            m_transferBoxes[bit]->setObjectName(u"transfer"_s + QString::number(bit));
            m_transferButtons[bit] = new QPushButton(transfers[bit].button, box);
            m_transferButtons[bit]->setToolTip(transfers[bit].hint);
            grid->addWidget(m_transferBoxes[bit], i, 0);
            grid->addWidget(m_transferButtons[bit], i, 1);
            // A manual tick no longer matches a preset, so Custom is selected and the buttons
            // follow the boxes.
            connect(m_transferBoxes[bit], &QCheckBox::clicked, this, [this] {
                m_presetCustom->setChecked(true);
                applyButtons();
            });
        }
        remoteLayout->addWidget(box);
    }
    auto *presets = new QGroupBox(u"Předvolby"_s, this);
    auto *presetLayout = new QVBoxLayout(presets);
    m_presetMain->setObjectName(u"presetMain"_s);
    m_presetWorkstation->setObjectName(u"presetWorkstation"_s);
    m_presetCustom->setObjectName(u"presetCustom"_s);
    for (QRadioButton *preset : {m_presetMain, m_presetWorkstation, m_presetCustom})
        presetLayout->addWidget(preset);
    // Only the clicked signal is used, so setting boxes or presets from code does not trigger
    // these handlers.
    connect(m_presetMain, &QRadioButton::clicked, this,
            [this] { setTransfers(presetRemoteDisabled(TransferPreset::MainComputer)); });
    connect(m_presetWorkstation, &QRadioButton::clicked, this,
            [this] { setTransfers(presetRemoteDisabled(TransferPreset::Workstation)); });

    auto *computerButtons = new QVBoxLayout;
    computerButtons->addWidget(add);
    computerButtons->addWidget(remove);
    computerButtons->addWidget(edit);
    computerButtons->addWidget(m_workstation);
    computerButtons->addStretch();
    auto *top = new QHBoxLayout;
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(u"Vzdálené počítače:"_s, this));
    listColumn->addWidget(m_computers);
    top->addLayout(listColumn, 1);
    top->addLayout(computerButtons);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(remote, 1);
    bottom->addWidget(presets);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    // The boxes start from the stored RemoteDisabled bits. The preset always starts as Custom,
    // whatever those bits are.
    refreshComputers();
    setTransfers(readRemoteDisabled(store));
    m_presetCustom->setChecked(true);
}

void NetworkPage::refreshComputers()
{
    // The selection is remembered by name, because clearing the list loses it.
    const QString selected = selectedComputer();
    m_computers->clear();
    m_computers->addItems(m_store.listSettingsSections(u"Net"_s));
    selectComputer(selected);
    // If the remembered name is gone, for example after removing it, the first computer is
    // selected.
    if (m_computers->currentRow() < 0 && m_computers->count() > 0)
        m_computers->setCurrentRow(0);
    // Called directly so that the workstation box also matches when no row change was signalled,
    // for example when the list is empty.
    showComputer();
}

QString NetworkPage::selectedComputer() const
{
    const QListWidgetItem *item = m_computers->currentItem();
    return item ? item->text() : QString();
}

void NetworkPage::selectComputer(const QString &name)
{
    // An exact match is required. When no item matches, the current selection stays as it is.
    const QList<QListWidgetItem *> found = m_computers->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        m_computers->setCurrentItem(found.first());
}

void NetworkPage::showComputer()
{
    const QString computer = selectedComputer();
    // With no selection the box is disabled and unticked.
    m_workstation->setEnabled(!computer.isEmpty());
    m_workstation->setChecked(!computer.isEmpty() && isWorkstation(m_store, computer));
}

quint8 NetworkPage::remoteDisabled() const
{
    quint8 disabled = 0;
    // Each unticked box sets its bit. For example, boxes 0 and 5 unticked give 1 + 32 = 33.
    for (int bit = 0; bit < 8; ++bit)
        if (!m_transferBoxes[bit]->isChecked())
            disabled |= quint8(1u << bit);
    return disabled;
}

void NetworkPage::setTransfers(quint8 disabled)
{
    for (int bit = 0; bit < 8; ++bit)
        m_transferBoxes[bit]->setChecked(!(disabled & (1u << bit)));
    applyButtons();
}

void NetworkPage::applyButtons()
{
    for (int bit = 0; bit < 8; ++bit)
        m_transferButtons[bit]->setEnabled(m_transferBoxes[bit]->isChecked());
}

void NetworkPage::addComputer()
{
    // Cancel ends here with no change.
    const std::optional<QString> typed = LineDialog::ask(this, u"Přidání počítače"_s, u"Počítač"_s);
    if (!typed)
        return;
    const QString name = typed->trimmed();
    bool written = false;
    // Qualified because the member function of the same name would otherwise be found. A name
    // problem is reported before the write result is checked.
    const ComputerNameProblem problem = Talirex::addComputer(m_store, name, &written);
    if (problem != ComputerNameProblem::None) {
        showMessage(this, computerNameProblemText(problem), u"Přidání počítače"_s, MessageIcon::Error);
        return;
    }
    if (!written) {
        showMessage(this, u"Nastavení nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s,
                    MessageIcon::Error);
        return;
    }
    // The list is reloaded from the store before the new name can be selected in it.
    refreshComputers();
    selectComputer(name);
    // The window then opens the new computer's directories for editing.
    Q_EMIT computerChosen(name);
}

void NetworkPage::removeComputer()
{
    const QString computer = selectedComputer();
    if (computer.isEmpty())
        return;
    if (showMessage(this, u"Opravdu odebrat?"_s, u"Odebrání počítače"_s, MessageIcon::Question,
                    QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Qualified for the same reason as in addComputer.
    if (!Talirex::removeComputer(m_store, computer)) {
        showMessage(this, u"Nastavení nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s,
                    MessageIcon::Error);
        return;
    }
    refreshComputers();
    // The window responds by going back to editing the local computer.
    Q_EMIT computerRemoved(computer);
}

} // namespace Talirex
