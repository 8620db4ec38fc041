#pragma once

#include <QString>

namespace Talirex {

// The suite's version, four parts from the build ("0.1.0.0").
QString fileVersionText();
// Puts the version caption "(Talirex : verze 0.1.0.0)" into the pattern's
// "%s": "Pokladna %s" -> "Pokladna (Talirex : verze 0.1.0.0)".
QString programCaption(const QString &pattern);

} // namespace Talirex
