// Outputs judged by what they promise, made by the program as a user drives it: the rate a WMV
// header declares, a profile file read whole whatever its length, the pictures a lossless AVI
// gives back.
#include "dialogs/avi_set_dlg.h"
#include "dialogs/wmv_set_dlg.h"
#include "platform/vfw/compressor_catalogue.h"
#include "platform/vfw/compressor_instance.h"
#include "platform/win/heap.h"
#include "resources/resource_ids.h"
#include "tests/app/player_fixture.h"
#include "tests/support/decoded_video.h"
#include "tests/writers/wmv_file_probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A profile file for the player's frames: WMV2 video at a bit rate or a quality, 64 kbit/s audio.
std::string ProfileText(const std::string& videoRate)
{
    return "<profile version=\"589824\" storageformat=\"1\" name=\"file\"><streamconfig "
           "majortype=\"{73647561-0000-0010-8000-00AA00389B71}\" streamnumber=\"1\" bitrate=\"64000\" "
           "bufferwindow=\"-1\"><wmmediatype subtype=\"{00000161-0000-0010-8000-00AA00389B71}\"><waveformatex "
           "wFormatTag=\"353\" nChannels=\"2\" nSamplesPerSec=\"44100\" nAvgBytesPerSec=\"8000\" "
           "nBlockAlign=\"2973\" wBitsPerSample=\"16\"/></wmmediatype></streamconfig><streamconfig "
           "majortype=\"{73646976-0000-0010-8000-00AA00389B71}\" streamnumber=\"2\" " +
           videoRate +
           "><videomediaprops maxkeyframespacing=\"80000000\"/><wmmediatype "
           "subtype=\"{32564D57-0000-0010-8000-00AA00389B71}\"><videoinfoheader><bitmapinfoheader biwidth=\"64\" "
           "biheight=\"48\" bicompression=\"WMV2\"/></videoinfoheader></wmmediatype></streamconfig></profile>";
}

// The text as UTF-16 with its byte order mark, and any bytes after it.
void WriteProfile(const std::string& path, const std::string& text, const std::string& tail)
{
    std::ofstream out(path, std::ios::binary);
    out << "\xFF\xFE";
    for (char c : text)
        out.put(c).put('\0');
    out << tail;
}

class PlayerOutputFilesTest : public PlayerFixture {
protected:
    // Play with the dialogs answered as they stand; the boxes shown, which must be the saved ones.
    std::vector<QString> PlayTo(ModalScript& script, const std::string& aviPath, const std::string& wmvPath)
    {
        std::vector<QString> boxes;
        if (!aviPath.empty()) {
            script.Add("AVI path", ModalScript::ChoosePath(QString::fromStdString(aviPath)));
            script.Add("AVI settings", ModalScript::Press<CAVISetDlg>(IDOK));
        }
        if (!wmvPath.empty()) {
            script.Add("WMV path", ModalScript::ChoosePath(QString::fromStdString(wmvPath)));
            script.Add("WMV settings", ModalScript::Press<CWMVSet>(IDOK));
        }
        script.Add("saved", ModalScript::Box(boxes));
        Command(ID_PLAY);
        EXPECT_TRUE(script.Left().empty()) << script.Left().front();
        return boxes;
    }
};

TEST_F(PlayerOutputFilesTest, WmvHeadersDeclareNoLessThanTheFilesHold)
{
    constexpr int kCount = 12;
    TempDir dir;
    MakeJpegFolder(dir, kCount);
    const struct {
        const char* name;
        std::string videoRate;
        bool twoPass;
        std::string tail; // bytes after the text
        int64_t promised; // the sum of the profile's rates
    } cases[] = {
        {"quality 100, the file ending in a stray newline byte",
         "bitrate=\"0\" bufferwindow=\"5000\" vbrenabled=\"1\" vbrquality=\"100\"", false, "\n", 64000},
        {"two passes of 300 kbit/s", "bitrate=\"300000\" bufferwindow=\"5000\"", true, "", 364000},
        {"one pass of 300 kbit/s, a long comment after the profile", "bitrate=\"300000\" bufferwindow=\"5000\"", false,
         std::string("<\0!\0-\0-\0", 8) + std::string(3 << 20, 'x') + std::string("-\0-\0>\0", 6), 364000},
    };
    ModalScript script;
    OpenFolder(script, dir);
    Command(ID_MAKE_WMV);
    ASSERT_TRUE(m_doc->m_bMakeWmv);
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new name each time: the save dialog would ask about replacing a file.
        const std::string wmvPath = dir.Native() + "/rate" + std::to_string(run++) + ".wmv";
        const std::string prx = dir.Native() + "/file.prx";
        WriteProfile(prx, ProfileText(c.videoRate), c.tail);
        m_doc->m_info.WMV = 3;
        m_doc->m_info.PRX = dir.Path(u"file.prx");
        m_doc->m_info.WMV2PASS = c.twoPass ? 1 : 0;
        const std::vector<QString> boxes = PlayTo(script, "", wmvPath);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].endsWith(QString::fromStdString(wmvPath))) << boxes[0].toStdString();

        const FileProbe probe = ProbeFile(wmvPath);
        ASSERT_NE(probe.Of(AVMEDIA_TYPE_VIDEO), nullptr);
        EXPECT_EQ(probe.Of(AVMEDIA_TYPE_VIDEO)->decodedFrames, kCount);
        ASSERT_NE(probe.Of(AVMEDIA_TYPE_AUDIO), nullptr);
        const int64_t declared = DeclaredTotalBitRate(wmvPath);
        EXPECT_GE(static_cast<double>(declared), probe.HeldBitRate());
        EXPECT_GE(declared, c.promised);
    }
}

TEST_F(PlayerOutputFilesTest, H264LosslessGivesBackTheFramesOfTheUncompressedAvi)
{
    const FOURCC h264 = mmioFOURCC('H', '2', '6', '4');
    const vfw::CompressorDescriptor* descriptor = vfw::FindInstalledCompressor(h264);
    if (!descriptor)
        GTEST_SKIP() << "no libx264";
    constexpr int kCount = 12;
    TempDir dir;
    MakeJpegFolder(dir, kCount);
    ModalScript script;
    OpenFolder(script, dir);
    Command(ID_MAKE_AVI);
    ASSERT_TRUE(m_doc->m_bMakeAvi);
    CEncAVISetting* setting = m_view->GetRun().AviWriter().m_pObject->GetSetting();

    setting->SetHandler(mmioFOURCC('D', 'I', 'B', ' '));
    const std::string dibPath = dir.Native() + "/dib.avi";
    ASSERT_EQ(PlayTo(script, dibPath, "").size(), 1u);

    // The configure box's lossless switch, as its state block stores it.
    vfw::CompressorInstance instance(*descriptor);
    std::vector<int32_t> values = instance.OptionValues();
    for (size_t i = 0; i < descriptor->options.size(); ++i)
        if (std::string(descriptor->options[i].name) == vfw::kLosslessSwitch)
            values[i] = 1;
    ASSERT_TRUE(instance.SetOptionValues(values));
    const DWORD size = instance.StateSize();
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    ASSERT_EQ(instance.GetState(block, size), size);
    setting->SetHandler(h264);
    setting->SetStateSize(static_cast<int>(size));
    setting->SetState(block);
    const std::string h264Path = dir.Native() + "/lossless.avi";
    ASSERT_EQ(PlayTo(script, h264Path, "").size(), 1u);

    const DecodedVideo dib = DecodeVideo(dibPath);
    const DecodedVideo lossless = DecodeVideo(h264Path);
    ASSERT_EQ(dib.frames.size(), static_cast<size_t>(kCount));
    ASSERT_EQ(lossless.frames.size(), static_cast<size_t>(kCount));
    EXPECT_EQ(lossless.codecTag, h264);
    EXPECT_EQ(lossless.pixelFormat, "gbrp");
    for (int i = 0; i < kCount; ++i)
        EXPECT_TRUE(lossless.frames[i] == dib.frames[i]) << "frame " << i;
}

} // namespace
