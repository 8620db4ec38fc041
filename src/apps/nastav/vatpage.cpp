/*
 * Runs the "DPH" page: a use-VAT switch and three rate fields backed by m_rates, the working copy
 * of the rates. load() fills the switch and m_rates from the settings store, and applyEnabling()
 * decides which controls can be used. save() writes the switch, passes each field through
 * checkField in order A, B, C, and then writes m_rates. checkField asks checkVatField what the
 * typed text means and then warns, asks, changes a rate, creates one, or cancels one through
 * cancelVatRate in the edited computer's Normy folder.
 */
#include "vatpage.h"

#include "core/settings/workplacesettings.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

const QString checkCaption = u"Kontrola DPH"_s;

// Digits and one decimal comma; a dot types the comma.
class RateEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    // "." and "," both insert a comma, but only when the field has none yet. Any other single
    // printable non-digit key is swallowed. Digits and non-printing keys such as Backspace or the
    // arrows reach QLineEdit.
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString text = event->text();
        if (text == u"." || text == u",") {
            if (!this->text().contains(u','))
                insert(u","_s);
            return;
        }
        if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isDigit())
            return;
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

VatPage::VatPage(SettingsStore &store, std::function<QString()> normsFolder, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_normsFolder(std::move(normsFolder)),
      m_useVat(new QCheckBox(u"Používat DPH"_s, this)),
      m_save(new QPushButton(u"Uložit"_s, this)),
      m_note(new QLabel(this))
{
    m_useVat->setObjectName(u"useVatBox"_s);
    connect(m_useVat, &QCheckBox::clicked, this, &VatPage::applyEnabling);
    m_save->setObjectName(u"saveVatButton"_s);
    connect(m_save, &QPushButton::clicked, this, &VatPage::save);
    m_note->setObjectName(u"vatNote"_s);
    m_note->setWordWrap(true);

    auto *grid = new QGridLayout;
    const QStringList labels = {u"první"_s, u"druhé"_s, u"třetí"_s};
    const QStringList names = {u"rateA"_s, u"rateB"_s, u"rateC"_s};
    for (int i = 0; i < 3; ++i) {
        m_fields[i] = new RateEdit(this);
        m_fields[i]->setObjectName(names.at(i));
        m_fields[i]->setMaxLength(8);
        grid->addWidget(new QLabel(labels.at(i), this), i, 0);
        grid->addWidget(m_fields[i], i, 1);
        grid->addWidget(new QLabel(u"%"_s, this), i, 2);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_useVat);
    layout->addLayout(grid);
    layout->addWidget(m_save, 0, Qt::AlignLeft);
    layout->addWidget(m_note);
    layout->addStretch();
    // Loaded in the constructor, so the page shows the stored values from the start.
    load();
}

void VatPage::load()
{
    m_useVat->setChecked(readUseVat(m_store));
    m_rates = readVatRates(m_store);
    for (int i = 0; i < 3; ++i)
        showRate(i);
    applyEnabling();
}

void VatPage::setLocalEdited(bool local)
{
    m_localEdited = local;
    m_note->setText(
        local
            ? u"Pracovní stanice, které sdílejí složku norem s tímto počítačem, musí mít stejné sazby DPH."_s
            : u"Sazby DPH lze měnit jen při nastavení tohoto počítače (stránka Síť, Local)."_s);
    applyEnabling();
}

void VatPage::showRate(int field)
{
    // A free place shows as an empty field.
    m_fields[field]->setText(m_rates[field] == FreeVatRate ? QString() : vatRateText(m_rates[field]));
}

void VatPage::applyEnabling()
{
    // Unchecking the switch, or editing another computer, disables all three fields.
    const bool use = m_useVat->isChecked() && m_localEdited;
    // The rates stay packed at the front: a field opens once the one before
    // it holds a rate.
    for (int i = 0; i < 3; ++i)
        m_fields[i]->setEnabled(use && (i == 0 || m_rates[i - 1] != FreeVatRate));
    m_useVat->setEnabled(m_localEdited);
    m_save->setEnabled(m_localEdited);
}

void VatPage::save()
{
    if (!m_localEdited)
        return;
    // The switch is written first; if that fails, the rates are neither checked nor written.
    if (!writeUseVat(m_store, m_useVat->isChecked())) {
        showMessage(this, u"Nastavení nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s,
                    MessageIcon::Error);
        return;
    }
    // Order matters: each check can change m_rates, so later fields are checked against the
    // earlier results.
    for (int field = 0; field < 3; ++field)
        checkField(field);
    // The rates are written even when some change was declined; a declined field has already been
    // reset to its stored value.
    if (!writeVatRates(m_store, m_rates))
        showMessage(this, u"Sazby DPH nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s,
                    MessageIcon::Error);
    // Enabling is recomputed because the checks may have filled or freed places.
    applyEnabling();
}

void VatPage::checkField(int field)
{
    using Step = VatFieldCheck::Step;
    const VatFieldCheck check = checkVatField(m_rates, field, m_fields[field]->text());
    switch (check.step) {
    case Step::Nothing:
        return;
    case Step::Exists:
        showMessage(this, u"Toto DPH již existuje !"_s, checkCaption, MessageIcon::Warning);
        // The rate is refused; m_rates is unchanged and the field returns to its stored value.
        showRate(field);
        return;
    case Step::Zero:
        showMessage(this, u"Sazbu DPH 0% nelze použít: zboží bez DPH nemá žádnou sazbu."_s, checkCaption,
                    MessageIcon::Warning);
        showRate(field);
        return;
    case Step::AskCancel:
    case Step::AskChange:
    case Step::AskCreate:
        break;
    }
    if (showMessage(this, check.question, checkCaption, MessageIcon::Question,
                    QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        // Declining restores the field and leaves m_rates as it was.
        showRate(field);
        return;
    }
    if (check.step == Step::AskChange) {
        // A changed rate replaces the value in its own place; the field already shows the new
        // text.
        m_rates[field] = check.newRate;
        return;
    }
    if (check.step == Step::AskCreate) {
        // A new rate takes the first free place, so that no class is skipped.
        const int place = int(std::find(m_rates.begin(), m_rates.end(), FreeVatRate) - m_rates.begin());
        // The place and the typed field can differ, so both are redrawn: the new rate appears at
        // its place, and the typed field returns to its stored value.
        m_rates[place] = check.newRate;
        showRate(place);
        showRate(field);
        return;
    }
    // Cancelling can move rates, successfully or not, so all three fields are redrawn from m_rates
    // afterwards.
    const VatRenumbering outcome = cancelVatRate(m_store, m_normsFolder(), m_rates, field);
    if (!outcome.ok())
        showMessage(this, vatCancelFailureText(outcome), checkCaption, MessageIcon::Error);
    for (int i = 0; i < 3; ++i)
        showRate(i);
}

} // namespace Talirex
