/*
 * Provides the two modal dialogs that the staff grid opens. RightsDialog turns a 16-bit rights
 * word into one checkable line per entry of rightNames, and rights() turns the checked lines back
 * into a word. PasswordDialog asks for a new password twice and closes only when the two entries
 * match. Each class has a static ask() that builds the dialog on the stack, runs it with exec()
 * and returns std::nullopt unless it was accepted, so a caller changes nothing on Cancel.
 */
#include "staffdialogs.h"

#include "ui/helpwindow.h"
#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// List position is bit number: entry i labels bit i of the rights word, so "Majitel (M)" is bit 6
// (value 64). Reordering the list would relabel rights already stored.
const QStringList rightNames
    = {u"Editace zaměstnanců (P)"_s, u"Editace jídelníčků (J)"_s, u"Přehled tržeb (T)"_s, u"Správce (S) "_s,
       u"Vzdálený přístup (V)"_s,    u"Zpracování zrcadla (Z)"_s, u"Majitel (M)"_s,       u"Účetní (U)"_s};

// In a window of this program, as the shell shows its help.
void openRightsHelp(QWidget *parent)
{
    // The help file is looked up next to the executable, so the result does not depend on the
    // working directory.
    const QString help = QCoreApplication::applicationDirPath() + u"/help/index.html"_s;
    auto *window = new HelpWindow(parent);
    // With WA_DeleteOnClose the window frees itself when the user closes it. When opening fails it
    // has never been shown, so it is deleted here directly.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->openFile(help, u"nastav-prava"_s)) {
        delete window;
        showMessage(parent, u"Nápověda nebyla nalezena: "_s + help, u"Nápověda"_s, MessageIcon::Warning);
        return;
    }
    window->show();
}

} // namespace

RightsDialog::RightsDialog(quint16 rights, QWidget *parent)
    : QDialog(parent),
      m_list(new QListWidget(this))
{
    setWindowTitle(u"Přístupová práva"_s);
    m_list->setObjectName(u"rightsList"_s);
    for (int bit = 0; bit < rightNames.size(); ++bit) {
        auto *item = new QListWidgetItem(rightNames.at(bit), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState((rights >> bit) & 1 ? Qt::Checked : Qt::Unchecked);
    }
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(u"&OK"_s, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(u"Zrušit"_s, QDialogButtonBox::RejectRole);
    QPushButton *help = buttons->addButton(u"&Nápověda"_s, QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this, [this] { openRightsHelp(this); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

quint16 RightsDialog::rights() const
{
    quint16 rights = 0;
    for (int bit = 0; bit < m_list->count(); ++bit)
        if (m_list->item(bit)->checkState() == Qt::Checked)
            rights |= quint16(1u << bit);
    return rights;
}

std::optional<quint16> RightsDialog::ask(QWidget *parent, quint16 rights)
{
    RightsDialog dialog(rights, parent);
    // The dialog lives on the stack, so its result is read here before it is destroyed when ask()
    // returns.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.rights();
}

PasswordDialog::PasswordDialog(QWidget *parent)
    : QDialog(parent),
      m_password(new QLineEdit(this)),
      m_repeat(new QLineEdit(this))
{
    setWindowTitle(u"Nastavení hesla"_s);
    m_password->setObjectName(u"passwordEdit"_s);
    m_repeat->setObjectName(u"repeatEdit"_s);
    for (QLineEdit *edit : {m_password, m_repeat}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(255);
    }
    // Return in the first field would otherwise press the default OK button. The filter turns it
    // into a move to the repeat field.
    m_password->installEventFilter(this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // Connected to the overridden accept() so the match check runs; Cancel bypasses it.
    connect(buttons, &QDialogButtonBox::accepted, this, &PasswordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *form = new QFormLayout;
    form->addRow(u"Vložte nové &heslo:"_s, m_password);
    form->addRow(u"Vložte heslo znovu pro &kontrolu:"_s, m_repeat);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_password->setFocus();
}

QString PasswordDialog::password() const
{
    return m_password->text();
}

bool PasswordDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_password && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_repeat->setFocus();
            // Consuming the key stops it from reaching the dialog and its default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PasswordDialog::accept()
{
    // The comparison is exact, and two empty fields match, so an empty password can be accepted.
    if (m_password->text() != m_repeat->text()) {
        showMessage(this, u"Kontrolní heslo nesouhlasí s vloženým."_s, u"Opakujte volbu"_s,
                    MessageIcon::Error);
        // The dialog stays open and focus returns to the first field for another try.
        m_password->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<QString> PasswordDialog::ask(QWidget *parent)
{
    PasswordDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

} // namespace Talirex
