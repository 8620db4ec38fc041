#pragma once

#include <QMainWindow>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace Talirex {

class StatusHints;
class StatusProgress;

// What the main windows of the programs share: the caption with the
// suite's version, a status bar with the hint of the focused control and a
// progress bar for long work, the side panel with the help on keys, keys as
// actions, and the place and login the shell hands over at start.
//
//     MainWindow(u"Pokladna %s"_s)  // "Pokladna (Talirex : verze 0.1.0.0)"
//     setStatusHint(m_codeEdit, u"Kód jídla - F7 pro číselník"_s);
//     addKey(Qt::Key_F5, [this] { closeAccount(); });
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The pattern's "%s" becomes "(Talirex : verze ...)".
    explicit MainWindow(const QString &captionPattern, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shown in the status bar while the control has the keyboard.
    void setStatusHint(QWidget *control, const QString &hint);
    QString statusHint(QWidget *control) const;

    QString loginName() const { return m_loginName; }
    quint16 rights() const { return m_rights; }

public Q_SLOTS:
    // The area the shell gives the program; an empty one changes nothing.
    void placeWindow(const QRect &area);
    // The login the shell publishes.
    void setAccess(const QString &loginName, quint16 rights);

Q_SIGNALS:
    void accessChanged();

protected:
    bool event(QEvent *event) override;
    StatusProgress *statusProgress() const { return m_progress; }
    // A key of the window; without a visible menu it is a hidden item.
    QAction *addKey(const QKeySequence &key, std::function<void()> slot);
    // The read-only side panel that lists the keys of a page.
    static QPlainTextEdit *createHelpMemo(const QString &text, QWidget *parent);

private:
    QLabel *m_hintPanel;
    StatusHints *m_hints;
    StatusProgress *m_progress;
    QString m_loginName;
    quint16 m_rights = 0;
};

} // namespace Talirex
