/*
 * A modal dialog that asks for one line of text: ask builds it with a caption, an optional label
 * and a starting text, and returns the edited text on OK or nothing on Cancel.
 */
#include "linedialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

LineDialog::LineDialog(const QString &caption, const QString &label, const QString &text, QWidget *parent)
    : QDialog(parent),
      m_edit(new QLineEdit(text, this))
{
    setWindowTitle(caption);
    m_edit->setObjectName(u"lineEdit"_s);
    m_edit->setMinimumWidth(360);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    // With an empty label no label widget is added.
    if (!label.isEmpty())
        layout->addWidget(new QLabel(label, this));
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

QString LineDialog::text() const
{
    return m_edit->text();
}

std::optional<QString> LineDialog::ask(QWidget *parent, const QString &caption, const QString &label,
                                       const QString &text)
{
    LineDialog dialog(caption, label, text, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Returned as typed, without trimming; an empty line accepted with OK is still returned.
    return dialog.text();
}

} // namespace Talirex
