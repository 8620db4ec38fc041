#pragma once

#include "core/text/columnfind.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QRadioButton;

namespace Talirex {

// The finds of the editors' lists: a text, and for finds by name or price
// the direction (down unless chosen). The text is kept for the next find.
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    FindDialog(const QString &title, bool withDirection, QWidget *parent = nullptr);

    struct Request {
        QString text;
        FindDirection direction = FindDirection::Down;
    };
    // Nothing when cancelled or when no text was given.
    std::optional<Request> ask();

private:
    QLineEdit *m_text;
    QRadioButton *m_up = nullptr;
};

} // namespace Talirex
