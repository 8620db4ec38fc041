#pragma once

#include "core/settings/settingsstore.h"
#include "ui/mainwindow.h"

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;

namespace Talirex {

class DirectoriesPage;
class ExpertPage;
class NetworkPage;
class PrintersPage;
class VatPage;

// The setup program's window: the pages "Obecné", "Adresáře", "Tisk",
// "Expertní", "Síť" and "DPH", locked until the shell grants right S.
// The edited computer ("Local" at start) is the one whose directories the
// page "Adresáře" shows and whose Normy folder the staff editor uses.
class SetupWindow : public MainWindow
{
    Q_OBJECT
public:
    explicit SetupWindow(SettingsStore &store, QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }
    DirectoriesPage *directoriesPage() const { return m_directories; }
    PrintersPage *printersPage() const { return m_printers; }
    VatPage *vatPage() const { return m_vat; }
    ExpertPage *expertPage() const { return m_expert; }
    NetworkPage *networkPage() const { return m_network; }

    void editComputer(const QString &computer);
    QString editedComputer() const;
    // The Normy folder of the edited computer, as stored.
    QString normsFolder() const;

    // "AllowSysKey" and "RemoteDisabled"; false (reported) on failure.
    bool writeSwitches();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *createGeneralPage();
    void accessGranted();
    void startNameEdit();
    void storeName();
    void cancelNameEdit();
    void refreshCaption();

    SettingsStore &m_store;
    QTabWidget *m_pages;
    QStackedWidget *m_nameArea = nullptr;
    QLabel *m_namePanel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    DirectoriesPage *m_directories;
    PrintersPage *m_printers;
    ExpertPage *m_expert;
    NetworkPage *m_network;
    VatPage *m_vat;
};

} // namespace Talirex
