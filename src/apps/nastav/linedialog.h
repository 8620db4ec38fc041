#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

namespace Talirex {

// A one-line question: a caption, a label and a field; Enter is OK,
// Escape cancels. The field is "lineEdit".
class LineDialog : public QDialog
{
    Q_OBJECT
public:
    LineDialog(const QString &caption, const QString &label, const QString &text, QWidget *parent = nullptr);
    QString text() const;

    static std::optional<QString> ask(QWidget *parent, const QString &caption, const QString &label,
                                      const QString &text = {});

private:
    QLineEdit *m_edit;
};

} // namespace Talirex
