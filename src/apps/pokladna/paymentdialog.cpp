/*
 * Builds a three-row form (amount to pay, amount received, change) and keeps the change line in
 * step with every edit of the received field. ask() stores the amount, fills the caption and the
 * to-pay label, clears the input, recalculates and runs the dialog modally. recalculate() sets
 * m_state and the colour of the change label. Enter, whether caught by the event filter on the
 * edit or by keyPressEvent, goes to confirm(), which accepts only in the Covered state and
 * otherwise shows an error while the dialog stays open.
 */
#include "paymentdialog.h"

#include "core/text/numbertext.h"
#include "ui/messagebox.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace Talirex {

PaymentDialog::PaymentDialog(QWidget *parent)
    : QDialog(parent),
      m_toPayLabel(new QLabel(this)),
      m_receivedEdit(new QLineEdit(this)),
      m_changeLabel(new QLabel(this))
{
    setObjectName(u"paymentDialog"_s);
    m_toPayLabel->setObjectName(u"toPayLabel"_s);
    m_receivedEdit->setObjectName(u"receivedEdit"_s);
    m_changeLabel->setObjectName(u"changeLabel"_s);
    // All three value widgets use the dialog font six points larger and bold, so the amounts read
    // well at a glance.
    QFont big = font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    for (QWidget *w : {static_cast<QWidget *>(m_toPayLabel), static_cast<QWidget *>(m_receivedEdit),
                       static_cast<QWidget *>(m_changeLabel)})
        w->setFont(big);
    m_toPayLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_changeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_receivedEdit->setAlignment(Qt::AlignRight);
    auto *form = new QFormLayout(this);
    form->addRow(u"Zaplatit:"_s, m_toPayLabel);
    auto *incomingLabel = new QLabel(u"&Přijato:"_s, this);
    incomingLabel->setBuddy(m_receivedEdit);
    form->addRow(incomingLabel, m_receivedEdit);
    form->addRow(u"Vrátit:"_s, m_changeLabel);
    // The filter catches Enter inside the line edit before QLineEdit or the dialog's
    // default-button handling can act on it.
    m_receivedEdit->installEventFilter(this);
    // Every keystroke recalculates the change, so m_state is current whenever confirm() runs.
    connect(m_receivedEdit, &QLineEdit::textChanged, this, &PaymentDialog::recalculate);
}

bool PaymentDialog::ask(const QString &tableName, long double amount)
{
    m_amount = amount;
    QString caption = m_captionPattern;
    setWindowTitle(caption.replace(u"%s"_s, tableName));
    m_toPayLabel->setText(moneyText(amount));
    // Clearing the edit fires textChanged, and the explicit recalculate() below also covers the
    // case where the edit was already empty and no signal fires.
    m_receivedEdit->clear();
    recalculate();
    m_receivedEdit->setFocus();
    return exec() == Accepted;
}

void PaymentDialog::recalculate()
{
    // Only the text before the first line break is parsed.
    const QString firstLine = m_receivedEdit->text().section(u'\n', 0, 0);
    const std::optional<double> received = parseDecimal(firstLine);
    QPalette palette = m_changeLabel->palette();
    if (!received) {
        m_state = ChangeState::NotANumber;
        m_changeLabel->setText(u"Neplatná suma!"_s);
        palette.setColor(QPalette::WindowText, Qt::darkGreen);
    } else {
        m_received = *received;
        // The state comes from the formatted change text, not from the number: with 250 to pay and
        // 200 received the difference is -50, and if its text carries a '-' the state is Short and
        // the label turns red.
        const QString change = moneyText(m_received - m_amount) + u' ';
        m_state = change.contains(u'-') ? ChangeState::Short : ChangeState::Covered;
        m_changeLabel->setText(change);
        palette.setColor(QPalette::WindowText, m_state == ChangeState::Short ? Qt::red : Qt::black);
    }
    m_changeLabel->setPalette(palette);
}

// Only Covered closes the dialog; the other two states explain the problem and leave the waiter in
// the dialog to correct the amount.
void PaymentDialog::confirm()
{
    switch (m_state) {
    case ChangeState::Covered:
        accept();
        break;
    case ChangeState::Short:
        // The missing sum is the reverse difference, e.g. 250 - 200 gives 50.
        showMessage(this, u"Chybí "_s + moneyText(m_amount - m_received) + u" Kč pro zaplacení účtu",
                    u"Nelze zaplatit!"_s, MessageIcon::Error);
        break;
    case ChangeState::NotANumber:
        showMessage(this, u"Suma nebyla zadána ve správném formátu"_s, u"Neplatná suma!"_s,
                    MessageIcon::Error);
        break;
    }
}

bool PaymentDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_receivedEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Ctrl+Enter and Alt+Enter are swallowed; Enter and Shift+Enter confirm.
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                confirm();
            // Enter is consumed even when swallowed, so neither the edit nor the dialog's default
            // button sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Handles Enter when focus is outside the line edit, with the same modifier rule as the event
// filter.
void PaymentDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Talirex
