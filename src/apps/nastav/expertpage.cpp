/*
 * Builds the expert settings page: a control-system choice that is shown only, the system-keys
 * switch, and three buttons that open dialogs. Both controls take their values from the settings
 * store at construction. Each click on the switch is written through the context's writeSwitches
 * callback, and allowSystemKeys reports the switch's state. The staff and discounts editors need
 * the edited computer's norms folder, which usableNormsFolder checks before the file path is
 * built; the staff editor also needs right P of the login.
 */
#include "expertpage.h"

#include "core/records/stafffile.h"
#include "core/settings/computersetup.h"
#include "core/settings/workplacesettings.h"
#include "listeditors.h"
#include "staffeditor.h"
#include "ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

ExpertPage::ExpertPage(SettingsStore &store, Context context, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_context(std::move(context)),
      m_checkSystem(new QComboBox(this)),
      m_allowSystemKeys(new QCheckBox(u"Povolit systémové klávesy?"_s, this))
{
    m_checkSystem->setObjectName(u"checkSystem"_s);
    m_checkSystem->addItems({u"Bez kontroly"_s, u"Na směny"_s, u"Identifikací"_s});
    const std::optional<int> check = readCheckSetup(store);
    // Only stored values 0..2 select an entry; no stored value, or any other value, leaves the box
    // with no selection (-1).
    m_checkSystem->setCurrentIndex(check && *check >= 0 && *check <= 2 ? *check : -1);
    // Shown only: the control system cannot be changed here.
    m_checkSystem->setEnabled(false);

    m_allowSystemKeys->setObjectName(u"allowSysKeyBox"_s);
    m_allowSystemKeys->setToolTip(
        u"Pokud políčko není zatrženo, nelze opustit prostředí programu Talirex pomocí systémových kláves"_s);
    m_allowSystemKeys->setChecked(readAllowSystemKeys(store));
    // Uses clicked, not toggled, so only the user's clicks write the switches and the setChecked
    // above does not.
    connect(m_allowSystemKeys, &QCheckBox::clicked, this, [this] { m_context.writeSwitches(); });

    auto *staff = new QPushButton(u"Databáze &zaměstnanců"_s, this);
    staff->setObjectName(u"staffButton"_s);
    connect(staff, &QPushButton::clicked, this, &ExpertPage::editStaff);
    auto *means = new QPushButton(u"&Platidla"_s, this);
    means->setObjectName(u"paymentMeansButton"_s);
    connect(means, &QPushButton::clicked, this, &ExpertPage::editPaymentMeans);
    auto *discounts = new QPushButton(u"S&levy"_s, this);
    discounts->setObjectName(u"discountsButton"_s);
    connect(discounts, &QPushButton::clicked, this, &ExpertPage::editDiscounts);

    auto *form = new QFormLayout;
    form->addRow(u"Systém kontroly"_s, m_checkSystem);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(staff, 0, Qt::AlignLeft);
    layout->addWidget(m_allowSystemKeys);
    layout->addWidget(means, 0, Qt::AlignLeft);
    layout->addWidget(discounts, 0, Qt::AlignLeft);
    layout->addStretch();
}

bool ExpertPage::allowSystemKeys() const
{
    return m_allowSystemKeys->isChecked();
}

std::optional<QString> ExpertPage::usableNormsFolder()
{
    const QString folder = m_context.normsFolder();
    // Any non-empty problem text is shown and stops here. The returned folder gets its separator
    // so a file name can be appended directly.
    if (const QString problem = normsFolderProblem(folder); !problem.isEmpty()) {
        showMessage(this, problem, u"Složka norem"_s, MessageIcon::Error);
        return std::nullopt;
    }
    return withTrailingSeparator(folder);
}

void ExpertPage::editStaff()
{
    // The right is checked before the folder, so a user without right P sees no folder messages.
    if (!(m_context.rights() & Right::P)) {
        showMessage(this, u"Nemáte oprávnění měnit seznam zaměstnanců"_s, u"Kontrola práv"_s,
                    MessageIcon::Error);
        return;
    }
    const std::optional<QString> folder = usableNormsFolder();
    if (!folder)
        return;
    // The staff file lives in the norms folder: "/data/Normy" becomes "/data/Normy/" and then
    // "/data/Normy/personal.nrm".
    StaffEditor editor(*folder + u"personal.nrm"_s, this);
    editor.exec();
}

void ExpertPage::editPaymentMeans()
{
    // Works on the settings store rather than a norms file, so no folder is checked and no right
    // is required.
    PaymentMeansDialog dialog(m_store, this);
    dialog.exec();
}

void ExpertPage::editDiscounts()
{
    const std::optional<QString> folder = usableNormsFolder();
    if (!folder)
        return;
    DiscountsDialog dialog(*folder + u"slevy.nrm"_s, this);
    dialog.exec();
}

} // namespace Talirex
