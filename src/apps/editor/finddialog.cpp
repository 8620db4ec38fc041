/*
 * Builds a modal find dialog and turns its answer into a find request. The dialog has one text
 * field, an optional up or down choice, and OK and Cancel buttons. The constructor lays the
 * widgets out once. ask() can then be called again and again on the same dialog, so the field
 * keeps the last text and selects it so it can be typed over.
 */
#include "apps/editor/finddialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Talirex {

using namespace Qt::StringLiterals;

FindDialog::FindDialog(const QString &title, bool withDirection, QWidget *parent)
    : QDialog(parent),
      m_text(new QLineEdit(this))
{
    setObjectName(u"findDialog"_s);
    setWindowTitle(title);
    m_text->setObjectName(u"findText"_s);
    auto *layout = new QVBoxLayout(this);
    auto *line = new QHBoxLayout;
    auto *label = new QLabel(u"&Najít:"_s, this);
    // The buddy lets the label's mnemonic move the focus to the text field.
    label->setBuddy(m_text);
    line->addWidget(label);
    line->addWidget(m_text);
    layout->addLayout(line);
    if (withDirection) {
        auto *direction = new QGroupBox(u"Směr"_s, this);
        auto *choices = new QHBoxLayout(direction);
        m_up = new QRadioButton(u"&Nahoru"_s, direction);
        m_up->setObjectName(u"findUp"_s);
        auto *down = new QRadioButton(u"&Dolů"_s, direction);
        down->setObjectName(u"findDown"_s);
        // Only m_up is kept; since Down starts checked, an unchecked m_up means Down.
        down->setChecked(true);
        choices->addWidget(m_up);
        choices->addWidget(down);
        layout->addWidget(direction);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::optional<FindDialog::Request> FindDialog::ask()
{
    m_text->selectAll();
    m_text->setFocus();
    if (exec() != QDialog::Accepted || m_text->text().isEmpty())
        return std::nullopt;
    // Without the direction group m_up stays null, so the request is always Down.
    return Request{m_text->text(), m_up && m_up->isChecked() ? FindDirection::Up : FindDirection::Down};
}

} // namespace Talirex
