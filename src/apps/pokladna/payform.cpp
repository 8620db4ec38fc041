/*
 * Asks how much the guest hands over for a bill and shows the change while it is typed. `ask`
 * stores the amount and runs the dialog. Each text change recalculates the change and a state:
 * covered, short or not a number. Enter, whether the field or the dialog receives it, calls
 * `confirm`, which accepts only a covered amount and otherwise explains the refusal.
 */
#include "payform.h"

#include "core/text/numbertext.h"
#include "ui/messagebox.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace Talirex {

TPayForm::TPayForm(QWidget *parent)
    : QDialog(parent)
    , ToPay(new QLabel(this))
    , Incoming(new QLineEdit(this))
    , GiveBack(new QLabel(this))
{
    setObjectName(QStringLiteral("TPayForm"));
    // The three values use the dialog's font, six points larger and bold.
    QFont big = font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    for (QWidget *w : {static_cast<QWidget *>(ToPay), static_cast<QWidget *>(Incoming),
                       static_cast<QWidget *>(GiveBack)})
        w->setFont(big);
    ToPay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GiveBack->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Incoming->setAlignment(Qt::AlignRight);
    auto *form = new QFormLayout(this);
    form->addRow(u"Zaplatit:"_qs, ToPay);
    auto *incomingLabel = new QLabel(u"&Přijato:"_qs, this);
    incomingLabel->setBuddy(Incoming);
    form->addRow(incomingLabel, Incoming);
    form->addRow(u"Vrátit:"_qs, GiveBack);
    Incoming->installEventFilter(this);
    // The change follows every edit, so `confirm` always sees the state of the current text.
    connect(Incoming, &QLineEdit::textChanged, this, &TPayForm::recalculate);
}

bool TPayForm::ask(const QString &tableName, long double amount)
{
    m_amount = amount;
    QString caption = m_captionPattern;
    // "%s" in the caption pattern becomes the table name.
    setWindowTitle(caption.replace(u"%s"_qs, tableName));
    ToPay->setText(MoneyText(amount));
    Incoming->clear();
    // Runs once on the cleared field, so the state and the "Vrátit" text match it before the
    // dialog opens.
    recalculate();
    Incoming->setFocus();
    return exec() == Accepted;
}

void TPayForm::recalculate()
{
    // Only the first line of the field is parsed.
    const QString firstLine = Incoming->text().section(u'\n', 0, 0);
    const std::optional<double> received = parseDecimal(firstLine);
    QPalette palette = GiveBack->palette();
    if (!received) {
        m_state = ChangeState::NotANumber;
        GiveBack->setText(u"Neplatná suma!"_qs);
        palette.setColor(QPalette::WindowText, Qt::darkGreen);
    } else {
        m_received = *received;
        const QString change = MoneyText(m_received - m_amount) + u' ';
        // The sign is read from the formatted text: receiving 100 against 120 gives -20, whose
        // text has a minus, so the state is Short and shown in red.
        m_state = change.contains(u'-') ? ChangeState::Short : ChangeState::Covered;
        GiveBack->setText(change);
        palette.setColor(QPalette::WindowText, m_state == ChangeState::Short ? Qt::red : Qt::black);
    }
    GiveBack->setPalette(palette);
}

void TPayForm::confirm()
{
    switch (m_state) {
    case ChangeState::Covered:
        accept();
        break;
    case ChangeState::Short:
        // The message names the missing sum, the amount minus what was received.
        ShowMessage(this, u"Chybí "_qs + MoneyText(m_amount - m_received) + u" Kč pro zaplacení účtu",
                    u"Nelze zaplatit!"_qs, MessageIcon::Error);
        break;
    case ChangeState::NotANumber:
        ShowMessage(this, u"Suma nebyla zadána ve správném formátu"_qs, u"Neplatná suma!"_qs,
                    MessageIcon::Error);
        break;
    }
}

bool TPayForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Incoming && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Ctrl+Enter and Alt+Enter are swallowed; Enter and Shift+Enter confirm.
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                confirm();
            // The key is consumed in every case, so the line edit never sees Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPayForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter reaching the dialog follows the same rule as in the field.
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Talirex
