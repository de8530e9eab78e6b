#include "platform/win/registry_store.h"

#include "platform/win/config_folder.h"
#include "platform/win/error_codes.h"
#include "platform/win/whole_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

constexpr int kLockWaitMs = 10000;
// A holder keeps the lock for milliseconds. An older lock whose owner cannot be read (it died
// while writing it) is taken over; a live holder still keeps it through its file lock.
constexpr int kStaleLockMs = 1000;

QString ToQString(const std::string& path) { return QString::fromStdString(path); }

// A name beside the file that no file has yet: the file's name, ".corrupt-" and the time.
std::string AsideName(const std::string& path)
{
    const std::string stem = path + ".corrupt-" +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    std::string target = stem;
    for (int n = 2; QFileInfo::exists(ToQString(target)); ++n)
        target = stem + "-" + std::to_string(n);
    return target;
}

// A copy of exactly this text kept beside the file earlier, by this process or another; empty if none.
std::string KeptCopyOf(const std::string& path, const std::string& text)
{
    const QFileInfo file(ToQString(path));
    const QFileInfoList copies = file.absoluteDir().entryInfoList({file.fileName() + QStringLiteral(".corrupt-*")},
                                                                  QDir::Files | QDir::Hidden);
    for (const QFileInfo& copy : copies) {
        const std::string copyPath = copy.absoluteFilePath().toStdString();
        std::string kept;
        if (copy.size() == static_cast<qint64>(text.size()) &&
            ReadWholeRegularFile(copyPath, RegistryStore::kMaxFileBytes, kept) == WholeFileRead::Read && kept == text)
            return copyPath;
    }
    return {};
}

// What an atomic write of the file or of a copy beside it names its temporary file: the name
// and a dot, or the copy's name and a dot, then six random letters. A word such as "backup" is
// taken for a name someone gave a file: a random suffix mixes upper and lower case.
bool IsTemporaryOf(const QString& fileName, const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || name.size() - dot - 1 != 6)
        return false;
    const QString stem = name.left(dot);
    if (stem != fileName && !stem.startsWith(fileName + QStringLiteral(".corrupt-")))
        return false;
    bool upper = false;
    bool lower = false;
    for (qsizetype i = dot + 1; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        upper = upper || (c >= u'A' && c <= u'Z');
        lower = lower || (c >= u'a' && c <= u'z');
        if (!(c >= u'A' && c <= u'Z') && !(c >= u'a' && c <= u'z') && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return upper && lower;
}

// Why a small file cannot be written in the folder now, found by trying, as QLockFile keeps the
// reason to itself.
std::string WriteProblemIn(const std::string& folder)
{
    std::string probe = folder + "/.registry-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return std::strerror(errno);
    const char bytes[64] = {};
    const ssize_t written = ::write(fd, bytes, sizeof bytes);
    const int error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (written == static_cast<ssize_t>(sizeof bytes))
        return "the cause has passed: a test write there succeeds";
    return std::strerror(written < 0 ? error : ENOSPC);
}

} // namespace

RegistryStore& RegistryStore::Instance()
{
    static RegistryStore store;
    return store;
}

std::string RegistryStore::FilePath() { return UserConfigFolder() + "/registry"; }

RegistryStore::FileStamp RegistryStore::StampOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {true,
            static_cast<unsigned long long>(info.st_dev),
            static_cast<unsigned long long>(info.st_ino),
            static_cast<unsigned long long>(info.st_size),
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
            static_cast<long long>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec};
}

RegistryStore::LoadResult RegistryStore::LoadFile(const std::string& path, RegistryTree& tree, Damage* damage)
{
    tree = {};
    std::string text;
    switch (ReadWholeRegularFile(path, kMaxFileBytes, text)) {
    case WholeFileRead::Read: break;
    case WholeFileRead::Missing: return LoadResult::Missing;
    case WholeFileRead::TooLarge: return LoadResult::TooLarge;
    case WholeFileRead::NotRegular:
    case WholeFileRead::Failed: return LoadResult::Unreadable;
    }
    if (auto parsed = ParseRegistry(text)) {
        tree = std::move(*parsed);
        return LoadResult::Loaded;
    }
    SalvagedRegistry salvaged = SalvageRegistry(text);
    tree = std::move(salvaged.tree);
    if (damage)
        *damage = {std::move(text), salvaged.droppedLines};
    return LoadResult::Damaged;
}

void RegistryStore::ReportOnce(const std::string& message)
{
    if (message == m_lastReport)
        return;
    m_lastReport = message;
    std::fprintf(stderr, "torvina: %s\n", message.c_str());
}

bool RegistryStore::MoveAside(const std::string& path)
{
    const std::string target = AsideName(path);
    if (::rename(path.c_str(), target.c_str()) == 0) {
        ReportOnce("the settings file " + path + " is too large to be ours; it was moved to " + target +
                   " and the settings start empty");
        return true;
    }
    ReportOnce("the settings file " + path + " is too large to be ours (" + std::strerror(errno) +
               "); the settings start empty");
    return false;
}

bool RegistryStore::KeepAside(const std::string& path, const Damage& damage)
{
    const std::string lost = damage.droppedLines == 0
                                 ? "it is not whole, but every value in it reads and is in use"
                                 : std::to_string(damage.droppedLines) +
                                       (damage.droppedLines == 1 ? " line could not be read and is"
                                                                 : " lines could not be read and are") +
                                       " left out, every other value is in use";
    std::string kept = KeptCopyOf(path, damage.text);
    if (kept.empty()) {
        const std::string target = AsideName(path);
        std::string error;
        if (!ReplaceWholeFile(target, damage.text, error)) {
            ReportOnce("the settings file " + path + " is damaged: " + lost + "; no copy of it could be kept (" +
                       error + "), so it is not replaced and settings are not saved");
            return false;
        }
        kept = target;
    }
    ReportOnce("the settings file " + path + " is damaged: " + lost + "; the file as it was is kept in " + kept +
               " and the next change of a setting writes the rest back");
    return true;
}

LONG RegistryStore::ReportLockFailure(const QLockFile& lock, const std::string& path, const std::string& consequence)
{
    const std::string folder = QFileInfo(ToQString(path)).absolutePath().toStdString();
    switch (lock.error()) {
    case QLockFile::PermissionError:
        ReportOnce("the settings folder " + folder + " is not writable; " + consequence);
        return ERROR_ACCESS_DENIED;
    case QLockFile::LockFailedError:
        ReportOnce("the settings file " + path + " stayed locked by another process; " + consequence);
        return ERROR_LOCK_VIOLATION;
    case QLockFile::NoError:
    case QLockFile::UnknownError: break;
    }
    ReportOnce("the lock file " + path + ".lock could not be written (" + WriteProblemIn(folder) + "); " + consequence);
    return ERROR_WRITE_FAULT;
}

void RegistryStore::UsePath(const std::string& path)
{
    if (path == m_path)
        return;
    m_path = path;
    m_tree = {};
    m_textBytes.reset();
    m_stamp.reset();
    m_lastReport.clear();
    RemoveStaleTemporaries(path);
}

void RegistryStore::RemoveStaleTemporaries(const std::string& path)
{
    const QFileInfo file(ToQString(path));
    if (!file.absoluteDir().exists())
        return;
    // Every write happens under the lock: while it is held here, a temporary file is nobody's.
    // A start never waits for it; another holder cleans up some other time.
    QLockFile lock(ToQString(path + ".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(0))
        return;
    const QStringList names = file.absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (IsTemporaryOf(file.fileName(), name))
            QFile::remove(file.absoluteDir().filePath(name));
}

void RegistryStore::Refresh()
{
    const std::string path = FilePath();
    UsePath(path);
    const FileStamp stamp = StampOf(path);
    if (m_stamp == stamp)
        return;
    m_stamp = stamp;
    m_textBytes.reset();
    switch (LoadFile(path, m_tree)) {
    case LoadResult::Loaded:
    case LoadResult::Missing: m_base = Base::Whole; return;
    case LoadResult::Unreadable:
        m_base = Base::ReadOnly;
        ReportOnce("the settings file " + path + " cannot be read; the settings start empty");
        return;
    case LoadResult::Damaged:
    case LoadResult::TooLarge: m_base = Base::ReadOnly; break;
    }
    // Set a damaged file aside only under the lock, so a good file written meanwhile survives.
    QLockFile lock(ToQString(path + ".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockWaitMs)) {
        ReportLockFailure(lock, path, "the damaged settings file is left as it is for now");
        return;
    }
    Damage damage;
    switch (LoadFile(path, m_tree, &damage)) {
    case LoadResult::Damaged: m_base = KeepAside(path, damage) ? Base::Salvaged : Base::ReadOnly; break;
    // A file left where it was is replaced by the next change, as one moved aside is.
    case LoadResult::TooLarge: m_base = MoveAside(path) ? Base::Whole : Base::Salvaged; break;
    case LoadResult::Loaded:
    case LoadResult::Missing: m_base = Base::Whole; break;
    case LoadResult::Unreadable: m_base = Base::ReadOnly; break;
    }
    m_stamp = StampOf(path);
}

LONG RegistryStore::Modify(std::u16string_view key, const RegistryValue* value)
{
    const std::string path = FilePath();
    UsePath(path);
    const QString folder = QFileInfo(ToQString(path)).absolutePath();
    if (!QDir().mkpath(folder)) {
        ReportOnce("cannot create the settings folder " + folder.toStdString() + "; settings are not saved");
        return ERROR_ACCESS_DENIED;
    }
    QLockFile lock(ToQString(path + ".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockWaitMs))
        return ReportLockFailure(lock, path, "settings are not saved");

    // Under the lock the file changes no more: what was read of it before still holds when its
    // stamp is the same.
    if (m_stamp != StampOf(path) || m_base == Base::ReadOnly) {
        m_stamp.reset();
        m_textBytes.reset();
        Damage damage;
        switch (LoadFile(path, m_tree, &damage)) {
        case LoadResult::Loaded:
        case LoadResult::Missing: m_base = Base::Whole; break;
        case LoadResult::Unreadable:
            // Never replace a file whose values we cannot see.
            m_base = Base::ReadOnly;
            ReportOnce("the settings file " + path + " cannot be read; settings are not saved");
            return ERROR_ACCESS_DENIED;
        case LoadResult::Damaged:
            // The salvaged values are written back, the damaged text stays in its copy.
            m_base = Base::ReadOnly;
            if (!KeepAside(path, damage))
                return ERROR_WRITE_FAULT;
            m_base = Base::Salvaged;
            break;
        case LoadResult::TooLarge: m_base = MoveAside(path) ? Base::Whole : Base::Salvaged; break;
        }
        m_stamp = StampOf(path);
    }
    // What the change replaces, for a change that cannot be kept.
    const RegistryKey* existing = m_tree.FindKey(key);
    const RegistryValue* replaced = existing && value ? existing->FindValue(value->name) : nullptr;
    const std::optional<RegistryValue> before = replaced ? std::optional(*replaced) : std::nullopt;
    std::vector<std::u16string> created;
    for (std::u16string_view level = key; !m_tree.FindKey(level);) {
        created.emplace_back(level);
        const size_t cut = level.rfind(u'\\');
        if (cut == std::u16string_view::npos)
            break;
        level = level.substr(0, cut);
    }
    // Measured before it is written, so a change that cannot be kept costs no whole text.
    if (!m_textBytes)
        m_textBytes = SerializeRegistry(m_tree).size();
    if (!(value ? m_tree.SetValue(key, *value) : m_tree.CreateKey(key)))
        return ERROR_SUCCESS;
    size_t bytes = *m_textBytes;
    for (const std::u16string& level : created)
        bytes += SerializedBytes(m_tree.FindKey(level)->Path());
    if (value)
        bytes += SerializedBytes(*m_tree.FindKey(key)->FindValue(value->name));
    if (before)
        bytes -= SerializedBytes(*before);
    if (static_cast<long long>(bytes) > kMaxFileBytes) {
        if (before)
            m_tree.Key(key).SetValue(*before);
        else if (value)
            m_tree.Key(key).RemoveValue(value->name);
        for (const std::u16string& level : created)
            m_tree.RemoveKey(level);
        ReportOnce("the settings file " + path + " would grow past " + std::to_string(kMaxFileBytes >> 20) +
                   " MiB; the change is not saved");
        return ERROR_NOT_ENOUGH_QUOTA;
    }
    // The tree no longer matches the file until the file is written.
    m_stamp.reset();
    const std::string text = SerializeRegistry(m_tree);
    m_textBytes = text.size();
    std::string error;
    if (!ReplaceWholeFile(path, text, error)) {
        ReportOnce("cannot write the settings file " + path + " (" + error + "); settings are not saved");
        return ERROR_WRITE_FAULT;
    }
    m_base = Base::Whole;
    m_stamp = StampOf(path);
    m_lastReport.clear();
    return ERROR_SUCCESS;
}

bool RegistryStore::FileAlreadyHolds(const std::function<bool(const RegistryTree&)>& holds)
{
    // The file as it is now, read without the lock: a rewrite is atomic, so this is one whole version.
    Refresh();
    return m_base == Base::Whole && holds(m_tree);
}

LONG RegistryStore::CreateKey(std::u16string_view path)
{
    std::lock_guard guard(m_mutex);
    // Rewriting what is there already would only cost the lock and the disk's flushes.
    if (FileAlreadyHolds([&](const RegistryTree& tree) { return tree.FindKey(path) != nullptr; }))
        return ERROR_SUCCESS;
    return Modify(path, nullptr);
}

LONG RegistryStore::SetValue(std::u16string_view path, const RegistryValue& value)
{
    std::lock_guard guard(m_mutex);
    if (FileAlreadyHolds([&](const RegistryTree& tree) {
            const RegistryKey* key = tree.FindKey(path);
            const RegistryValue* stored = key ? key->FindValue(value.name) : nullptr;
            return stored && stored->type == value.type && stored->data == value.data;
        }))
        return ERROR_SUCCESS;
    return Modify(path, &value);
}

bool RegistryStore::KeyExists(std::u16string_view path)
{
    std::lock_guard guard(m_mutex);
    Refresh();
    return m_tree.FindKey(path) != nullptr;
}

void RegistryStore::Read(const std::function<void(const RegistryTree&)>& read)
{
    std::lock_guard guard(m_mutex);
    Refresh();
    read(m_tree);
}

} // namespace win
