/*
 * The same dialog as IdentificationDialog, under the name TIdentPersonal, with object names
 * "KodEdit" and "HesloEdit" for its two fields. It asks for a code and a password, and empties and
 * centres itself on each showing. Enter moves from a non-empty code to the password field and
 * accepts anywhere else; Escape cancels.
 */
#include "ui/identpersonal.h"

#include "ui/windowposition.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace Talirex {

TIdentPersonal::TIdentPersonal(QWidget *parent)
    // A plain dialog rather than a tool window: a tool window of an active
    // window counts as active itself and may never get the keyboard.
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_code(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Identifikace oprav"));
    m_code->setObjectName(QStringLiteral("KodEdit"));
    m_password->setObjectName(QStringLiteral("HesloEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"

    auto *codeLabel = new QLabel(QStringLiteral("Váš identifikační &kód:"), this);
    codeLabel->setBuddy(m_code);
    auto *passwordLabel = new QLabel(QStringLiteral("Vaše &heslo:"), this);
    passwordLabel->setBuddy(m_password);

    auto *layout = new QFormLayout(this);
    layout->addRow(codeLabel, m_code);
    layout->addRow(passwordLabel, m_password);
    // The dialog is at least 280 pixels wide, otherwise its natural size, and fixed.
    setFixedSize(sizeHint().expandedTo(QSize(280, 0)));
}

QString TIdentPersonal::code() const
{
    return m_code->text();
}

QString TIdentPersonal::password() const
{
    return m_password->text();
}

TIdentPersonal::Result TIdentPersonal::ask(QWidget *parent, const QString &caption)
{
    TIdentPersonal dialog(parent);
    dialog.setWindowTitle(caption);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Both texts are returned whatever the answer; the caller checks ok.
    return {ok, dialog.code(), dialog.password()};
}

void TIdentPersonal::showEvent(QShowEvent *event)
{
    m_code->clear();
    m_password->clear();
    centreOnScreen(this);
    // Activation and focus follow the base showEvent, once the window is on screen.
    QDialog::showEvent(event);
    activateWindow();
    m_code->setFocus();
}

void TIdentPersonal::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == m_code) {
            // Enter in the code field never accepts, even when a password has already been typed.
            if (!m_code->text().isEmpty())
                m_password->setFocus();
        } else {
            accept();
        }
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        // All other keys get QDialog's usual handling.
        QDialog::keyPressEvent(event);
    }
}

} // namespace Talirex
