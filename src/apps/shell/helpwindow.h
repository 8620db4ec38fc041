#pragma once

#include <QWidget>

class QTextBrowser;

namespace Talirex {

// The suite's HTML help, browsed in its own window.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // False when the file does not exist; the window then stays as it was.
    bool openFile(const QString &path);

private:
    QTextBrowser *m_browser;
};

} // namespace Talirex
