#include "writers/enc_avi_setting.h"

#include "foundation/registry_key_name.h"
#include "foundation/registry_values.h"
#include "platform/afx/cstring.h"
#include "platform/vfw/vfw_types.h"
#include "platform/win/heap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Built again for every value, so a key name changed in "Setting.ini" applies at once.
CString SettingsKey() { return CString(u"Software\\") + LoadRegistryKeyName() + u"\\AviVideoSettings"; }

// A stored format shorter than its own extra byte count says is dropped.
WAVEFORMATEX* ReadAudioFormat()
{
    int size = 0;
    BYTE* block = RegReadBinary(HKEY_CURRENT_USER, SettingsKey(), u"AudioCodec", &size);
    if (!block)
        return nullptr;
    WAVEFORMATEX format{};
    if (size >= static_cast<int>(sizeof format))
        std::memcpy(&format, block, sizeof format);
    if (size < static_cast<int>(sizeof format) || size < static_cast<int>(sizeof format) + format.cbSize) {
        GlobalFree(block);
        return nullptr;
    }
    return reinterpret_cast<WAVEFORMATEX*>(block);
}

bool IsStored(LPCWSTR name)
{
    HKEY key = nullptr;
    if (RegOpenKeyW(HKEY_CURRENT_USER, SettingsKey(), &key) != ERROR_SUCCESS)
        return false;
    const bool stored = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return stored;
}

std::vector<BYTE> BytesOf(const void* block, int size)
{
    const auto* bytes = static_cast<const BYTE*>(block);
    return std::vector<BYTE>(bytes, bytes + size);
}

// Another instance of the program may have stored its own choice since this one started: a value
// goes back only when this instance changed it, or when the key holds none (a first start, or a
// key name changed meanwhile).
bool ShouldStore(LPCWSTR name, bool changed) { return changed || !IsStored(name); }

} // namespace

CEncAVISetting::CEncAVISetting()
{
    m_handler = static_cast<FOURCC>(
        RegReadDword(HKEY_CURRENT_USER, SettingsKey(), u"handler", static_cast<int>(kFourCCUncompressed)));
    int size = 0;
    m_state = RegReadBinary(HKEY_CURRENT_USER, SettingsKey(), u"AviCodec", &size);
    m_stateSize = m_state ? size : 0;
    m_audioFormat = ReadAudioFormat();
    m_readHandler = m_handler;
    if (m_state)
        m_readState = BytesOf(m_state, m_stateSize);
    if (m_audioFormat)
        m_readAudioFormat = BytesOf(m_audioFormat, AudioFormatBytes());
}

CEncAVISetting::~CEncAVISetting()
{
    if (m_state) {
        // Never more than the block holds, whatever the size field says.
        const int size = std::clamp<int>(m_stateSize, 0,
                                         static_cast<int>(std::min<SIZE_T>(GlobalSize(m_state), 0x7FFFFFFF)));
        if (ShouldStore(u"AviCodec", m_readState != BytesOf(m_state, size)))
            RegWriteBinary(HKEY_CURRENT_USER, SettingsKey(), u"AviCodec", static_cast<const BYTE*>(m_state), size);
        GlobalFree(m_state);
    }
    if (m_audioFormat) {
        if (ShouldStore(u"AudioCodec", m_readAudioFormat != BytesOf(m_audioFormat, AudioFormatBytes())))
            RegWriteBinary(HKEY_CURRENT_USER, SettingsKey(), u"AudioCodec",
                           reinterpret_cast<const BYTE*>(m_audioFormat), AudioFormatBytes());
        GlobalFree(m_audioFormat);
    }
    if (ShouldStore(u"handler", m_handler != m_readHandler))
        RegWriteDword(HKEY_CURRENT_USER, SettingsKey(), u"handler", m_handler);
}

int CEncAVISetting::AudioFormatBytes() const { return static_cast<int>(sizeof(WAVEFORMATEX) + m_audioFormat->cbSize); }

void CEncAVISetting::SetState(void* block)
{
    if (m_state)
        GlobalFree(m_state);
    m_state = block;
}
