#pragma once

namespace Talirex {

// Loads Qt's own Czech translation (qtbase_cs from Qt's translations
// folder), so that standard buttons and dialogs speak Czech. Call once after
// the application object exists; false when the translation is not installed.
bool installCzechTranslations();

} // namespace Talirex
