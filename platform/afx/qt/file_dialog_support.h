// The file dialog's filter strings and save-path check, on the toolkit's strings.
#pragma once

#ifndef TORVINA_AFX_INSIDE
#error "the class library's toolkit side is private to platform/afx"
#endif

#include "platform/afx/cstring.h"

#include <QStringList>

// Whether a file can be saved at a path, as the save dialog checks it before it closes.
enum class SavePathCheck {
    Writable,
    FolderMissing, // the folder the name is in does not exist (or is no folder)
    NotCreatable, // the file cannot be created there, or an existing one cannot be written
};
// Decided by trying: a new file is created and removed again; an existing one is opened for
// writing without being changed. Nothing is left behind, and no open ever waits.
SavePathCheck CheckSavePath(const QString& path);
// What the dialog says about a failed check, in the program's language; empty for Writable.
QString SavePathProblemText(SavePathCheck check, const QString& path);

// The toolkit's name filters for a filter string: "PRX (*.PRX)|*.PRX|" gives "PRX (*.PRX)".
QStringList FileDialogNameFilters(const CString& filter);
// What the dialog shows of each filter: its description exactly as the filter string gives it,
// "MPEG-2 (*.VOB;*.mpg;*.mpeg)|*.VOB;*.MPG;*.MPEG|" shows "MPEG-2 (*.VOB;*.mpg;*.mpeg)".
QStringList FileDialogFilterLabels(const CString& filter);
