#pragma once
// The interface of the CD drive module (platform/modules/cdio_module.cpp), loaded when the
// CD is first used: the program links no libcdio library.
#include <QString>
#include <memory>

#include "platform/cdaudio_digital.h"

namespace platform::cdio_detail {

// Changes with any change of the structure here.
constexpr int kCdioModuleAbi = 1;

struct CdioModule {
  int abi;
  // The drive's sectors read with cdparanoia: `device` as for MakeParanoiaSource.
  std::unique_ptr<CdSectorSource> (*makeSource)(const QString& device);
};

}  // namespace platform::cdio_detail
