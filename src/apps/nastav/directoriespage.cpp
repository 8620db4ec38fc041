/*
 * Lets the user set, per role, the data folders of one computer kept in the settings store.
 * setComputer reads that computer's list and fills the rows, whose hidden role names (UserRole
 * data of column 0) key into the list. Both buttons and a double-click act on the current row and
 * pass the chosen or typed path to storeFolder. storeFolder checks the path, may create the
 * folder, and writes the whole changed list back; only after a successful write does it replace
 * the held list and refresh the rows. A static chooser can replace the folder browser for every
 * page at once.
 */
#include "directoriespage.h"

#include "core/settings/computersetup.h"
#include "core/settings/workplacesetup.h"
#include "linedialog.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Shared by all pages; it is empty until setFolderChooser is called, and from then on browseFolder
// uses it instead of QFileDialog.
DirectoriesPage::FolderChooser folderChooser;

// Row captions by position: row i gets entry i, so the order must match directoryRoles(), and a
// role beyond the sixth gets an empty caption through value().
const QStringList descriptions
    = {u"Soubory norem (jídel)"_s, u"Soubory tržeb"_s,          u"Soubory oprav"_s,
       u"Soubory pokladny"_s,      u"Soubory dat pro výstup"_s, u"Soubory zrcadel"_s};

} // namespace

void DirectoriesPage::setFolderChooser(FolderChooser chooser)
{
    folderChooser = std::move(chooser);
}

DirectoriesPage::DirectoriesPage(SettingsStore &store, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_caption(new QLabel(this)),
      m_list(new QTreeWidget(this))
{
    m_caption->setObjectName(u"directoriesCaption"_s);
    m_list->setObjectName(u"directoryList"_s);
    m_list->setHeaderLabels({u"Umístění"_s, u"Složka"_s});
    m_list->setRootIsDecorated(false);
    m_list->header()->resizeSection(0, 180);
    const QStringList roles = directoryRoles();
    for (int i = 0; i < roles.size(); ++i) {
        // Column 1 stays empty until setComputer fills it. The role name is kept as hidden data so
        // refreshRows and storeFolder find the value by role, not by caption.
        auto *item = new QTreeWidgetItem(m_list, {descriptions.value(i), QString()});
        item->setData(0, Qt::UserRole, roles.at(i));
    }
    // A current row is set from the start so the buttons act on the first row before any click.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    // The lambda ignores the clicked item; browseFolder works on the current row.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { browseFolder(); });

    auto *edit = new QPushButton(u"&Upravit"_s, this);
    edit->setObjectName(u"browseButton"_s);
    connect(edit, &QPushButton::clicked, this, &DirectoriesPage::browseFolder);
    auto *manual = new QPushButton(u"&Ručně"_s, this);
    manual->setObjectName(u"manualButton"_s);
    connect(manual, &QPushButton::clicked, this, &DirectoriesPage::typeFolder);
    auto *note = new QLabel(u"Změněné složky platí od příštího spuštění programu Talirex."_s, this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(edit);
    buttons->addWidget(manual);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    layout->addWidget(note);
}

void DirectoriesPage::setComputer(const QString &computer)
{
    m_computer = computer;
    // Replaces the held list and the shown paths with what the store holds for this computer.
    // Nothing is lost by switching, because storeFolder writes each change at once.
    m_directories = readComputerDirectories(m_store, computer);
    m_caption->setText(computer == LocalComputer ? u"Tento počítač"_s : u"Nastavení pro "_s + computer);
    refreshRows();
}

void DirectoriesPage::refreshRows()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        item->setText(1, m_directories.value(item->data(0, Qt::UserRole).toString()));
    }
}

int DirectoriesPage::currentRow() const
{
    // With no current item the index is -1, which is clamped to row 0 so callers always get a row
    // to index.
    return std::max(0, m_list->indexOfTopLevelItem(m_list->currentItem()));
}

void DirectoriesPage::browseFolder()
{
    const int row = currentRow();
    const QString title = u"Vyberte adresář pro "_s + descriptions.value(row);
    // The browser starts at the row's shown path, which may be empty.
    const QString start = m_list->topLevelItem(row)->text(1);
    std::optional<QString> chosen;
    if (folderChooser) {
        chosen = folderChooser(title, start);
    } else {
        const QString path = QFileDialog::getExistingDirectory(this, title, start);
        // An empty path from the dialog means Cancel and leaves chosen unset.
        if (!path.isEmpty())
            chosen = path;
    }
    if (chosen)
        storeFolder(row, *chosen);
}

void DirectoriesPage::typeFolder()
{
    const int row = currentRow();
    // The dialog is prefilled with the row's current path; Cancel returns nothing, so nothing is
    // stored.
    if (const std::optional<QString> typed = LineDialog::ask(this, u"Složka pro "_s + descriptions.value(row),
                                                             {}, m_list->topLevelItem(row)->text(1)))
        storeFolder(row, *typed);
}

void DirectoriesPage::storeFolder(int row, const QString &typedPath)
{
    // Trimmed and cleaned before the check, so " /data//normy/ " is checked as "/data/normy"; the
    // trailing separator that cleanPath removes is added back when the path is stored.
    const QString path = QDir::cleanPath(typedPath.trimmed());
    switch (checkDataFolder(path)) {
    case FolderProblem::NotAbsolute:
        showMessage(this, u"Zadejte úplnou cestu ke složce, začínající znakem \"/\"."_s, u"Složka"_s,
                    MessageIcon::Error);
        return;
    case FolderProblem::Missing: {
        // Another computer's folder may be on a share not mounted here:
        // creating it would put a local folder under the mount point.
        if (m_computer != LocalComputer) {
            // For another computer the path is only confirmed, never created; OK breaks out to
            // storing it and Cancel stores nothing.
            if (showMessage(
                    this,
                    u"Složka %1 na tomto počítači neexistuje.\r\nCesta se uloží pro počítač %2 tak, jak je."_s
                        .arg(path, m_computer),
                    u"Složka"_s, MessageIcon::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
                != QMessageBox::Ok)
                return;
            break;
        }
        // For this computer the default No stores the path without creating the folder. Yes
        // creates it together with any missing parents, and if the creation fails nothing is
        // stored.
        const auto answer = showMessage(
            this,
            u"Složka %1 neexistuje.\r\nVytvořit ji? (Ne: uložit cestu bez vytvoření složky)"_s.arg(path),
            u"Složka"_s, MessageIcon::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::No);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes && !QDir().mkpath(path)) {
            showMessage(this, u"Složku %1 nelze vytvořit."_s.arg(path), u"Složka"_s, MessageIcon::Error);
            return;
        }
        break;
    }
    case FolderProblem::None:
        break;
    }
    const QString role = m_list->topLevelItem(row)->data(0, Qt::UserRole).toString();
    // Works on a copy, so a failed write leaves m_directories and the rows as they were.
    NameValueList changed = m_directories;
    changed.setValue(role, withTrailingSeparator(path));
    if (!writeComputerDirectories(m_store, m_computer, changed)) {
        showMessage(this, u"Nastavení nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s,
                    MessageIcon::Error);
        return;
    }
    m_directories = changed;
    refreshRows();
}

} // namespace Talirex
