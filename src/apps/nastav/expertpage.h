#pragma once

#include "core/settings/settingsstore.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;

namespace Talirex {

// The page "Expertní": the control system (shown only), the staff editor,
// "Povolit systémové klávesy?", and the editors of the payment means and
// the discounts.
class ExpertPage : public QWidget
{
    Q_OBJECT
public:
    struct Context {
        std::function<quint16()> rights; // of the login
        std::function<QString()> normsFolder; // of the edited computer
        std::function<void()> writeSwitches; // "AllowSysKey" and "RemoteDisabled"
    };
    ExpertPage(SettingsStore &store, Context context, QWidget *parent = nullptr);

    bool allowSystemKeys() const;

    void editStaff(); // "Databáze &zaměstnanců"
    void editPaymentMeans();
    void editDiscounts();

private:
    // The edited computer's Normy folder with its "/", or nothing when it is
    // not set, not absolute or missing (said to the user).
    std::optional<QString> usableNormsFolder();

    SettingsStore &m_store;
    Context m_context;
    QComboBox *m_checkSystem;
    QCheckBox *m_allowSystemKeys;
};

} // namespace Talirex
