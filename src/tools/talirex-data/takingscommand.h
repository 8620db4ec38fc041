#pragma once

#include <QStringList>

namespace Talirex {

// talirex-data takings [--from "d.M.yyyy H:mm"] [--to "d.M.yyyy H:mm"]
//                      [--menu jidla.nrm] FILE...
// The code and table totals of the sales files as JSON lines, with the
// values the takings program's views show. Returns the exit code.
int takingsCommand(const QStringList &arguments);

// The command's lines of the tool's help.
QString takingsHelp();

} // namespace Talirex
