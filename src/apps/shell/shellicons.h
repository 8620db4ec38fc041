#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Talirex {

// The shell's own icon set, drawn here so that it needs no image files:
// one icon per program (by its executable name: "pokladna", "trzby",
// "spotreba", "editor", "zrcadlo", "podklady", "majitel", "nastav") and the
// special entries "IDENTIFY", "REMOTE", "HELP" and "EXIT". An unknown name
// gives a plain tile.
QIcon shellIcon(const QString &name);
// The logo of the information page.
QPixmap shellLogo(int size);

} // namespace Talirex
