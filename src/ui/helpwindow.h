#pragma once

#include <QWidget>

class QTextBrowser;

namespace Talirex {

// The suite's HTML help, browsed in its own window inside the program (no
// outside browser, which a kiosk must not open).
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // False when the file does not exist; the window then stays as it was.
    // With an anchor the window shows that place of the file.
    bool openFile(const QString &path, const QString &anchor = {});

private:
    QTextBrowser *m_browser;
};

} // namespace Talirex
