#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace Talirex {

class ProgressDialog;

// The progress window of a wait for a file that another program holds
// ("Čekám na uvolnění souboru."). It shows at the first pause of the wait,
// not before, so a file that opens at once shows nothing; between attempts
// it lets the window system run, and Esc or closing it ends the wait. It
// goes away with this object, and the waiting window gets the keyboard back.
//
//     FileWaitProgress wait(this);
//     payClosedAccount(path, journal, wait.keepWaiting());
class FileWaitProgress
{
public:
    explicit FileWaitProgress(QWidget *parent);
    ~FileWaitProgress();
    FileWaitProgress(const FileWaitProgress &) = delete;
    FileWaitProgress &operator=(const FileWaitProgress &) = delete;

    // The function core's waits call between attempts: false ends the wait.
    std::function<bool()> keepWaiting();

private:
    bool pause();

    QWidget *m_parent;
    std::unique_ptr<ProgressDialog> m_progress;
};

} // namespace Talirex
