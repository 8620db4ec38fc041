#pragma once

#include "core/settings/settingsstore.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace Talirex {

// The page "Síť": the computers of the workplace and the transfers the
// shell's remote copying may carry. The transfer switches are written with
// the window's other switches ("RemoteDisabled"); the workstation flag and
// the computer list at once.
class NetworkPage : public QWidget
{
    Q_OBJECT
public:
    explicit NetworkPage(SettingsStore &store, QWidget *parent = nullptr);

    void refreshComputers();
    QString selectedComputer() const;
    void selectComputer(const QString &name);
    // One bit per transfer not ticked.
    quint8 remoteDisabled() const;

    void addComputer(); // "&Přidat"
    void removeComputer(); // "&Odebrat"

Q_SIGNALS:
    // The computer whose directories are to be edited ("&Přidat", "&Nastavit").
    void computerChosen(const QString &computer);
    void computerRemoved(const QString &computer);

private:
    void showComputer();
    void setTransfers(quint8 disabled);
    void applyButtons();

    SettingsStore &m_store;
    QListWidget *m_computers;
    QCheckBox *m_workstation;
    std::array<QCheckBox *, 8> m_transferBoxes{};
    std::array<QPushButton *, 8> m_transferButtons{};
    QRadioButton *m_presetMain;
    QRadioButton *m_presetWorkstation;
    QRadioButton *m_presetCustom;
};

} // namespace Talirex
