#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace Talirex {

// The payment dialog: what to pay, what the guest gave, what to give back.
// The change shows black when the amount covers the account, red when it
// does not, green when it is not a number ("Neplatná suma!").
class TPayForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPayForm(QWidget *parent = nullptr);

    // Shows the dialog for the table; true when the waiter confirmed payment.
    bool ask(const QString &tableName, long double amount);

    enum class ChangeState { Covered, Short, NotANumber };
    ChangeState changeState() const { return m_state; }
    QLineEdit *incoming() const { return Incoming; }
    QLabel *giveBack() const { return GiveBack; }
    QLabel *toPay() const { return ToPay; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recalculate();
    void confirm();

    const QString m_captionPattern = QStringLiteral("Zaplacení účtu za stůl %s");
    long double m_amount = 0;
    long double m_received = 0;
    ChangeState m_state = ChangeState::NotANumber;
    QLabel *ToPay;
    QLineEdit *Incoming;
    QLabel *GiveBack;
};

} // namespace Talirex
