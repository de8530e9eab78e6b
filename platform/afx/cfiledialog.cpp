#include "platform/afx/cfiledialog.h"

#include "platform/afx/cwnd.h"
#include "platform/afx/message_box.h"
#include "platform/afx/modal_loops.h"

#include "file_dialog_support.h"
#include "toolkit_file_dialog.h"
#include "window_host.h"
#include "window_placement.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The save dialog stays open, saying why, on a name that could not be written.
class SaveCheckingFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    bool checkSavePath = false;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        // A folder's name opens the folder, as the toolkit does.
        if (checkSavePath && !chosen.isEmpty() && !QFileInfo(chosen.front()).isDir()) {
            const QString problem = SavePathProblemText(CheckSavePath(chosen.front()), chosen.front());
            if (!problem.isEmpty()) {
                const std::u16string text(reinterpret_cast<const char16_t*>(problem.utf16()), problem.size());
                const std::u16string caption(reinterpret_cast<const char16_t*>(windowTitle().utf16()),
                                             windowTitle().size());
                MessageBoxOver(this, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

SavePathCheck CheckSavePath(const QString& path)
{
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir())
        return SavePathCheck::FolderMissing;
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    if (info.exists() || info.isSymLink()) {
        if (info.isDir())
            return SavePathCheck::NotCreatable;
        // Non-blocking, so a pipe without a reader fails instead of waiting.
        const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return SavePathCheck::NotCreatable;
        ::close(fd);
        return SavePathCheck::Writable;
    }
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return SavePathCheck::NotCreatable;
    ::close(fd);
    ::unlink(native.constData());
    return SavePathCheck::Writable;
}

QString SavePathProblemText(SavePathCheck check, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (check) {
    case SavePathCheck::FolderMissing:
        return QCoreApplication::translate(
                   "QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    case SavePathCheck::NotCreatable:
        return QCoreApplication::translate("QFileDialog",
                                           "%1\nThe file cannot be created.\nMake sure the folder can be written to.")
            .arg(shown);
    case SavePathCheck::Writable: break;
    }
    return {};
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : m_bOpen(bOpenFileDialog), m_defExt(lpszDefExt ? lpszDefExt : u""), m_fileName(lpszFileName ? lpszFileName : u""),
      m_flags(dwFlags), m_filter(lpszFilter ? lpszFilter : u""), m_pParent(pParentWnd)
{
}

INT_PTR CFileDialog::DoModal()
{
    if (ModalLoop::Refused())
        return IDCANCEL;
    // Without a parent of its own the dialog belongs to the main window, as the class library's does.
    QWidget* parent = SafeOwnerWidget();
    if (m_pParent)
        if (WindowRecord* record = WindowRecord::From(m_pParent->m_hWnd))
            parent = record->Widget();
    SaveCheckingFileDialog dialog(parent);
    // As the platform's save dialog does by default: the folder must exist and the file must be
    // one that can be created, so nothing starts on a path that cannot be written.
    dialog.checkSavePath = !m_bOpen;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(!m_bOpen                           ? QFileDialog::AnyFile
                       : (m_flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                          : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, m_bOpen || !(m_flags & OFN_OVERWRITEPROMPT));
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!m_defExt.IsEmpty())
        dialog.setDefaultSuffix(ToQString(m_defExt));
    const QStringList filters = FileDialogNameFilters(m_filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The toolkit matches by the patterns in its own form of each filter, but the user reads
        // the descriptions as the program wrote them.
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            const QStringList labels = FileDialogFilterLabels(m_filter);
            for (int i = 0; i < types->count() && i < labels.size(); ++i)
                types->setItemText(i, labels[i]);
        }
    }
    // Names matched without regard to case, as on the original platform.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (!m_fileName.IsEmpty()) {
        const QFileInfo initial(ToQString(m_fileName));
        if (initial.isDir()) {
            dialog.setDirectory(initial.absoluteFilePath());
        } else {
            if (initial.absoluteDir().exists())
                dialog.setDirectory(initial.absolutePath());
            dialog.selectFile(initial.fileName());
        }
    }
    FitToolkitFileDialog(dialog);
    PlaceToolkitDialog(dialog, parent);
    const ModalLoop running([&dialog] { dialog.reject(); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    m_pathNames.clear();
    for (const QString& path : dialog.selectedFiles())
        m_pathNames.push_back(FromQString(path));
    m_pathName = m_pathNames.front();
    return IDOK;
}

QStringList FileDialogFilterLabels(const CString& filter)
{
    const QStringList parts = ToQString(filter).split(u'|');
    QStringList labels;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break;
        labels.append(parts[i]);
    }
    return labels;
}

QStringList FileDialogNameFilters(const CString& filter)
{
    const QStringList parts = ToQString(filter).split(u'|');
    QStringList filters;
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break;
        QString name = parts[i];
        name.remove(trailingPatterns);
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ').trimmed();
        filters.append(QStringLiteral("%1 (%2)").arg(name, patterns));
    }
    return filters;
}
