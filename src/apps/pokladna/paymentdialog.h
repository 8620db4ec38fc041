#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace Talirex {

using namespace Qt::StringLiterals;

// The payment dialog: what to pay, what the guest gave, what to give back.
// The change shows black when the amount covers the account, red when it
// does not, green when it is not a number ("Neplatná suma!").
class PaymentDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PaymentDialog(QWidget *parent = nullptr);

    // Shows the dialog for the table; true when the waiter confirmed payment.
    bool ask(const QString &tableName, long double amount);

    enum class ChangeState { Covered, Short, NotANumber };
    ChangeState changeState() const { return m_state; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recalculate();
    void confirm();

    const QString m_captionPattern = u"Zaplacení účtu za stůl %s"_s;
    long double m_amount = 0;
    long double m_received = 0;
    ChangeState m_state = ChangeState::NotANumber;
    QLabel *m_toPayLabel;
    QLineEdit *m_receivedEdit;
    QLabel *m_changeLabel;
};

} // namespace Talirex
