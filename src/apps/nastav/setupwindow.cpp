/*
 * Builds the setup main window with six tabs. The tabs stay disabled until accessChanged reports a
 * login with the S right. The general page swaps a large name panel for a line edit, so the
 * workplace name can be edited and stored in place. The network page's signals decide which
 * computer the directories and VAT pages edit. The printers page is reread each time its tab is
 * shown. On closing, and only when the pages are unlocked, the printers' Used switches are
 * written, then the switches from the expert and network pages.
 */
#include "setupwindow.h"

#include "core/records/stafffile.h"
#include "core/settings/computersetup.h"
#include "core/settings/workplacesettings.h"
#include "core/text/programversion.h"
#include "directoriespage.h"
#include "expertpage.h"
#include "networkpage.h"
#include "printerspage.h"
#include "ui/messagebox.h"
#include "vatpage.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Enter stores the name, Escape leaves the field.
class NameEdit : public QLineEdit
{
public:
    NameEdit(std::function<void()> store, std::function<void()> cancel, QWidget *parent)
        : QLineEdit(parent),
          m_store(std::move(store)),
          m_cancel(std::move(cancel))
    {
    }

protected:
    // Enter, Return and Escape are consumed here, so the base line edit never receives them.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_store();
        else if (event->key() == Qt::Key_Escape)
            m_cancel();
        else
            QLineEdit::keyPressEvent(event);
    }

private:
    std::function<void()> m_store;
    std::function<void()> m_cancel;
};

} // namespace

SetupWindow::SetupWindow(SettingsStore &store, QWidget *parent)
    : MainWindow(u"Nastavení programu %s"_s, parent),
      m_store(store),
      m_pages(new QTabWidget(this))
{
    // This title stays until access is granted; the MainWindow caption text is passed separately
    // above.
    setWindowTitle(u"Testuji..."_s);
    m_pages->setObjectName(u"pages"_s);
    m_pages->setTabPosition(QTabWidget::South);
    m_directories = new DirectoriesPage(store, this);
    m_printers = new PrintersPage(
        store, [this] { return m_store.readWorkplaceName(); }, this);
    m_expert = new ExpertPage(store,
                              {.rights = [this] { return rights(); },
                               .normsFolder = [this] { return normsFolder(); },
                               .writeSwitches = [this] { writeSwitches(); }},
                              this);
    m_network = new NetworkPage(store, this);
    m_vat = new VatPage(
        store, [this] { return normsFolder(); }, this);

    m_pages->addTab(createGeneralPage(), u"Obecné"_s);
    m_pages->addTab(m_directories, u"Adresáře"_s);
    m_pages->addTab(m_printers, u"Tisk"_s);
    m_pages->addTab(m_expert, u"Expertní"_s);
    m_pages->addTab(m_network, u"Síť"_s);
    m_pages->addTab(m_vat, u"DPH"_s);
    setCentralWidget(m_pages);
    // Rereads the printers each time their tab is shown, so the "Typ" column reflects the printers
    // installed at that moment.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) == m_printers)
            m_printers->refresh();
    });
    // Picking or adding a computer sets it as the edited one, then opens the directories page.
    connect(m_network, &NetworkPage::computerChosen, this, [this](const QString &computer) {
        editComputer(computer);
        m_pages->setCurrentWidget(m_directories);
    });
    // After any removal, editing goes back to the local computer, whichever computer was being
    // edited.
    connect(m_network, &NetworkPage::computerRemoved, this, [this] { editComputer(LocalComputer); });

    editComputer(LocalComputer);
    // Nothing can be changed before a login with the S right; see accessGranted and closeEvent.
    m_pages->setEnabled(false);
    connect(this, &MainWindow::accessChanged, this, &SetupWindow::accessGranted);
    setFixedSize(620, 440);
}

QWidget *SetupWindow::createGeneralPage()
{
    auto *page = new QWidget(this);
    m_namePanel = new QLabel(page);
    m_namePanel->setObjectName(u"workplacePanel"_s);
    QFont large = m_namePanel->font();
    large.setPointSize(20);
    large.setBold(true);
    m_namePanel->setFont(large);
    m_namePanel->setAlignment(Qt::AlignCenter);
    m_namePanel->setFrameShape(QFrame::Panel);
    m_nameEdit = new NameEdit([this] { storeName(); }, [this] { cancelNameEdit(); }, page);
    m_nameEdit->setObjectName(u"workplaceEdit"_s);
    m_nameEdit->setFont(large);
    // Index 0 is the panel and index 1 is the edit. Both use the same large font, so swapping them
    // does not change the look.
    m_nameArea = new QStackedWidget(page);
    m_nameArea->addWidget(m_namePanel);
    m_nameArea->addWidget(m_nameEdit);
    m_nameArea->setFixedHeight(60);
    auto *change = new QPushButton(u"Změnit název &pracoviště"_s, page);
    change->setObjectName(u"changeNameButton"_s);
    connect(change, &QPushButton::clicked, this, &SetupWindow::startNameEdit);

    auto *supplier = new QGroupBox(u"Dodavatel "_s, page);
    auto *contact = new QPlainTextEdit(supplier);
    contact->setReadOnly(true);
    contact->setPlainText(u"Talirex - systém pro restaurace\nVerze "_s + fileVersionText()
                          + u"\nTechnická podpora: obraťte se na dodavatele, který vám systém instaloval."_s);
    auto *supplierLayout = new QVBoxLayout(supplier);
    supplierLayout->addWidget(contact);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_nameArea);
    layout->addWidget(change, 0, Qt::AlignLeft);
    layout->addWidget(supplier);
    return page;
}

void SetupWindow::accessGranted()
{
    // Without the S right, the pages stay locked and the title keeps its testing text.
    if (!(rights() & Right::S))
        return;
    m_namePanel->setText(m_store.readWorkplaceName());
    refreshCaption();
    m_pages->setEnabled(true);
}

void SetupWindow::refreshCaption()
{
    setWindowTitle(u"Nastavení programu - %1 - Správce:%2"_s.arg(m_store.readWorkplaceName(), loginName()));
}

void SetupWindow::startNameEdit()
{
    // Starts from the stored name, not from the panel's text.
    m_nameEdit->setText(m_store.readWorkplaceName());
    m_nameArea->setCurrentWidget(m_nameEdit);
    m_nameEdit->setFocus();
    m_nameEdit->selectAll();
}

void SetupWindow::storeName()
{
    // If the write fails, the field stays open with the typed text so the user can retry or press
    // Escape.
    if (!m_store.writeWorkplaceName(m_nameEdit->text())) {
        showMessage(this, u"Název pracoviště nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s,
                    MessageIcon::Error);
        return;
    }
    // The panel shows the name as reread from the store, not the typed text.
    m_namePanel->setText(m_store.readWorkplaceName());
    refreshCaption();
    m_nameArea->setCurrentWidget(m_namePanel);
}

void SetupWindow::cancelNameEdit()
{
    m_nameArea->setCurrentWidget(m_namePanel);
}

void SetupWindow::editComputer(const QString &computer)
{
    m_directories->setComputer(computer);
    // The VAT page is told whether the local computer is the one being edited.
    m_vat->setLocalEdited(computer == LocalComputer);
}

QString SetupWindow::editedComputer() const
{
    return m_directories->computer();
}

QString SetupWindow::normsFolder() const
{
    // Taken from the directories page's current values for the edited computer.
    return m_directories->directories().value(u"Normy"_s);
}

bool SetupWindow::writeSwitches()
{
    // If the first write fails, the second is not attempted. A single message covers either
    // failure.
    if (writeAllowSystemKeys(m_store, m_expert->allowSystemKeys())
        && writeRemoteDisabled(m_store, m_network->remoteDisabled()))
        return true;
    showMessage(this, u"Nastavení nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s, MessageIcon::Error);
    return false;
}

void SetupWindow::closeEvent(QCloseEvent *event)
{
    // Nothing was shown to change while the pages were locked.
    if (m_pages->isEnabled()) {
        // The window closes even when these writes fail; failures are only reported. A failure of
        // the Used switches does not stop the other switches from being written.
        m_printers->writeUsedSwitches();
        writeSwitches();
    }
    event->accept();
}

} // namespace Talirex
