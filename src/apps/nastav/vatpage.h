#pragma once

#include "core/settings/settingsstore.h"
#include "core/settings/vatsetup.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Talirex {

// The page "DPH": whether VAT is used and its three rates. "Uložit" checks
// the fields A, B, C in turn; cancelling a rate in use renumbers the dishes
// and raw materials of this computer's Normy folder together with the
// rates, all or nothing. Rates are changed only while this computer is
// edited, as the files renumbered are the ones this computer uses.
class VatPage : public QWidget
{
    Q_OBJECT
public:
    // `normsFolder` gives the Normy folder of the edited computer.
    VatPage(SettingsStore &store, std::function<QString()> normsFolder, QWidget *parent = nullptr);

    void load(); // from the settings
    void setLocalEdited(bool local);
    const VatRates &rates() const { return m_rates; }
    void save(); // "Uložit"

private:
    void applyEnabling();
    void showRate(int field);
    void checkField(int field);

    SettingsStore &m_store;
    std::function<QString()> m_normsFolder;
    VatRates m_rates{5, 22, 99};
    bool m_localEdited = true;
    QCheckBox *m_useVat;
    std::array<QLineEdit *, 3> m_fields{};
    QPushButton *m_save;
    QLabel *m_note;
};

} // namespace Talirex
