// Profile files for the runs' WMV outputs, written as the profile editor writes them.
#pragma once

#include <fstream>
#include <string>

// Two streams: audio at 64 kbit/s, with the variable rate that is encoded only in two passes
// when vbr is set, and wmv2 video of the size given at 300 kbit/s.
inline std::string AudioVideoProfile(int width, int height, bool vbr)
{
    return std::string("<profile version=\"589824\" storageformat=\"1\" name=\"av\"><streamconfig "
                       "majortype=\"{73647561-0000-0010-8000-00AA00389B71}\" streamnumber=\"1\" bitrate=\"64000\"") +
           (vbr ? " vbrenabled=\"1\"" : "") +
           " bufferwindow=\"-1\"><wmmediatype subtype=\"{00000161-0000-0010-8000-00AA00389B71}\"><waveformatex "
           "wFormatTag=\"353\" nChannels=\"2\" nSamplesPerSec=\"44100\" nAvgBytesPerSec=\"8000\" "
           "nBlockAlign=\"2973\" wBitsPerSample=\"16\"/></wmmediatype></streamconfig><streamconfig "
           "majortype=\"{73646976-0000-0010-8000-00AA00389B71}\" streamnumber=\"2\" bitrate=\"300000\" "
           "bufferwindow=\"5000\"><videomediaprops maxkeyframespacing=\"80000000\"/><wmmediatype "
           "subtype=\"{32564D57-0000-0010-8000-00AA00389B71}\"><videoinfoheader><bitmapinfoheader biwidth=\"" +
           std::to_string(width) + "\" biheight=\"" + std::to_string(height) +
           "\" bicompression=\"WMV2\"/></videoinfoheader></wmmediatype></streamconfig></profile>";
}

// UTF-16 text, as profile files are.
inline void WriteProfile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    for (char c : text)
        out.put(c).put('\0');
}
