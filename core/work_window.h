#pragma once
// The hidden work window: imaging controls and picture boxes that the slide pipeline
// uses as work space. It is loaded at start-up and never shown.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/imaging.h"

namespace core {

class WorkWindow : public platform::Form {
  Q_OBJECT

 public:
  WorkWindow();

  platform::ImagingControl imaging;              // loads and prepares each slide's picture
  platform::ImagingControl unscaledImaging;      // unscaled copy of the loaded picture
  platform::PictureBox holderPicture{this};      // the prepared picture
  platform::PictureBox sparePicture{this};       // not used by the pipeline
  platform::PictureBox showHolderPicture{this};  // emptied when the show window closes
  platform::PictureBox failedLoadPicture{this};  // emptied when a picture fails to load
};

WorkWindow& workWindow();
WorkWindow* WorkWindowIfLoaded();

}  // namespace core
