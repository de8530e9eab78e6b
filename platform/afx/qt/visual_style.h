// The style sheets the frames carry for each look.
#pragma once

#ifndef TORVINA_AFX_INSIDE
#error "the class library's toolkit side is private to platform/afx"
#endif

#include "platform/afx/visual_manager.h"

#include <QString>

// The style sheet of the current look.
QString VisualStyleSheet();
QString VisualStyleSheetOf(VisualManagerKind kind, int office2007Style);
