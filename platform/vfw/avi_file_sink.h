// The output file of the AVI writer: appends at the end, patches earlier bytes in place, and
// keeps the file cut at the last whole append when a write fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct iovec;

namespace vfw {

class AviFileSink {
public:
    struct Piece {
        const void* data;
        size_t bytes;
    };

    AviFileSink() = default;
    ~AviFileSink();
    AviFileSink(const AviFileSink&) = delete;
    AviFileSink& operator=(const AviFileSink&) = delete;

    // Creates or truncates the file; false when it cannot be created.
    [[nodiscard]] bool Create(const std::string& path);
    // Bytes that belong to the file from now on (End counts them) but wait in memory to reach the
    // disk with the next Append, which keeps them when it fails.
    void Hold(const void* data, size_t bytes);
    // Writes what is held and then the pieces, as one write. All bytes or none: a partial write is
    // cut off again, so a write that fails is the one that reports it.
    [[nodiscard]] bool Append(std::initializer_list<Piece> pieces);
    [[nodiscard]] bool Append(const void* data, size_t bytes) { return Append({{data, bytes}}); }
    // Patches bytes appended or held before.
    [[nodiscard]] bool WriteAt(uint64_t offset, const void* data, size_t bytes);
    uint64_t End() const { return m_written + m_held.size(); }
    bool IsOpen() const { return m_fd >= 0; }
    // Writes what is still held and closes the file; false when that write or the flush failed,
    // or when a failed append could not be cut off.
    [[nodiscard]] bool Close();

private:
    [[nodiscard]] bool WriteAll(uint64_t offset, iovec* pieces, int count);

    int m_fd = -1;
    uint64_t m_written = 0; // what is on the disk, cut at the last whole append
    std::vector<uint8_t> m_held;
    bool m_cutFailed = false;
};

} // namespace vfw
