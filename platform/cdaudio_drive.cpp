// The system CD drive: its sectors come from the CD drive module, its sound goes to the
// system's audio output.
#include <QtGlobal>

#include "platform/cdaudio_digital.h"
#include "platform/cdio_module.h"
#include "platform/module_loader.h"

namespace platform {

namespace {

// Without the CD drive module no drive is seen (the loader has said why).
class NoDriveSource : public CdSectorSource {
 public:
  bool DrivePresent() override { return false; }
  std::vector<CdTrackInfo> ReadToc() override { return {}; }
  bool Start(int, int) override { return false; }
  int Read(int, char*) override { return -1; }
  void Stop() override {}
};

}  // namespace

std::unique_ptr<CdSectorSource> MakeParanoiaSource(const QString& device) {
  using cdio_detail::CdioModule;
  if (const auto* module = LoadModuleInterface<CdioModule>("cdio", cdio_detail::kCdioModuleAbi))
    return module->makeSource(device);
  return std::make_unique<NoDriveSource>();
}

std::unique_ptr<CdAudio> MakeDigitalCdAudio(const QString& device) {
  return std::make_unique<DigitalCdAudio>(
      std::make_unique<ReadAheadSource>(MakeParanoiaSource(device)), MakeSystemPcmOutput());
}

std::unique_ptr<CdAudio> MakeSystemCdAudio() { return MakeDigitalCdAudio(QString()); }

}  // namespace platform
