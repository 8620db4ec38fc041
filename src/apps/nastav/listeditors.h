#pragma once

#include "core/records/discountfile.h"
#include "core/records/editedfile.h"
#include "core/settings/paymentmeans.h"
#include "core/settings/settingsstore.h"

#include <QDialog>

class QTableView;

namespace Talirex {

class TextGridModel;

// A small list edited as a grid of texts ("listGrid") with "&Přidat",
// "&Odebrat", OK and "Zrušit"; OK stores the list, a failure is reported
// and the dialog stays open.
class TextListDialog : public QDialog
{
    Q_OBJECT
public:
    TextGridModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    void addRow();
    void removeRow();
    void accept() override;

protected:
    TextListDialog(const QString &caption, const QStringList &headers, const QString &note, QWidget *parent);
    virtual QStringList newRow() const = 0;
    // Stores the rows; an error text when that failed (or a row is wrong).
    virtual QString store() = 0;

private:
    TextGridModel *m_model;
    QTableView *m_grid;
};

// "Platidla": the means of payment the stock mirror counts the cash in;
// a row without a value is a heading.
class PaymentMeansDialog : public TextListDialog
{
    Q_OBJECT
public:
    PaymentMeansDialog(SettingsStore &store, QWidget *parent = nullptr);

protected:
    QStringList newRow() const override;
    QString store() override;

private:
    SettingsStore &m_store;
};

// "Slevy": the discounts of slevy.nrm in the Normy folder; the times are
// times of day, and a time nobody edited is written back as stored. A file
// that cannot be read is shown without changes and never written; a damaged
// one is written over only when the user agrees.
class DiscountsDialog : public TextListDialog
{
    Q_OBJECT
public:
    DiscountsDialog(const QString &path, QWidget *parent = nullptr);
    void accept() override;

protected:
    QStringList newRow() const override;
    QString store() override;

private:
    QString m_path;
    EditedFileState m_state = EditedFileState::Missing;
};

} // namespace Talirex
