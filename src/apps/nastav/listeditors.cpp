/*
 * Keeps small lists in grids of text cells and writes them back only when OK is pressed.
 * TextListDialog owns the grid and the add, remove and OK buttons. Its accept calls the subclass's
 * store(): an empty result closes the dialog, and any other text is shown as an error while the
 * dialog stays open. PaymentMeansDialog loads and writes the means of payment through the
 * SettingsStore. DiscountsDialog loads the discount file together with its read state, shows each
 * time as H:MM and keeps the full stored value in a hidden column. Its accept checks the file
 * state before the shared accept and store run.
 */
#include "listeditors.h"

#include "core/text/numbertext.h"
#include "ui/messagebox.h"
#include "ui/textgridmodel.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// The time of day of a date-time ("15:00"); its date is not shown. The end
// of a time span at midnight after its start is "24:00".
QString timeText(double dateTime, bool end)
{
    // Only the fraction of the day is used. For example, 45000.625 gives fraction 0.625, which is
    // 900 minutes and prints as "15:00".
    const double fraction = dateTime - std::floor(dateTime);
    // The clamp keeps the value in 0..1440. A fraction just below 1 rounds to 1440 and prints as
    // "24:00" even when end is false.
    int minutes = std::clamp(int(std::lround(fraction * 24 * 60)), 0, 24 * 60);
    // An end that falls exactly on a later midnight, such as 45001.0, prints as "24:00". A zero
    // date-time, as in a new row, stays "0:00".
    if (end && minutes == 0 && dateTime > 0)
        minutes = 24 * 60;
    // Hours are not zero-padded and minutes are, so 9:05 prints as "9:05".
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}

// The columns of the discounts: the stored times are kept in hidden columns,
// so that a time nobody edited is written back as it was, its date included.
enum DiscountColumn { Description, Percent, From, To, Mark, StoredFrom, StoredTo };

// Seventeen significant digits are enough for the double to read back bit for bit, so an unedited
// time is written back unchanged, date included.
QString storedText(double value)
{
    return QString::number(value, 'g', 17);
}

// "15:00", "15" or "24:00" as the fraction of a day.
std::optional<double> timeFromText(const QString &text)
{
    // Only the hour and minute remain after parsing, so a time read this way carries no date.
    const QStringList parts = text.trimmed().split(u':');
    const std::optional<int> hours = parseInteger(parts.value(0));
    // A text without a colon counts as whole hours, so "15" gives 900 minutes and 0.625.
    const std::optional<int> minutes = parts.size() > 1 ? parseInteger(parts.at(1)) : 0;
    // Accepts at most "24:00", which gives 1440/1440 = 1.0. Both "24:01" and "1:2:3" are rejected.
    if (parts.size() > 2 || !hours || !minutes || *hours < 0 || *minutes < 0 || *minutes > 59
        || *hours * 60 + *minutes > 24 * 60)
        return std::nullopt;
    return (*hours * 60 + *minutes) / (24.0 * 60);
}

// A hidden cell that does not parse, as in a row added in the dialog, makes the caller read the
// shown text instead.
std::optional<double> parseStoredTime(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// Serves as the common frame for both list editors: the subclass supplies the headers and the
// optional note, and fills the rows itself after this constructor.
TextListDialog::TextListDialog(const QString &caption, const QStringList &headers, const QString &note,
                               QWidget *parent)
    : QDialog(parent),
      m_model(new TextGridModel(headers, this)),
      m_grid(new QTableView(this))
{
    setWindowTitle(caption);
    // Every column is editable, including any that a subclass hides.
    QSet<int> editable;
    for (int i = 0; i < headers.size(); ++i)
        editable.insert(i);
    m_model->setEditableColumns(editable);
    // The object names let subclasses and other code find these widgets. DiscountsDialog looks up
    // the two row buttons by name.
    m_grid->setObjectName(u"listGrid"_s);
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto *add = new QPushButton(u"&Přidat"_s, this);
    add->setObjectName(u"addRowButton"_s);
    connect(add, &QPushButton::clicked, this, &TextListDialog::addRow);
    auto *remove = new QPushButton(u"&Odebrat"_s, this);
    remove->setObjectName(u"removeRowButton"_s);
    connect(remove, &QPushButton::clicked, this, &TextListDialog::removeRow);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"Zrušit"_s, QDialogButtonBox::RejectRole);
    // The member pointer is virtual, so a subclass's accept override runs when OK is pressed.
    connect(buttons, &QDialogButtonBox::accepted, this, &TextListDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch();
    row->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    if (!note.isEmpty()) {
        auto *label = new QLabel(note, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addWidget(m_grid);
    layout->addLayout(row);
    resize(560, 360);
}

void TextListDialog::addRow()
{
    // The new row takes its cells from the subclass's newRow(). The first cell of the row becomes
    // current so the user can type straight into it.
    m_model->appendRow(newRow());
    m_grid->setCurrentIndex(m_model->index(m_model->rowCount() - 1, 0));
}

void TextListDialog::removeRow()
{
    // With no current cell the row is -1, and nothing is removed.
    const int row = m_grid->currentIndex().row();
    if (row >= 0)
        m_model->removeRows(row, 1);
}

void TextListDialog::accept()
{
    // The dialog closes only when store() returns an empty text.
    const QString error = store();
    if (!error.isEmpty()) {
        showMessage(this, error, windowTitle(), MessageIcon::Error);
        return;
    }
    QDialog::accept();
}

PaymentMeansDialog::PaymentMeansDialog(SettingsStore &store, QWidget *parent)
    : TextListDialog(u"Platidla"_s, {u"Popis"_s, u"Hodnota"_s},
                     u"Platidla, do kterých se v zrcadle počítá hotovost. Řádek bez hodnoty je nadpis."_s,
                     parent),
      m_store(store)
{
    // Each means becomes one row of label and denomination, in the order they are read.
    for (const PaymentMean &mean : readPaymentMeans(store))
        model()->appendRow({mean.label, mean.denomination});
}

QStringList PaymentMeansDialog::newRow() const
{
    return {u"Nové platidlo"_s, u"1"_s};
}

QString PaymentMeansDialog::store()
{
    QList<PaymentMean> means;
    for (int row = 0; row < model()->rowCount(); ++row) {
        // Both cells are trimmed before they are checked and stored.
        const PaymentMean mean{model()->text(row, 0).trimmed(), model()->text(row, 1).trimmed()};
        // An empty value is allowed, because it marks a heading. The first non-decimal value stops
        // the loop before anything is written.
        if (!mean.denomination.isEmpty() && !parseDecimal(mean.denomination))
            return u"Hodnota platidla \"%1\" není číslo."_s.arg(mean.label);
        means.append(mean);
    }
    if (!writePaymentMeans(m_store, means))
        return u"Platidla nelze zapsat: "_s + m_store.errorText();
    return {};
}

// The two unnamed headers belong to the hidden StoredFrom and StoredTo columns, which match the
// DiscountColumn order.
DiscountsDialog::DiscountsDialog(const QString &path, QWidget *parent)
    : TextListDialog(
        u"Slevy"_s, {u"Popis"_s, u"Sleva %"_s, u"Čas od:"_s, u"Čas do:"_s, u"Heslo"_s, {}, {}},
        u"Uzavření účtu se slevou (F6) v pokladně zatím není aktivní: seznam slev se jen ukládá."_s, parent),
      m_path(path)
{
    grid()->setColumnHidden(StoredFrom, true);
    grid()->setColumnHidden(StoredTo, true);
    const EditedFileRead<Discount> read = readFileForEditing(path, readDiscountRecords);
    m_state = read.state;
    // Each row carries the shown H:MM times and, hidden, the exact stored values, so that store()
    // can tell whether a time was edited.
    for (const Discount &d : read.read.records)
        model()->appendRow({d.description, QString::number(d.percent), timeText(d.validFrom, false),
                            timeText(d.validTo, true), d.passwordMark, storedText(d.validFrom),
                            storedText(d.validTo)});
    if (m_state == EditedFileState::Unreadable) {
        showMessage(
            this,
            u"Soubor slev %1 nelze přečíst: %2\r\nSlevy nelze upravit, soubor zůstane beze změny."_s.arg(
                path, read.error),
            u"Varování"_s, MessageIcon::Warning);
        // For an unreadable file, editing and both row buttons are turned off; the buttons are
        // found by the object names set in the base constructor.
        grid()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        findChild<QPushButton *>(u"addRowButton"_s)->setEnabled(false);
        findChild<QPushButton *>(u"removeRowButton"_s)->setEnabled(false);
    } else if (m_state == EditedFileState::Damaged) {
        showMessage(
            this,
            u"Soubor slev %1 je poškozen: konec souboru nelze přečíst.\r\nZobrazeny jsou jen slevy před poškozeným místem."_s
                .arg(path),
            u"Varování"_s, MessageIcon::Warning);
    }
}

QStringList DiscountsDialog::newRow() const
{
    // A new discount is 100 % with both times 0, so both cells show "0:00". Its stored cells are
    // not filled.
    const Discount fresh{u"Nová sleva"_s, 100, 0, 0, u"Ne"_s};
    return {fresh.description, QString::number(fresh.percent), timeText(fresh.validFrom, false),
            timeText(fresh.validTo, true), fresh.passwordMark};
}

void DiscountsDialog::accept()
{
    // For an unreadable file, OK behaves as Cancel, so the file is left as it was.
    if (m_state == EditedFileState::Unreadable) {
        reject(); // nothing is written over a file that could not be read
        return;
    }
    // The overwrite question defaults to No, and anything other than Yes keeps the dialog open
    // without storing.
    if (m_state == EditedFileState::Damaged
        && showMessage(
               this,
               u"Soubor slev je poškozen. Přepsat ho zobrazenými slevami?\r\nPoškozený konec souboru se ztratí."_s,
               windowTitle(), MessageIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    TextListDialog::accept();
}

QString DiscountsDialog::store()
{
    // A cell showing what was stored keeps the stored value.
    const auto timeOf = [this](int row, int column, int storedColumn, bool end) -> std::optional<double> {
        const QString text = model()->text(row, column);
        if (const std::optional<double> stored = parseStoredTime(model()->text(row, storedColumn));
            stored && text == timeText(*stored, end))
            return stored;
        return timeFromText(text);
    };
    QList<Discount> discounts;
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QString description = model()->text(row, Description).trimmed();
        // The percent must be a whole number from 0 to 100. This keeps the quint16 cast below
        // within range.
        const std::optional<int> percent = parseInteger(model()->text(row, Percent));
        if (!percent || *percent < 0 || *percent > 100)
            return u"Sleva \"%1\": zadejte procento od 0 do 100."_s.arg(description);
        const std::optional<double> from = timeOf(row, From, StoredFrom, false);
        const std::optional<double> to = timeOf(row, To, StoredTo, true);
        if (!from || !to)
            return u"Sleva \"%1\": zadejte čas jako H:MM."_s.arg(description);
        const QString mark = model()->text(row, Mark).trimmed();
        // An empty mark is written as "Ne", the same mark that new rows get.
        discounts.append({description, quint16(*percent), *from, *to, mark.isEmpty() ? u"Ne"_s : mark});
    }
    // The file is written only after every row has passed its checks, so a wrong row leaves the
    // file untouched.
    const FileWriteResult written = writeDiscounts(m_path, discounts);
    if (!written.ok())
        return u"Nebylo možné zapsat do souboru!\r\n"_s + m_path + u"\r\n"_s + written.error;
    return {};
}

} // namespace Talirex
