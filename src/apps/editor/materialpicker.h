#pragma once

#include "core/records/materialfile.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLineEdit;
class QTableWidget;

namespace Talirex {

// The raw-material picker of the recipe editor (F7), borderless over the
// whole screen: code and name of the raw materials it is given, filtered as
// the user types ("/KOD" by code, otherwise by name). F3 goes to the
// filter, Enter there to the list, Enter in the list picks, Esc cancels.
class MaterialPicker : public QDialog
{
    Q_OBJECT
public:
    explicit MaterialPicker(QWidget *parent = nullptr);

    // The code text of the chosen raw material; nothing on Cancel or when
    // the list is empty.
    std::optional<QString> pick(const QList<RawMaterial> &materials);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showFiltered(const QString &search);

    QList<RawMaterial> m_materials;
    QTableWidget *m_list;
    QLineEdit *m_filter;
};

} // namespace Talirex
