#pragma once

#include "core/printing/documenttemplate.h"

namespace Talirex {

// Document templates of the demo workplace, laid out for an 80 mm thermal
// printer: a monospace font, 42 columns. Slot 1 receipt, 2 kitchen ticket,
// 3 takings report, 4 consumption report, 5 mirror.
DocumentTemplate demoTemplate(int slot);

} // namespace Talirex
