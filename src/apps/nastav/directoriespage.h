#pragma once

#include "core/settings/settingsstore.h"
#include "core/text/namevaluelist.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QTreeWidget;

namespace Talirex {

// The page "Adresáře": the directory list of the edited computer, one row
// per role. A chosen folder is stored at once (absolute, with "/" at the
// end) under "Net\<computer>\Directories"; the shell makes this computer's
// list the one in force at its next start.
class DirectoriesPage : public QWidget
{
    Q_OBJECT
public:
    explicit DirectoriesPage(SettingsStore &store, QWidget *parent = nullptr);

    // Shows the computer's list ("Local": this computer).
    void setComputer(const QString &computer);
    QString computer() const { return m_computer; }
    const NameValueList &directories() const { return m_directories; }

    // While set, the folder browser is not shown: the chooser gets the
    // browser's title and starting folder and returns the folder chosen, or
    // nothing for Cancel (tests answer the browser so).
    using FolderChooser = std::function<std::optional<QString>(const QString &title, const QString &start)>;
    static void setFolderChooser(FolderChooser chooser);

    void browseFolder(); // "&Upravit"
    void typeFolder(); // "&Ručně"

private:
    void refreshRows();
    int currentRow() const;
    void storeFolder(int row, const QString &path);

    SettingsStore &m_store;
    QString m_computer;
    NameValueList m_directories;
    QLabel *m_caption;
    QTreeWidget *m_list;
};

} // namespace Talirex
