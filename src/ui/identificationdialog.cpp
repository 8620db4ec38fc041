/*
 * A small dialog with a code field and a password field shown as "*". ask creates the dialog on
 * the stack, runs it modally and copies out both texts before it is destroyed. showEvent resets
 * the dialog on each showing, and keyPressEvent routes Enter and Escape.
 */
#include "ui/identificationdialog.h"

#include "ui/windowposition.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace Talirex {

IdentificationDialog::IdentificationDialog(QWidget *parent)
    // A plain dialog rather than a tool window: a tool window of an active
    // window counts as active itself and may never get the keyboard.
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_code(new QLineEdit(this)),
      m_password(new QLineEdit(this))
{
    setWindowTitle(u"Identifikace oprav"_s);
    m_code->setObjectName(u"codeEdit"_s);
    m_password->setObjectName(u"passwordEdit"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(u"lineedit-password-character: 42;"_s); // "*"

    auto *codeLabel = new QLabel(u"Váš identifikační &kód:"_s, this);
    codeLabel->setBuddy(m_code);
    auto *passwordLabel = new QLabel(u"Vaše &heslo:"_s, this);
    passwordLabel->setBuddy(m_password);

    auto *layout = new QFormLayout(this);
    layout->addRow(codeLabel, m_code);
    layout->addRow(passwordLabel, m_password);
    // The dialog is fixed at its natural size, but at least 280 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(280, 0)));
}

QString IdentificationDialog::code() const
{
    return m_code->text();
}

QString IdentificationDialog::password() const
{
    return m_password->text();
}

IdentificationDialog::Result IdentificationDialog::ask(QWidget *parent, const QString &caption)
{
    IdentificationDialog dialog(parent);
    dialog.setWindowTitle(caption);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Both texts are read even on Cancel; the caller checks ok.
    return {ok, dialog.code(), dialog.password()};
}

void IdentificationDialog::showEvent(QShowEvent *event)
{
    // The fields are cleared and the window centred before it appears. Activation and focus come
    // after the base showEvent, once the window is visible.
    m_code->clear();
    m_password->clear();
    centreOnScreen(this);
    QDialog::showEvent(event);
    activateWindow();
    m_code->setFocus();
}

void IdentificationDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == m_code) {
            // An empty code keeps the focus in the code field. Enter outside the code field
            // accepts, even with an empty password.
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
        QDialog::keyPressEvent(event);
    }
}

} // namespace Talirex
