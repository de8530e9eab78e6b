// The current user's registry, kept in $XDG_CONFIG_HOME/torvina/registry.
//
// Every change is made under a lock file, on the file as it is then, and reaches the disk by
// atomic replace, so a crash leaves the old or the new file and two processes never lose each
// other's values. Reads pick up changes another process made. The file is read again only when
// it has changed since it was last read or written here.
#pragma once

#include "platform/win/registry_tree.h"

class QLockFile;

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace win {

class RegistryStore {
public:
    // A larger file is not ours: it is moved aside unread and the settings start empty, and no
    // change that would make the file larger is written.
    static constexpr long long kMaxFileBytes = 4LL * 1024 * 1024;

    static RegistryStore& Instance();

    // ERROR_SUCCESS or the Win32 error that stopped the change.
    LONG CreateKey(std::u16string_view path);
    LONG SetValue(std::u16string_view path, const RegistryValue& value);

    bool KeyExists(std::u16string_view path);
    // Calls read with the keys as they are now, under the store's lock: read must not call the store.
    void Read(const std::function<void(const RegistryTree&)>& read);

    // The file of the store, from the environment at the time of the call.
    static std::string FilePath();

private:
    RegistryStore() = default;

    struct FileStamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long modified = 0, changed = 0;
        bool operator==(const FileStamp&) const = default;
    };
    // Damaged: the file does not read whole; the tree holds every key and value that still reads.
    enum class LoadResult { Loaded, Missing, Damaged, TooLarge, Unreadable };
    // What the tree held is to the file: exactly its keys; what was salvaged from it, with the
    // damaged text kept aside, so a write may replace it; or something no write may start from.
    enum class Base { Whole, Salvaged, ReadOnly };
    struct Damage {
        std::string text; // the file as it was read
        size_t droppedLines = 0;
    };

    static FileStamp StampOf(const std::string& path);
    static LoadResult LoadFile(const std::string& path, RegistryTree& tree, Damage* damage = nullptr);

    // Starts over when the environment names another file.
    void UsePath(const std::string& path);
    // Deletes what writers killed while writing left behind; only while no writer can be busy.
    void RemoveStaleTemporaries(const std::string& path);
    bool FileAlreadyHolds(const std::function<bool(const RegistryTree&)>& holds);
    void Refresh();
    // Creates the key, or sets the value in it when there is one.
    LONG Modify(std::u16string_view key, const RegistryValue* value);
    // False when the file stays where it is.
    bool MoveAside(const std::string& path);
    // Keeps a copy of the damaged file beside it, once for each damaged text, and reports it;
    // false when no copy could be kept, so the file must not be replaced.
    bool KeepAside(const std::string& path, const Damage& damage);
    // Says why the lock could not be taken; the Win32 error for it.
    LONG ReportLockFailure(const QLockFile& lock, const std::string& path, const std::string& consequence);
    void ReportOnce(const std::string& message);

    std::mutex m_mutex;
    std::string m_path;
    // The file m_tree was made from; none when it must be read again.
    std::optional<FileStamp> m_stamp;
    RegistryTree m_tree;
    // The size of m_tree's text, once known.
    std::optional<size_t> m_textBytes;
    Base m_base = Base::ReadOnly;
    std::string m_lastReport;
};

} // namespace win
