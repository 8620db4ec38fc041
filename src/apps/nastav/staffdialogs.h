#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QListWidget;

namespace Talirex {

// "Přístupová práva": one line per right, bit 0 first ("rightsList").
class RightsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RightsDialog(quint16 rights, QWidget *parent = nullptr);
    // The checked lines; bits 8 to 15 are cleared.
    quint16 rights() const;

    static std::optional<quint16> ask(QWidget *parent, quint16 rights);

private:
    QListWidget *m_list;
};

// "Nastavení hesla": the new password twice ("passwordEdit", "repeatEdit").
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget *parent = nullptr);
    QString password() const;
    void accept() override;

    static std::optional<QString> ask(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_password;
    QLineEdit *m_repeat;
};

} // namespace Talirex
