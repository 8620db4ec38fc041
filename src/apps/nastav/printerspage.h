#pragma once

#include "core/settings/settingsstore.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QTreeWidget;

namespace Talirex {

// The page "Tisk": the five printer slots. A row's check box is the slot's
// "Used" switch, written when the window closes; "Diakritika" is written at
// once. The slot's printer ("Device", "Data") is written only when the user
// chose one in the printer dialog, so a queue that is missing for a while
// is never replaced by a fallback.
class PrintersPage : public QWidget
{
    Q_OBJECT
public:
    PrintersPage(SettingsStore &store, std::function<QString()> workplaceName, QWidget *parent = nullptr);

    // Reads the slots' printers and the current slot's "Diakritika" anew;
    // the ticks stay as the user left them until the window closes.
    void refresh();
    int currentSlot() const;
    void setCurrentSlot(int slot);

    void choosePrinter(); // "&Tiskárna"
    void editLayout(); // "&Volby"
    // Writes the "Used" switch of every slot; false (reported) on failure.
    bool writeUsedSwitches();

private:
    void showSlot();
    void writeDiacritic(bool on);

    SettingsStore &m_store;
    std::function<QString()> m_workplaceName;
    QTreeWidget *m_list;
    QCheckBox *m_diacritic;
};

} // namespace Talirex
