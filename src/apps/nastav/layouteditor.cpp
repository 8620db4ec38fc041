/*
 * Edits a printer slot's document template in a dialog with a live preview. LayoutEditor loads the
 * slot's template and a fixed set of sample values once and gives each section a button. Each
 * button opens a SectionEditor placed at that button. Every change made there is copied into the
 * template and redrawn, and a section editor closed without Enter puts the old text back. Section
 * text is kept with CR LF line ends and shown with LF. accept writes the template to the store and
 * closes only when the write succeeds.
 */
#include "layouteditor.h"

#include "core/printing/layoutsamples.h"
#include "ui/messagebox.h"
#include "ui/printpreview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Talirex {

SectionEditor::SectionEditor(const QString &text, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint),
      m_edit(new QPlainTextEdit(this))
{
    m_edit->setObjectName(u"sectionText"_s);
    QString shown = text;
    // The edit works with LF line ends; text() turns them back into CR LF.
    shown.replace(u"\r\n"_s, u"\n"_s);
    m_edit->setPlainText(shown);
    // The cursor starts after the last character so typing continues the section.
    m_edit->moveCursor(QTextCursor::End);
    m_edit->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    // editSection relies on this fixed width to keep the editor inside the screen.
    setFixedSize(227, 206);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT textEdited(this->text()); });
}

QString SectionEditor::text() const
{
    // For example "a\nb" becomes "a\r\nb"; no CR LF is added after the last line.
    return m_edit->toPlainText().split(u'\n').join(u"\r\n"_s);
}

bool SectionEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return or Enter without Ctrl closes the editor as accepted instead of breaking the line,
        // and with Ctrl it inserts the text "<CR>". Both are consumed, so these keys never put a
        // newline into the text.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier)
                m_edit->insertPlainText(u"<CR>"_s);
            else
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

LayoutEditor::LayoutEditor(SettingsStore &store, int slot, bool keepDiacritics, const QString &workplaceName,
                           QWidget *parent)
    : QDialog(parent),
      m_store(store),
      m_slot(slot),
      m_template(loadDocumentTemplate(store, slot)),
      m_samples(layoutSampleVariables(slot, QDateTime::currentDateTime(), workplaceName)),
      m_preview(new PrintPreview(this)),
      m_previewArea(new QStackedWidget(this)),
      m_previewOn(new QCheckBox(u"Prohlížet"_s, this))
{
    setWindowTitle(u"Nastavení tisku účtu"_s);
    // Only slot 1 has a discount section. For other slots the section is emptied and its button
    // hidden, so accept stores it empty.
    if (slot != 1)
        m_template.discount.clear();
    m_preview->setObjectName(u"layoutPreview"_s);
    m_preview->setScrollable(false);
    m_preview->setKeepDiacritics(keepDiacritics);
    auto *off = new QLabel(u"Prohlížení není povoleno"_s, this);
    off->setObjectName(u"previewOff"_s);
    off->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_previewArea->addWidget(m_preview);
    m_previewArea->addWidget(off);

    auto *buttons = new QVBoxLayout;
    // Each button holds a pointer to its template member, so one editSection serves all sections.
    const auto sectionButton
        = [&](const QString &text, const QString &name, QString DocumentTemplate::*section) {
              auto *button = new QPushButton(text, this);
              button->setObjectName(name);
              // Not auto-default, so Enter goes to the default OK button rather than to a focused
              // section button.
              button->setAutoDefault(false);
              connect(button, &QPushButton::clicked, this,
                      [this, section, button] { editSection(section, button); });
              buttons->addWidget(button);
              return button;
          };
    sectionButton(u"Hlavička"_s, u"headerButton"_s, &DocumentTemplate::header);
    sectionButton(u"Položky"_s, u"bodyButton"_s, &DocumentTemplate::body);
    sectionButton(u"Pata"_s, u"footerButton"_s, &DocumentTemplate::footer);
    sectionButton(u"Sleva"_s, u"discountButton"_s, &DocumentTemplate::discount)->setVisible(slot == 1);
    m_previewOn->setObjectName(u"previewBox"_s);
    m_previewOn->setChecked(true);
    connect(m_previewOn, &QCheckBox::toggled, this, &LayoutEditor::redraw);
    buttons->addWidget(m_previewOn);
    buttons->addStretch();
    auto *ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"okButton"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &LayoutEditor::accept);
    auto *cancel = new QPushButton(u"Zrušit"_s, this);
    cancel->setObjectName(u"cancelButton"_s);
    connect(cancel, &QPushButton::clicked, this, &LayoutEditor::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *column = new QWidget(this);
    column->setFixedWidth(104);
    column->setLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_previewArea, 1);
    layout->addWidget(column);
    resize(520, 420);
    // The first draw happens before the dialog is shown.
    redraw();
}

void LayoutEditor::editSection(QString DocumentTemplate::*section, QPushButton *button)
{
    const QString before = m_template.*section;
    SectionEditor editor(before, this);
    // The editor is placed at the button's corner and moved left if it would cross the screen's
    // right edge. For example, with the right edge at 1919, width 227 and x 1800, x becomes 1693.
    QPoint at = button->mapToGlobal(QPoint(4, 4));
    if (const QScreen *screen = button->screen()) {
        const int right = screen->geometry().right();
        if (at.x() + editor.width() - 1 > right)
            at.setX(right - editor.width() + 1);
    }
    editor.move(at);
    // This connection belongs to this editor only and ends when the editor goes out of scope.
    connect(&editor, &SectionEditor::textEdited, this, [this, section](const QString &text) {
        m_template.*section = text;
        redraw();
    });
    // Escape or closing the editor restores its opening text; the redraw that follows in either
    // case shows the text that was kept.
    if (editor.exec() != QDialog::Accepted)
        m_template.*section = before;
    redraw();
}

void LayoutEditor::redraw()
{
    m_previewArea->setCurrentIndex(m_previewOn->isChecked() ? 0 : 1);
    // Draws even while the preview is hidden, so it is up to date when shown again.
    m_preview->setDocuments(m_template, layoutPreviewDocuments(m_slot, m_samples));
}

void LayoutEditor::accept()
{
    if (!saveDocumentTemplate(m_store, m_slot, m_template)) {
        showMessage(this, u"Šablonu tisku nelze zapsat: "_s + m_store.errorText(), u"Chyba"_s,
                    MessageIcon::Error);
        return;
    }
    QDialog::accept();
}

} // namespace Talirex
