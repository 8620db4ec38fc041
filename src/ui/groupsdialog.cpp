/*
 * A modal list of the selection files that selectionNames finds in a folder, with a name field
 * below it. While the field is disabled it mirrors the current list item, and chosenName returns
 * that text. Key presses on both widgets go through eventFilter, which maps Enter, Esc, Ins and
 * Del to the dialog's actions. startNewSelection opens the field for a new name, and
 * leaveNameField closes it again. refill, called by choose, sets the folder from which
 * createSelection and deleteSelection build their paths.
 */
#include "ui/groupsdialog.h"

#include "core/records/selectionfile.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

const QString ErrorCaption = u"Chyba"_s;

bool isNameListed(const QListWidget *list, const QString &name)
{
    // Two names that differ only in case would be one file on the
    // workstations that share the folder over a Windows network drive.
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

GroupsDialog::GroupsDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_list(new QListWidget(this)),
      m_name(new QLineEdit(this))
{
    setWindowTitle(u"Skupiny"_s);
    m_list->setObjectName(u"selectionList"_s);
    m_name->setObjectName(u"selectionName"_s);
    // The list is sorted, so a new name lands at its alphabetical row. That is why createSelection
    // finds it with findItems instead of taking the last row.
    m_list->setSortingEnabled(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_name->setFrame(false);
    // The field stays disabled until Ins or "Nový seznam", so normally it only shows names.
    m_name->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_list);
    layout->addWidget(m_name);
    const QFontMetrics metrics(font());
    // The dialog is sized to about 16 letter widths by 12 lines of its font.
    resize(metrics.horizontalAdvance(u'M') * 16, metrics.height() * 12);

    connect(m_list, &QListWidget::currentTextChanged, m_name, &QLineEdit::setText);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &GroupsDialog::accept);
    connect(m_list, &QWidget::customContextMenuRequested, this, &GroupsDialog::showListMenu);
    // Both widgets' keys reach eventFilter before the widgets themselves handle them.
    m_list->installEventFilter(this);
    m_name->installEventFilter(this);
}

std::optional<QString> GroupsDialog::choose(const QString &normsFolder, const QString &caption)
{
    refill(normsFolder);
    setWindowTitle(caption);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return chosenName();
}

void GroupsDialog::refill(const QString &normsFolder)
{
    m_normsFolder = normsFolder;
    // The folder is kept with a trailing slash; an empty folder stays empty.
    if (!m_normsFolder.isEmpty() && !m_normsFolder.endsWith(u'/'))
        m_normsFolder += u'/';
    m_list->clear();
    m_list->addItems(selectionNames(m_normsFolder));
    m_name->clear();
    m_name->setEnabled(false);
    m_list->setFocus();
}

QString GroupsDialog::chosenName() const
{
    return m_name->text();
}

void GroupsDialog::accept()
{
    // Without a name the caller would write a file called only ".szn".
    if (!isSafeSelectionName(chosenName()) || m_name->isEnabled()) {
        QApplication::beep();
        return;
    }
    QDialog::accept();
}

bool GroupsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Returning true consumes the key. Other keys return false, so the line edit still receives
    // ordinary typing.
    if (watched == m_name) {
        if (enter)
            createSelection();
        else if (key == Qt::Key_Escape)
            leaveNameField();
        else
            return false;
        return true;
    }
    if (watched == m_list) {
        if (enter)
            accept();
        else if (key == Qt::Key_Escape)
            reject();
        else if (key == Qt::Key_Insert)
            startNewSelection();
        else if (key == Qt::Key_Delete)
            deleteSelection();
        else
            return false;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void GroupsDialog::startNewSelection()
{
    m_name->setEnabled(true);
    m_name->clear();
    m_name->setFocus();
}

void GroupsDialog::createSelection()
{
    const QString name = m_name->text();
    if (!isSafeSelectionName(name)) {
        showMessage(this,
                    u"Název seznamu nesmí být prázdný, začínat tečkou ani obsahovat znaky / \\ "
                    "a řídicí znaky."_s,
                    ErrorCaption, MessageIcon::Error);
        m_name->setFocus();
        return; // the field stays open for a better name
    }
    QFile file(selectionPath(m_normsFolder, name));
    // The list check ignores case. The file check catches a file created since the list was
    // filled, and NewOnly below also refuses to open an existing file.
    if (isNameListed(m_list, name) || file.exists()) {
        showMessage(this, u"Záznam již existuje"_s, ErrorCaption, MessageIcon::Error);
    } else if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        showMessage(this, u"Nebylo možné vytvořit soubor"_s, ErrorCaption, MessageIcon::Error);
    } else {
        file.close();
        m_list->addItem(name);
        // Making the new item current puts its name into the field through currentTextChanged.
        const QList<QListWidgetItem *> added = m_list->findItems(name, Qt::MatchExactly);
        if (!added.isEmpty())
            m_list->setCurrentItem(added.first());
    }
    // This runs on every outcome, so after an error the typed name is dropped and the field shows
    // the current item again.
    leaveNameField();
}

void GroupsDialog::leaveNameField()
{
    m_name->setEnabled(false);
    const QListWidgetItem *current = m_list->currentItem();
    // With no current item the field becomes empty.
    m_name->setText(current ? current->text() : QString());
    m_list->setFocus();
}

void GroupsDialog::deleteSelection()
{
    const QString name = chosenName();
    // An empty or unsafe name, for example when no item is current, asks nothing.
    if (!isSafeSelectionName(name))
        return;
    const auto answer = showMessage(this, u"Opravdu chcete záznam smazat?"_s, u"Mazání záznamu"_s,
                                    MessageIcon::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        QFile::remove(selectionPath(m_normsFolder, name));
    // The list is not refilled: the name stays until the dialog shows again.
}

void GroupsDialog::showListMenu(const QPoint &position)
{
    QMenu menu(this);
    menu.addAction(u"Nový seznam"_s, this, &GroupsDialog::startNewSelection);
    menu.addAction(u"Smazat seznam"_s, this, &GroupsDialog::deleteSelection);
    // customContextMenuRequested gives the position in viewport coordinates, hence the viewport's
    // mapToGlobal; exec blocks until the menu closes.
    menu.exec(m_list->viewport()->mapToGlobal(position));
}

} // namespace Talirex
