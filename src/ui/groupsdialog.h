#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QListWidget;

namespace Talirex {

// Picks, creates (empty) or deletes a saved selection of dishes, a ".szn"
// file of the Normy folder; reading and writing its content is the caller's.
//   In the list: Enter = OK, Esc = Cancel, Ins = "Nový seznam" (the name
//   field opens), Del = "Smazat seznam"; the two also on the right button.
//   In the name field: Enter creates the selection, Esc leaves the field.
class GroupsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GroupsDialog(QWidget *parent = nullptr);

    // Lists the selections of normsFolder anew, titles the dialog with
    // caption ("Uložit", "Načíst") and shows it modally. The chosen name is
    // never empty and always a safe file name; nothing on Cancel.
    std::optional<QString> choose(const QString &normsFolder, const QString &caption);

    void refill(const QString &normsFolder);
    QString chosenName() const;

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startNewSelection();
    void createSelection();
    void leaveNameField();
    void deleteSelection();
    void showListMenu(const QPoint &position);

    QString m_normsFolder;
    QListWidget *m_list;
    QLineEdit *m_name;
};

} // namespace Talirex
