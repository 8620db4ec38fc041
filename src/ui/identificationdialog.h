#pragma once

#include <QDialog>

class QLineEdit;

namespace Talirex {

// The identification dialog: a code and a password. It checks nothing; the
// caller decides what the two texts mean.
//   Enter in the code field moves to the password field (nothing happens
//   while the code field is empty); Enter elsewhere closes with OK;
//   Escape closes with Cancel. Each showing starts with empty fields.
class IdentificationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit IdentificationDialog(QWidget *parent = nullptr);

    QString code() const;
    QString password() const;

    struct Result {
        bool ok = false;
        QString code;
        QString password;
    };
    // Shows the dialog modally with the caption.
    static Result ask(QWidget *parent, const QString &caption);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_code;
    QLineEdit *m_password;
};

} // namespace Talirex
