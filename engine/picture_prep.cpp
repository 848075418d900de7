// Picture preparation: load, turn upright, 24 bits, fit, holder, preview box, memory DC,
// and the overlay filters of the picture that is still on the screen.
#include "engine/picture_prep.h"

#include <malloc.h>
#include <sched.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/common.h"
#include "core/main_window.h"
#include "core/monitors.h"
#include "core/orientation.h"
#include "core/state.h"
#include "core/work_window.h"
#include "engine/effects.h"
#include "engine/show_window.h"
#include "engine/surfaces.h"
#include "platform/background.h"
#include "platform/file_stamp.h"
#include "platform/form.h"
#include "platform/imaging.h"
#include "platform/program_error.h"
#include "platform/random.h"
#include "platform/swallowed.h"
#include "platform/twips.h"

namespace engine {

namespace {

constexpr int kPointerBusy = 13;  // arrow and hourglass
constexpr double kLargestRandomFactor = 0.7;
constexpr int kMostPicturesAhead = 4;
constexpr int kMostWorkers = 3;
// What the decodes running and the pictures kept ahead may hold together (bytes; a decode
// as estimated by DecodeMemory, which bench_decode_memory holds to what it takes): with the
// rest of the program, under 200 MiB with a margin. A picture kept takes about 15 MiB on a
// 1920 x 1080 monitor; a 24- or 50-megapixel baseline JPEG's or PNG's decode about 20 MiB,
// a progressive JPEG's 27 to 38 MiB at 24 megapixels, 46 to 67 MiB at 50 (4:2:0 to 4:4:4).
constexpr long long kDecodeMemoryBudget = 120ll << 20;

// The loaded picture's own size, upright (pixels), from the first half to the second.
QSize& LoadedSize() {
  static QSize size;
  return size;
}

// The file of the picture held in WorkWindow::unscaledImaging.
QString& HeldPicturePath() {
  static QString path;
  return path;
}

// The fit of the current slide's picture of the given size (pixels, upright). For the
// decode box the random factor of mode 5 is taken at its largest, which bounds every
// fit that mode can ask for.
FitRequest CurrentFitRequest(const QSize& picture, bool largestFactor) {
  const core::ShowSettings& s = core::Settings();
  FitRequest r;
  r.fullScreen = core::Flags().FullScreenShowActive;
  r.sizeAdjustMode = s.SizeAdjustMode;
  r.pictureSizeMode = s.PictureSizeMode;
  r.pictureScale = s.PictureScale;
  if (s.PictureSizeMode == core::PictureSize::RandomShare) {
    r.factor = largestFactor ? kLargestRandomFactor
                             : PictureSizeFactor(core::PictureSize::RandomShare, platform::Rnd());
  } else {
    r.factor = PictureSizeFactor(s.PictureSizeMode, 0);
  }
  const core::TwipsRect monitor = core::MonitorRectTwips(core::MainMonitorIndex());
  r.monitorWidth = monitor.Width;
  r.monitorHeight = monitor.Height;
  if (core::MainWindow* mainWin = core::MainWindowIfLoaded()) {
    r.boxWidth = mainWin->previewBox.Width();
    r.boxHeight = mainWin->previewBox.Height();
  }
  r.pictureWidth = picture.width() * platform::TwipsPerPixelX;
  r.pictureHeight = picture.height() * platform::TwipsPerPixelY;
  return r;
}

bool SameFit(const FitRequest& a, const FitRequest& b) {
  return a.fullScreen == b.fullScreen && a.sizeAdjustMode == b.sizeAdjustMode &&
         a.pictureSizeMode == b.pictureSizeMode && a.pictureScale == b.pictureScale &&
         a.factor == b.factor && a.monitorWidth == b.monitorWidth &&
         a.monitorHeight == b.monitorHeight && a.boxWidth == b.boxWidth &&
         a.boxHeight == b.boxHeight && a.pictureWidth == b.pictureWidth &&
         a.pictureHeight == b.pictureHeight;
}

// The largest picture any step may show of a file of this size (pixels, upright): its
// fitted size, but never less than the picture fitted into the whole monitor, which a
// later full-screen start or refit may show from the kept copy. A picture that is not
// fitted keeps all its pixels. `decodeFit` is the decode request without the picture's
// size.
QSize DecodeBox(const QSize& upright, FitRequest decodeFit) {
  decodeFit.pictureWidth = upright.width() * platform::TwipsPerPixelX;
  decodeFit.pictureHeight = upright.height() * platform::TwipsPerPixelY;
  std::optional<QSize> fit;
  try {
    fit = FittedPictureSize(decodeFit);
  } catch (const std::exception& e) {
    platform::LogSwallowed(platform::SwallowLabel{"decode-box"}, "decode size", e);
    return upright;
  }
  if (!fit) return upright;
  const QSize monitor(decodeFit.monitorWidth / platform::TwipsPerPixelX,
                      decodeFit.monitorHeight / platform::TwipsPerPixelY);
  const QSize inMonitor = upright.scaled(monitor, Qt::KeepAspectRatio).boundedTo(upright);
  return fit->expandedTo(inMonitor);
}

// The load stage: size of the file, the decode no larger than needed (whole without a
// decode request) and the turn by `orientation`. Returns the file's upright size.
// `beforeDecode`, when given, is called with the file's header and the size decoded, before
// the decode begins; when it returns false, nothing is decoded and the size returned is
// empty.
using BeforeDecode = std::function<bool(const platform::ImageFileInfo&, QSize decoded)>;

QSize LoadUpright(platform::ImagingControl& lead, const QString& path, int orientation,
                  const std::optional<FitRequest>& decodeFit,
                  const BeforeDecode& beforeDecode = {}) {
  const platform::ImageFileInfo info = lead.QueryImageFile(path, 0);
  const bool sideways = orientation == 6 || orientation == 8;
  QSize upright(info.width, info.height);
  if (sideways) upright.transpose();
  if (upright.isEmpty() || !decodeFit) {
    if (beforeDecode && !beforeDecode(info, upright)) return {};
    lead.LoadImageFile(path, 0, 0);
  } else {
    QSize box = DecodeBox(upright, *decodeFit);
    // The decoder's box is the picture as stored.
    if (sideways) box.transpose();
    if (beforeDecode && !beforeDecode(info, box)) return {};
    lead.LoadImageFileScaled(path, box.width(), box.height());
  }
  QSize stored(lead.SourceWidth(), lead.SourceHeight());
  if (stored.isEmpty()) stored = QSize(lead.ImageWidth(), lead.ImageHeight());
  const QColor white(255, 255, 255);
  if (orientation == 3) lead.RotateImage(18000, true, white);
  if (orientation == 6) lead.RotateImage(9000, true, white);
  if (orientation == 8) lead.RotateImage(-9000, true, white);
  return sideways ? stored.transposed() : stored;
}

// Tests: the load stage's turn fails after the decode, as a damaged orientation tag makes it.
std::atomic<bool>& TurnFails() {
  static std::atomic<bool> fails{false};
  return fails;
}

std::atomic<int>& BoxedMade() {
  static std::atomic<int> made{0};
  return made;
}

// ---- pictures prepared on the worker thread ---------------------------------------------

// The full-screen surface a picture will be shown on, when it is known ahead: its size
// in pixels, its background colour and the picture's place (the factors of the free
// space, and the monitor in twips).
struct SurfaceRequest {
  QSize size;
  QColor back;
  double fx = 0.5, fy = 0.5;
  int monitorWidth = 0;
  int monitorHeight = 0;
};

// The surface composed for one picture.
struct ComposedSurface {
  QImage frame;
  QColor back;
  QRect covered;       // the picture on the surface
  qint64 picture = 0;  // the cache key of the picture it holds
};

// What the worker makes of one file: the picture upright in 24 bits, decoded no larger
// than the show needs, and, when the fit was known when the work began, the fitted copy
// and, when the surface was known too, that surface composed with it.
struct PreparedPicture {
  QImage upright;
  QSize loaded;  // the file's own size, upright
  bool retried = false;
  std::exception_ptr error;  // the picture cannot be read
  // Why the picture is shown without its turn, or its fit made again at the slide's step:
  // logged there, on the interface thread, only for a slide that is shown.
  std::exception_ptr turnFailure;
  std::exception_ptr fitFailure;
  std::optional<FitRequest> fit;
  QImage fitted;
  ComposedSurface surface;
  // Reserved against the workers' budget while the pictures above are kept.
  platform::WorkMemory memory;
};

// The memory the pictures made of one file take, each picture once.
long long KeptBytes(const PreparedPicture& p) {
  long long bytes = p.upright.sizeInBytes() + p.surface.frame.sizeInBytes();
  if (p.fitted.cacheKey() != p.upright.cacheKey()) bytes += p.fitted.sizeInBytes();
  return bytes;
}

// The background with `picture` at its place, as the display without an effect draws it.
ComposedSurface ComposeSurface(const SurfaceRequest& request, const QImage& picture) {
  ComposedSurface out;
  if (picture.format() != QImage::Format_RGB32 || request.size.isEmpty()) return out;
  const QPoint origin(
      PlacePicture(request.monitorWidth - double(picture.width()) * platform::TwipsPerPixelX,
                   request.fx, platform::TwipsPerPixelX),
      PlacePicture(request.monitorHeight - double(picture.height()) * platform::TwipsPerPixelY,
                   request.fy, platform::TwipsPerPixelY));
  QImage frame = platform::NewLargePicture(request.size, QImage::Format_RGB32);
  if (frame.isNull()) return out;
  const QRect covered = QRect(origin, picture.size());
  const QRect inside = covered.intersected(frame.rect());
  const quint32 back = request.back.rgb() | 0xff000000u;
  const qsizetype stride = frame.bytesPerLine();
  uchar* const bits = frame.bits();
  const uchar* const from = picture.constBits();
  for (int y = 0; y < frame.height(); ++y) {
    auto* row = reinterpret_cast<quint32*>(bits + y * stride);
    if (y < inside.top() || y > inside.bottom()) {
      std::fill(row, row + frame.width(), back);
      continue;
    }
    std::fill(row, row + inside.left(), back);
    std::memcpy(row + inside.left(),
                from + (y - origin.y()) * picture.bytesPerLine() +
                    qsizetype(inside.left() - origin.x()) * 4,
                size_t(inside.width()) * 4);
    std::fill(row + inside.right() + 1, row + frame.width(), back);
  }
  out.frame = std::move(frame);
  out.back = request.back;
  out.covered = covered;
  out.picture = picture.cacheKey();
  return out;
}

// Everything the preparation of a file depends on; a prepared picture is used only while
// all of it is still the same.
struct PictureKey {
  QString path;
  platform::FileStamp file;  // a rewrite that keeps the size and puts the time back differs too
  FitRequest decodeFit;
  core::Overlay overlayMode = core::Overlay::None;

  bool operator==(const PictureKey& o) const {
    return path == o.path && file == o.file && SameFit(decodeFit, o.decodeFit) &&
           overlayMode == o.overlayMode;
  }
};

struct PictureWork {
  PictureKey key;
  std::shared_ptr<platform::BackgroundJob> job;
  std::shared_ptr<PreparedPicture> result;
};

PictureKey KeyFor(const QString& path) {
  PictureKey key;
  key.path = path;
  key.file = platform::StampOf(path);
  key.decodeFit = CurrentFitRequest(QSize(), true);
  key.overlayMode = core::Settings().OverlayMode;
  return key;
}

int& DecodeCount() {
  static int count = 0;
  return count;
}

std::atomic<long long>& LastReserved() {
  static std::atomic<long long> bytes{0};
  return bytes;
}

// How far ahead pictures are prepared and how many are decoded at once: a worker for
// every usable core but the interface thread's, at most three; one picture more held than
// there are workers, so that a slow file (a 24-megapixel progressive JPEG takes over a
// second of a core) is begun several slides before it is due, and on a machine whose
// other work takes its share of every core, each picture has as many periods as there are
// workers to be made in. A worker left without a picture takes the colour share of a
// progressive one that another decodes (platform::OfferWork). Each further worker and
// picture held costs about 20 MiB at 24 megapixels.
struct AheadLimits {
  int pictures = 2;
  int workers = 1;
};

// The workers for `cores` usable cores: one core is the interface thread's.
AheadLimits LimitsForCores(int cores) {
  AheadLimits l;
  l.workers = std::clamp(cores - 1, 1, kMostWorkers);
  l.pictures = std::clamp(l.workers + 1, 2, kMostPicturesAhead);
  return l;
}

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, QThread::idealThreadCount());
}

// Full-size pictures (tens of megabytes each) come from the system and go back to it when
// freed: glibc's threshold would rise to the largest picture freed and keep the next ones
// in its heaps, where freed space still counts against the process. Blocks of a few
// megabytes (a reduced picture, a decoder's rows, a screen-sized surface) stay in the heap
// and are reused: from the system, each picture's would fault in its pages afresh. A
// sanitizer's allocator is its own.
void TakePicturesFromTheSystem() {
#ifndef SLIDESHOW_SANITIZED
  mallopt(M_MMAP_THRESHOLD, 8 << 20);
#endif
}

// A worker's heap keeps the pages of a decode's many small blocks until trimmed.
void GiveFreedHeapBack() {
#ifndef SLIDESHOW_SANITIZED
  malloc_trim(0);
#endif
}

// What a picture's decode holds at its height, bytes, as measured for every JPEG sampling,
// baseline and progressive, and PNG (bench_decode_memory): the picture the decoder gives
// (a JPEG at the smallest DCT scale covering `decoded`, a PNG, TIFF or BMP averaged by the
// largest whole factor that still covers it, another format whole) beside its copy fitted
// to `decoded`, and the decoder's rows; a progressive JPEG's packed coefficients besides:
// 16 bytes a block (masks and first values, in both halves of a shared decode) and, of the
// file's bytes, the share of the coefficients its inverse DCT at that scale reads.
long long DecodeMemory(const platform::ImageFileInfo& info, QSize decoded, qint64 fileBytes) {
  const long long w = std::max(info.width, 0), h = std::max(info.height, 0);
  const long long bw = std::max(decoded.width(), 1), bh = std::max(decoded.height(), 1);
  long long given = w * h;
  long long eighths = 8;
  if (info.format == QLatin1String("jpeg")) {
    for (long long m = 1; m <= 8; ++m) {
      const long long sw = (w * m + 7) / 8, sh = (h * m + 7) / 8;
      if (sw >= bw && sh >= bh) {
        given = sw * sh;
        eighths = m;
        break;
      }
    }
  } else if (info.format == QLatin1String("png") || info.format == QLatin1String("tiff") ||
             info.format == QLatin1String("bmp")) {
    const long long k = std::max(1LL, std::min(w / bw, h / bh));
    given = (w / k) * (h / k);
  }
  constexpr long long kRows = 4ll << 20;
  long long bytes = (given + bw * bh) * 4 + kRows;
  if (info.progressive) {
    // Without a frame header's blocks: every component at full resolution.
    const long long blocks = info.blocks > 0 ? info.blocks : 3 * ((w + 7) / 8) * ((h + 7) / 8);
    // The coefficients of a block read at each scale (the 2/8 transform reads five rows
    // and columns, the 4/8 seven).
    constexpr long long kRead[9] = {0, 1, 25, 9, 49, 25, 36, 49, 64};
    bytes += 16 * blocks + std::max<qint64>(fileBytes, 0) * kRead[eighths] / 64;
  }
  return bytes;
}

// The size of the file at `path` (bytes; 0 when it cannot be told).
qint64 FileBytes(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_size) : 0;
}

AheadLimits& Limits() {
  static AheadLimits limits = [] {
    TakePicturesFromTheSystem();
    const AheadLimits l = LimitsForCores(UsableCores());
    platform::SetBackgroundWorkers(l.workers);
    platform::SetWorkMemoryBudget(kDecodeMemoryBudget);
    return l;
  }();
  return limits;
}

// Starts the preparation of `key.path` on a worker. `fit` is the fit of the slide when it
// is known now (without the picture's size). `urgent`: the slide waits for it.
PictureWork StartPictureWork(const PictureKey& key, const std::optional<FitRequest>& fit,
                             const std::optional<SurfaceRequest>& surface, bool urgent) {
  Limits();
  const QString& path = key.path;
  PictureWork work;
  work.key = key;
  work.result = std::make_shared<PreparedPicture>();
  // The tag reader is started on this thread, where it belongs; the file's tag is read on
  // the worker, off the slide's change.
  const bool turns = TurnsByExif(path);
  if (turns) core::StartExifReading();
  ++DecodeCount();
  work.job = platform::StartBackgroundJob(
      [path, turns, decodeFit = work.key.decodeFit, fit, surface, urgent,
       out = work.result](const platform::BackgroundJob& job) {
        // The decode's many small blocks (packed coefficients, bands) are freed into this
        // worker's heap, which keeps their pages: given back once the picture is made.
        struct TrimAfter {
          ~TrimAfter() { GiveFreedHeapBack(); }
        } trim;
        const int orientation = turns ? core::ReadUprightTurn(path) : 1;
        platform::ImagingControl lead;
        // Reserved from the decode to the end of the work (the fit and the surface take
        // their memory too), then at what the pictures made keep, until they go.
        struct KeepReservation {
          PreparedPicture& out;
          platform::WorkMemory memory;
          ~KeepReservation() {
            memory.Hold(KeptBytes(out));
            out.memory = std::move(memory);
          }
        } kept{*out, {}};
        platform::WorkMemory& memory = kept.memory;
        // A picture no longer wanted (the show went elsewhere while it waited for memory)
        // is not decoded.
        const BeforeDecode reserve = [&memory, &job, urgent, &path](
                                         const platform::ImageFileInfo& info, QSize decoded) {
          LastReserved() = DecodeMemory(info, decoded, FileBytes(path));
          memory = platform::ReserveWorkMemory(LastReserved(), urgent, &job);
          return memory.Reserved();
        };
        try {
          out->loaded = LoadUpright(lead, path, orientation, decodeFit, reserve);
          if (job.Cancelled()) return;
          if (TurnFails())
            throw platform::ProgramError(platform::kErrInvalidCall, QStringLiteral("Turn failed"));
        } catch (...) {
          out->turnFailure = std::current_exception();
          // One plain load, without the turn, as large and within the same budget as the
          // first: what the failed load held goes first.
          out->retried = true;
          lead.ReleaseImage();
          memory = platform::WorkMemory();
          try {
            out->loaded = LoadUpright(lead, path, 1, decodeFit, reserve);
            if (job.Cancelled()) return;
          } catch (...) {
            out->error = std::current_exception();
            out->turnFailure = nullptr;  // the plain load's error is the one reported
            return;
          }
        }
        try {
          if (lead.ImageBitsPerPixel() != 24) lead.SetColorResolution(24, 4, 0, 0);
        } catch (...) {
          out->error = std::current_exception();
          return;
        }
        out->upright = lead.ImagePicture();
        if (!fit || job.Cancelled()) return;
        try {
          FitRequest request = *fit;
          request.pictureWidth = out->loaded.width() * platform::TwipsPerPixelX;
          request.pictureHeight = out->loaded.height() * platform::TwipsPerPixelY;
          if (const std::optional<QSize> size = FittedPictureSize(request)) {
            lead.ResizeImage(size->width(), size->height(), 0);
            out->fitted = lead.ImagePicture();
            out->fit = request;
          }
        } catch (...) {
          // The slide's own fit runs again and reports the fault at its step.
          out->fitFailure = std::current_exception();
          return;
        }
        if (surface && !job.Cancelled())
          out->surface = ComposeSurface(*surface, out->fit ? out->fitted : out->upright);
      },
      urgent);
  return work;
}

// The pictures of the slides that come next in the show's order, prepared while the
// present one is shown, in that order.
std::vector<PictureWork>& Ahead() {
  static std::vector<PictureWork> ahead;
  return ahead;
}

// The picture of the slide being shown, from the first half to the second.
std::shared_ptr<PreparedPicture>& Current() {
  static std::shared_ptr<PreparedPicture> current;
  return current;
}

void DiscardAhead() {
  for (PictureWork& work : Ahead()) work.job->Cancel();
  Ahead().clear();
}

// The fit the slide will have, when nothing decided at the slide's own time changes it
// (mode 5 draws its factor then).
std::optional<FitRequest> FitKnownNow() {
  if (core::Settings().PictureSizeMode == core::PictureSize::RandomShare) return std::nullopt;
  return CurrentFitRequest(QSize(), false);
}

// The next slides' paths, until the event queue starts their preparation.
QStringList& PendingAhead() {
  static QStringList paths;
  return paths;
}

// The surface the picture will be shown on without a display effect, when that is known
// now: a full-screen show without overlay, the picture centred or at a fixed place.
std::optional<SurfaceRequest> SurfaceKnownNow() {
  const core::ShowSettings& s = core::Settings();
  ShowWindow* screen = ShowWindowIfLoaded();
  if (!core::Flags().FullScreenShowActive || !screen || screen->IsClosed() ||
      core::Overlays(s.OverlayMode) || s.DisplayEffect != core::Effect::None ||
      (!s.PicturePositionFixed && s.PicturePosition == core::PicturePlace::Random))
    return std::nullopt;
  SurfaceRequest r;
  r.size = screen->showSurface.contentsRect().size();
  r.back = screen->showSurface.BackColor();
  if (s.PicturePositionFixed) {
    r.fx = s.PicturePositionX;
    r.fy = s.PicturePositionY;
  }
  const core::TwipsRect monitor = core::MonitorRectTwips(core::MainMonitorIndex());
  r.monitorWidth = monitor.Width;
  r.monitorHeight = monitor.Height;
  return r;
}

// Keeps what was prepared for the pending paths while nothing it depends on changed,
// begins the rest, and drops whatever is no longer among them.
void StartPendingAhead() {
  const QStringList paths = std::exchange(PendingAhead(), QStringList());
  if (paths.isEmpty()) return;
  std::vector<PictureWork> before = std::exchange(Ahead(), {});
  std::vector<PictureWork> kept;
  const std::optional<FitRequest> fit = FitKnownNow();
  const std::optional<SurfaceRequest> surface = fit ? SurfaceKnownNow() : std::nullopt;
  for (const QString& path : paths) {
    if (int(kept.size()) >= Limits().pictures) break;
    if (std::any_of(kept.begin(), kept.end(),
                    [&path](const PictureWork& w) { return w.key.path == path; }))
      continue;
    // The key is taken now: a macro may have changed the fit since the request.
    const PictureKey key = KeyFor(path);
    const auto same = std::find_if(before.begin(), before.end(),
                                   [&key](const PictureWork& w) { return w.key == key; });
    if (same != before.end()) {
      kept.push_back(std::move(*same));
      before.erase(same);
    } else {
      kept.push_back(StartPictureWork(key, fit, surface, false));
    }
  }
  for (PictureWork& work : before) work.job->Cancel();
  Ahead() = std::move(kept);
}

// The surface composed for the picture of the slide being shown, until its display.
ComposedSurface& SlideSurface() {
  static ComposedSurface surface;
  return surface;
}

int& AdoptedCount() {
  static int count = 0;
  return count;
}

// The work for `path`: the picture prepared ahead when nothing it depends on changed,
// otherwise a new preparation, begun before any picture ahead that has not begun yet
// (`fresh` tells which).
PictureWork WorkFor(const QString& path, bool& fresh) {
  fresh = false;
  PendingAhead().removeAll(path);  // it is wanted now, not ahead
  std::vector<PictureWork>& ahead = Ahead();
  const PictureKey key = KeyFor(path);
  for (auto it = ahead.begin(); it != ahead.end(); ++it) {
    if (it->key.path != path) continue;
    PictureWork work = std::move(*it);
    ahead.erase(it);
    if (work.key == key) return work;
    work.job->Cancel();  // the file or the fit changed since
    break;
  }
  fresh = true;
  return StartPictureWork(key, FitKnownNow(), std::nullopt, true);
}

void PutIntoHolder(core::WorkWindow& workWin) {
  workWin.holderPicture.ClearPicture();
  workWin.holderPicture.SetPicture(workWin.imaging.ImagePicture());
}

}  // namespace

double PictureSizeFactor(core::PictureSize pictureSizeMode, double r) {
  switch (pictureSizeMode) {
    case core::PictureSize::WholeScreen:
      return 1;
    case core::PictureSize::Screen80:
      return 0.8;
    case core::PictureSize::Screen60:
      return 0.6;
    case core::PictureSize::Screen40:
      return 0.4;
    case core::PictureSize::Screen20:
      return 0.2;
    case core::PictureSize::RandomShare:
      return 0.2 + 0.5 * r;
    default:
      return 0;
  }
}

std::optional<QSize> FittedPictureSize(const FitRequest& q) {
  const double monW = q.monitorWidth;
  const double monH = q.monitorHeight;
  double tW = 0, tH = 0;
  if (q.pictureSizeMode == core::PictureSize::WholeScreen) {
    tW = monW;
    tH = monH;
  } else if (q.pictureSizeMode != core::PictureSize::NoTarget) {
    tW = std::floor(q.factor * monW);
    tH = std::floor(q.factor * monH);
  }
  if (q.pictureScale > 0) {
    tW = std::floor(q.pictureScale * monW);
    tH = std::floor(q.pictureScale * monH);
  }

  const double picW = q.pictureWidth;
  const double picH = q.pictureHeight;
  if (picW <= 0 || picH <= 0) return std::nullopt;
  double bW, bH;
  bool fit;
  if (q.fullScreen) {
    // A picture that already fits its target box is never enlarged.
    fit = core::AdjustsSize(q.sizeAdjustMode) && q.pictureSizeMode != core::PictureSize::NoTarget &&
          (picW > tW || picH > tH);
    bW = tW;
    bH = tH;
  } else {
    bW = q.boxWidth;
    bH = q.boxHeight;
    fit = q.sizeAdjustMode == core::SizeAdjust::ShrinkToFit
              ? (bW < picW || bH < picH)
              : q.sizeAdjustMode == core::SizeAdjust::Cover;
  }
  if (!fit) return std::nullopt;

  double s;
  if (q.sizeAdjustMode == core::SizeAdjust::Cover || picW / picH > bW / bH) {
    if (q.sizeAdjustMode == core::SizeAdjust::Cover) {
      // Covering the box, a portrait picture is one eighth taller than the box.
      s = picH > picW ? 1.125 * bH / picH : std::max(bW / picW, bH / picH);
    } else {
      s = bW / picW;
    }
  } else {
    s = bH / picH;
  }
  const short newW = platform::CheckedShort(s * picW / platform::TwipsPerPixelX);
  const short newH = platform::CheckedShort(s * picH / platform::TwipsPerPixelY);
  // A box too small for a single pixel is no fault of the picture.
  return QSize(std::max<int>(1, newW), std::max<int>(1, newH));
}

QString CompletedSlidePath(const QString& path) {
  if (path.contains(QLatin1Char('/'))) return path;
  return core::Paths().AppFolder + path;
}

bool TurnsByExif(const QString& path) { return path.right(3).toUpper() == QLatin1String("JPG"); }

void ApplyOverlayFilter() {
  if (!core::Flags().ShowScreenHasPicture || !core::Surfaces().PictureMemDCInUse) return;
  platform::ImagingControl& lead = core::workWindow().imaging;
  switch (core::Settings().OverlayMode) {
    case core::Overlay::Grayscale:
      lead.GrayscaleImage();
      PresentImagingBitmap();
      break;
    case core::Overlay::TwoLevel:
      lead.SetColorResolution(1, 1, 1, 0);
      PresentImagingBitmap();
      break;
    case core::Overlay::AnyFilter: {
      const int k = static_cast<int>(std::floor(platform::Rnd() * 5.9));
      switch (k) {
        case 1:
          lead.SetColorResolution(1, 1, 1, 0);
          break;
        case 2:
          lead.GrayscaleImage();
          break;
        case 4:
          lead.MosaicImage(12);
          break;
        case 5:
          lead.ReverseImage();
          break;
        default:
          return;  // 0 and 3 leave the picture as it is
      }
      PresentImagingBitmap();
      break;
    }
    default:
      break;
  }
}

namespace {

// The failures the worker handed on with a picture it still made.
void LogWorkerFailures(const PreparedPicture& prepared) {
  const std::pair<std::exception_ptr, const char*> failures[] = {
      {prepared.turnFailure, "turned picture load"}, {prepared.fitFailure, "prepared fit"}};
  for (const auto& [failure, step] : failures) {
    if (!failure) continue;
    try {
      std::rethrow_exception(failure);
    } catch (...) {
      platform::LogSwallowed(platform::SwallowLabel{"worker"}, step);
    }
  }
}

}  // namespace

void PrepareSlidePicture(const QStringList& nextInOrder) {
  core::ListState& lists = core::Lists();
  const short index = lists.CurrentSlideIndex;
  const QString path = CompletedSlidePath(lists.SlidePaths[index]);
  lists.SlidePaths[index] = path;
  core::Paths().CurrentSlideFileName = core::GetFileNameOfPath(path);
  if (core::Flags().FullScreenShowActive) platform::SetScreenMousePointer(kPointerBusy);

  // A filter that fails leaves the old picture as it is; the new one is not to blame.
  platform::TryStep(platform::SwallowLabel{"overlay-filter"}, [] { ApplyOverlayFilter(); });

  // Decoded, turned and fitted on the worker; window events go on meanwhile.
  bool fresh = false;
  PictureWork work = WorkFor(path, fresh);
  // A slide not prepared ahead (the first, or one after a jump) is decoded beside the
  // slides after it, each on a worker of its own, so that they too are ready in time.
  if (fresh && !nextInOrder.isEmpty()) {
    PreparePicturesAhead(nextInOrder);
    StartPendingAhead();
  }
  // The show surface's first use costs a fresh process tens of milliseconds; it is paid
  // while the worker decodes, not after.
  if (ShowWindow* screen = ShowWindowIfLoaded()) screen->showSurface.Canvas();
  // The slide waits for it: its memory goes before the pictures for later slides.
  work.job->MakeUrgent();
  work.job->WaitProcessingEvents();
  const std::shared_ptr<PreparedPicture> prepared = work.result;
  Current().reset();
  core::WorkWindow& workWin = core::workWindow();
  if (prepared->retried) workWin.failedLoadPicture.ClearPicture();
  if (prepared->error) std::rethrow_exception(prepared->error);
  LogWorkerFailures(*prepared);
  workWin.imaging.SetImagePicture(prepared->upright);
  LoadedSize() = prepared->loaded;
  Current() = prepared;

  if (workWin.imaging.ImageBitsPerPixel() != 24) workWin.imaging.SetColorResolution(24, 4, 0, 0);
  const core::ShowSettings& s = core::Settings();
  if (core::AdjustsSize(s.SizeAdjustMode) || core::Overlays(s.OverlayMode)) {
    workWin.unscaledImaging.CopyImageFrom(workWin.imaging);
    HeldPicturePath() = path;
  }
}

void HoldPictureWhole() {
  core::WorkWindow& workWin = core::workWindow();
  const core::SurfaceState& surfaces = core::Surfaces();
  const int w = static_cast<int>(surfaces.LoadedPictureWidth / platform::TwipsPerPixelX);
  const int h = static_cast<int>(surfaces.LoadedPictureHeight / platform::TwipsPerPixelY);
  if (HeldPicturePath().isEmpty() ||
      (workWin.unscaledImaging.ImageWidth() >= w && workWin.unscaledImaging.ImageHeight() >= h))
    return;
  // Decoded reduced for a smaller box: decoded again whole, as the slide player would, on a
  // worker and within the workers' memory budget; the windows answer meanwhile.
  Limits();
  const QString path = HeldPicturePath();
  const bool turns = TurnsByExif(path);
  if (turns) core::StartExifReading();
  struct Whole {
    platform::ImagingControl picture;
    std::exception_ptr error;
  };
  auto whole = std::make_shared<Whole>();
  platform::StartBackgroundJob(
      [path, turns, whole](const platform::BackgroundJob& job) {
        struct TrimAfter {
          ~TrimAfter() { GiveFreedHeapBack(); }
        } trim;
        try {
          const int orientation = turns ? core::ReadUprightTurn(path) : 1;
          platform::WorkMemory memory;
          LoadUpright(whole->picture, path, orientation, std::nullopt,
                      [&memory, &job, &path](const platform::ImageFileInfo& info, QSize decoded) {
                        memory = platform::ReserveWorkMemory(
                            DecodeMemory(info, decoded, FileBytes(path)), true, &job);
                        return memory.Reserved();
                      });
          if (whole->picture.HasImage() && whole->picture.ImageBitsPerPixel() != 24)
            whole->picture.SetColorResolution(24, 4, 0, 0);
        } catch (...) {
          whole->error = std::current_exception();
        }
      },
      true)
      ->WaitProcessingEvents();
  if (whole->error) std::rethrow_exception(whole->error);
  // A slide shown meanwhile keeps its own picture.
  if (HeldPicturePath() != path || !whole->picture.HasImage()) return;
  workWin.unscaledImaging.CopyImageFrom(whole->picture);
}

void FitSlidePicture() {
  core::WorkWindow& workWin = core::workWindow();
  // The holder is hidden: it gets the picture once, fitted or not.
  if (LoadedSize().isEmpty())
    LoadedSize() = QSize(workWin.imaging.ImageWidth(), workWin.imaging.ImageHeight());
  const QSize loaded = LoadedSize();
  core::SurfaceState& surfaces = core::Surfaces();
  surfaces.LoadedPictureWidth = loaded.width() * platform::TwipsPerPixelX;
  surfaces.LoadedPictureHeight = loaded.height() * platform::TwipsPerPixelY;

  const FitRequest request = CurrentFitRequest(loaded, false);
  const std::shared_ptr<PreparedPicture> prepared = std::move(Current());
  Current().reset();
  SlideSurface() = prepared ? std::move(prepared->surface) : ComposedSurface{};
  if (const std::optional<QSize> size = FittedPictureSize(request)) {
    if (prepared && prepared->fit && SameFit(*prepared->fit, request) &&
        prepared->fitted.size() == *size) {
      workWin.imaging.SetImagePicture(prepared->fitted);
    } else {
      // Fitted on the worker too: a large picture takes a while to resample.
      auto fitted = std::make_shared<platform::ImagingControl>(workWin.imaging);
      auto error = std::make_shared<std::exception_ptr>();
      platform::StartBackgroundJob(
          [fitted, error, size = *size](const platform::BackgroundJob&) {
            try {
              fitted->ResizeImage(size.width(), size.height(), 0);
            } catch (...) {
              *error = std::current_exception();
            }
          },
          true)
          ->WaitProcessingEvents();
      if (*error) std::rethrow_exception(*error);
      workWin.imaging.SetImagePicture(fitted->ImagePicture());
    }
  }
  PutIntoHolder(workWin);

  core::MainWindow& mainWin = core::mainWindow();
  // The preview box follows the window; a window too small for it is no fault of the
  // picture.
  platform::TryStep([&mainWin] {
    mainWin.previewBox.SetWidth(mainWin.Width() - 600);
    mainWin.previewBox.SetHeight(mainWin.Height() - 1450 - core::Surfaces().FrameExtraHeight);
  });
  mainWin.previewBox.SetPicture(workWin.holderPicture.Picture());
}

void PreparePicturesAhead(const QStringList& paths) {
  if (paths.isEmpty()) {
    DiscardPictureAhead();
    return;
  }
  const bool posted = !PendingAhead().isEmpty();
  PendingAhead().clear();
  for (const QString& path : paths) PendingAhead() << CompletedSlidePath(path);
  // Begun from the event queue, once the picture now on the screen has been painted.
  if (!posted) {
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [] { platform::TryStep([] { StartPendingAhead(); }); });
  }
}

void DiscardPictureAhead() {
  PendingAhead().clear();
  DiscardAhead();
}

std::shared_ptr<platform::BackgroundJob> StartBoxedPicture(
    const QString& path, QSize box, BoxedLoad load, QObject* context,
    std::function<void(const BoxedPicture&)> done) {
  Limits();
  box = box.expandedTo(QSize(1, 1));
  QPointer<QObject> target(context);
  return platform::StartBackgroundJob(
      [path, box, load = std::move(load), target,
       done = std::move(done)](const platform::BackgroundJob& job) {
        BoxedPicture made;
        {
          struct TrimAfter {
            ~TrimAfter() { GiveFreedHeapBack(); }
          } trim;
          try {
            // The header tells what the decode will hold. A file whose header cannot be read
            // is the load's to refuse (its own error is the one reported); such a decode is
            // reserved at the box.
            platform::ImagingControl control;
            platform::ImageFileInfo info;
            std::exception_ptr headerError;
            try {
              info = control.QueryImageFile(path, 0);
            } catch (...) {
              headerError = std::current_exception();
            }
            const QSize own(info.width, info.height);
            const QSize decoded =
                own.isEmpty() ? box : own.scaled(box, Qt::KeepAspectRatio).boundedTo(own);
            const platform::WorkMemory memory = platform::ReserveWorkMemory(
                DecodeMemory(info, decoded, FileBytes(path)), true, &job);
            if (!memory.Reserved()) return;  // no longer wanted: nothing decoded
            made.picture = load(control, path, box, &made.natural);
          } catch (...) {
            made.error = std::current_exception();
          }
        }
        // Handed over through the application, which outlives every window: `context` may
        // go meanwhile.
        if (!job.Cancelled()) {
          QMetaObject::invokeMethod(
              QCoreApplication::instance(),
              [target, done, made] {
                if (target) done(made);
              },
              Qt::QueuedConnection);
        }
        ++BoxedMade();
      },
      true);
}

int BoxedPicturesMade() { return BoxedMade(); }

void SetTurnFailsForTests(bool fails) { TurnFails() = fails; }

int PicturesAheadLimit() { return Limits().pictures; }

void SetPicturesAheadLimit(int pictures, int workers) {
  Limits().pictures = std::clamp(pictures, 1, kMostPicturesAhead);
  Limits().workers = std::clamp(workers, 1, kMostWorkers);
  platform::SetBackgroundWorkers(Limits().workers);
}

bool PictureAheadFor(const QString& path) {
  StartPendingAhead();
  const QString completed = CompletedSlidePath(path);
  for (const PictureWork& work : Ahead()) {
    if (work.key.path != completed) continue;
    work.job->WaitBlocking();
    return true;
  }
  return false;
}

QStringList PicturesAhead() {
  StartPendingAhead();
  QStringList paths;
  for (const PictureWork& work : Ahead()) paths << work.key.path;
  return paths;
}

int PicturesDecoded() { return DecodeCount(); }

long long LastDecodeReserved() { return LastReserved(); }

bool AdoptPreparedSurface(platform::PictureBox& surface, const QImage& picture,
                          const QRect& covered) {
  const bool waits = PreparedSurfaceWaits(picture, covered);
  ComposedSurface composed = std::exchange(SlideSurface(), ComposedSurface{});
  if (!waits || !surface.AdoptClearedCanvas(composed.frame, composed.back)) return false;
  ++AdoptedCount();
  return true;
}

bool PreparedSurfaceWaits(const QImage& picture, const QRect& covered) {
  const ComposedSurface& composed = SlideSurface();
  return !composed.frame.isNull() && composed.picture == picture.cacheKey() &&
         composed.covered == covered;
}

int PreparedSurfacesAdopted() { return AdoptedCount(); }

void MakePictureDC() { SelectPictureDC(core::workWindow().holderPicture.Picture()); }

void PreparePicture() {
  PrepareSlidePicture();
  FitSlidePicture();
  if (core::Flags().FullScreenShowActive) MakePictureDC();
}

}  // namespace engine
