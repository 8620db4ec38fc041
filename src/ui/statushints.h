#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace Talirex {

// Hints in a status bar panel: while a watched control has the keyboard the
// panel shows its hint; when it loses the keyboard the panel is cleared.
class StatusHints : public QObject
{
    Q_OBJECT
public:
    explicit StatusHints(QLabel *panel, QObject *parent = nullptr);

    // Watches the widget from now on. A new hint of the focused control
    // shows at once.
    void setHint(QWidget *widget, const QString &hint);
    QString hint(QWidget *widget) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_panel;
    QHash<QObject *, QString> m_hints;
};

} // namespace Talirex
