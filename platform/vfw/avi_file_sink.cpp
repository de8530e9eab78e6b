#include "platform/vfw/avi_file_sink.h"

#include "platform/win/failure_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace vfw {

namespace {

// A chunk's head, its data and its pad byte; what is held goes in front of them.
constexpr size_t kMostPieces = 3;

} // namespace

// A failed close was logged where it happened; a destructor has no one left to tell.
AviFileSink::~AviFileSink() { static_cast<void>(Close()); }

bool AviFileSink::Create(const std::string& path)
{
    // An earlier file's failure to close was logged and is no reason to refuse this one.
    static_cast<void>(Close());
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        LogSystemFailure("AVI file " + path, errno);
        return false;
    }
    return true;
}

bool AviFileSink::WriteAll(uint64_t offset, iovec* pieces, int count)
{
    while (count > 0) {
        const ssize_t n = ::pwritev(m_fd, pieces, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            LogSystemFailure("AVI file write", n < 0 ? errno : ENOSPC);
            return false;
        }
        offset += static_cast<uint64_t>(n);
        // The kernel may take part of it: go on from the first byte it left.
        auto done = static_cast<size_t>(n);
        while (count > 0 && done >= pieces->iov_len) {
            done -= pieces->iov_len;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->iov_base = static_cast<char*>(pieces->iov_base) + done;
            pieces->iov_len -= done;
        }
    }
    return true;
}

void AviFileSink::Hold(const void* data, size_t bytes)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_held.insert(m_held.end(), p, p + bytes);
}

bool AviFileSink::Append(std::initializer_list<Piece> pieces)
{
    if (m_fd < 0 || pieces.size() > kMostPieces)
        return false;
    iovec vectors[kMostPieces + 1];
    int count = 0;
    size_t bytes = 0;
    if (!m_held.empty())
        vectors[count++] = {m_held.data(), m_held.size()};
    for (const Piece& piece : pieces) {
        if (piece.bytes == 0)
            continue;
        vectors[count++] = {const_cast<void*>(piece.data), piece.bytes};
        bytes += piece.bytes;
    }
    if (!WriteAll(m_written, vectors, count)) {
        // What reached the disk of this write is no whole chunk; cut it off. Should that fail too,
        // the next write goes over it from the same offset, and Close reports the file damaged.
        if (::ftruncate(m_fd, static_cast<off_t>(m_written)) != 0) {
            LogSystemFailure("AVI file truncate", errno);
            m_cutFailed = true;
        }
        return false;
    }
    m_written += m_held.size() + bytes;
    m_held.clear();
    return true;
}

bool AviFileSink::WriteAt(uint64_t offset, const void* data, size_t bytes)
{
    if (m_fd < 0 || offset > End() || bytes > End() - offset)
        return false;
    const auto* p = static_cast<const uint8_t*>(data);
    const size_t onDisk = offset < m_written ? static_cast<size_t>(std::min<uint64_t>(bytes, m_written - offset)) : 0;
    if (onDisk) {
        iovec vector{const_cast<uint8_t*>(p), onDisk};
        if (!WriteAll(offset, &vector, 1))
            return false;
    }
    if (onDisk < bytes)
        std::memcpy(m_held.data() + (offset + onDisk - m_written), p + onDisk, bytes - onDisk);
    return true;
}

bool AviFileSink::Close()
{
    if (m_fd < 0)
        return true;
    bool ok = Append({}) && !m_cutFailed;
    if (::close(m_fd) != 0) {
        LogSystemFailure("AVI file close", errno);
        ok = false;
    }
    m_fd = -1;
    m_written = 0;
    m_held.clear();
    m_cutFailed = false;
    return ok;
}

} // namespace vfw
