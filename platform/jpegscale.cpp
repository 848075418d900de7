// Reduced-scale JPEG decoding: libjpeg-turbo skips most of the inverse DCT work when
// a picture will be shown at a fraction of its size.
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// After <cstdio>: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>
// After jpeglib.h: the message codes.
#include <jerror.h>

#include "platform/background.h"
#include "platform/decode_gate.h"
#include "platform/imaging_codecs.h"
#include "platform/jpeg_coefficients.h"
#include "platform/readguard.h"

namespace platform::imaging_detail {

bool IsJpegData(const QByteArray& data) {
  return data.size() >= 4 && static_cast<uchar>(data[0]) == 0xFF &&
         static_cast<uchar>(data[1]) == 0xD8 && static_cast<uchar>(data[2]) == 0xFF;
}

}  // namespace platform::imaging_detail

// ---- straight from the file ----------------------------------------------------------------

namespace platform::imaging_detail {

namespace {

struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  // The data ended before the picture's end marker (libjpeg makes one up); libjpeg warned
  // of anything else (a scan's data ending before its last block, bytes that are no marker).
  bool ranOut = false;
  bool warned = false;
};

void JpegErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// libjpeg's warnings print nothing; they are noted for CutShort. Scans out of the usual
// order tell nothing of the data's end (a split decode's colour detail, its AC scans
// without their DC scans, always gives them).
void JpegNoteWarning(j_common_ptr info, int level) {
  if (level >= 0 || info->err->msg_code == JWRN_BOGUS_PROGRESSION) return;
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  (info->err->msg_code == JWRN_JPEG_EOF ? failure->ranOut : failure->warned) = true;
}

void UseJpegFailure(jpeg_decompress_struct* info, JpegFailure* failure) {
  info->err = jpeg_std_error(&failure->manager);
  failure->manager.error_exit = JpegErrorExit;
  failure->manager.emit_message = JpegNoteWarning;
}

// The work of a file's scans: each reads every block of its components, so a few bytes
// of empty scans can cost minutes. libjpeg's usual progression reads each block about
// five times in all; beyond 16 times (and a floor for small pictures) the file is refused,
// as libjpeg-turbo's own tools refuse files with too many scans.
struct ScanBudget {
  jpeg_progress_mgr manager;
  int lastScan = 0;
  unsigned long long visits = 0;
  unsigned long long limit = 0;
  unsigned scanned = 0;  // the components some scan has held, a bit each
};

void CountScans(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  auto* budget = reinterpret_cast<ScanBudget*>(common->progress);
  // Called at every row of blocks: a picture nobody waits for any more stops here.
  if (CurrentWorkCancelled()) {
    common->err->msg_code = JERR_NOT_COMPILED;
    common->err->error_exit(common);
  }
  if (info->input_scan_number == budget->lastScan) return;
  budget->lastScan = info->input_scan_number;
  for (int i = 0; i < info->comps_in_scan; ++i) {
    const jpeg_component_info* c = info->cur_comp_info[i];
    budget->visits += static_cast<unsigned long long>(c->width_in_blocks) * c->height_in_blocks;
    if (c->component_index < 32) budget->scanned |= 1u << c->component_index;
  }
  if (budget->visits > budget->limit) {
    common->err->msg_code = JERR_NOT_COMPILED;  // any code: the exit only jumps back
    common->err->error_exit(common);
  }
}

enum class JpegResult { kDecoded, kNotHandled, kRefused, kDecodeWhole };

std::atomic<long long> scanDecodes{0};

// The coefficients (natural order) that libjpeg-turbo's inverse DCT of `size` x `size`
// outputs a block at reads: rows and columns 0, 1, 3, 5, 7 at 2, all but 4 at 4 (its reduced
// transforms), the first `size` at the others.
std::uint64_t ReadByInverseDct(int size) {
  unsigned lines = 0;  // the rows (and columns) read
  if (size == 2) {
    lines = 0b10101011;
  } else if (size == 4) {
    lines = 0b11101111;
  } else if (size >= 1 && size <= 8) {
    lines = (1u << size) - 1;
  } else {
    return ~0ull;
  }
  std::uint64_t kept = 0;
  for (int r = 0; r < 8; ++r) {
    if (!(lines >> r & 1)) continue;
    for (int c = 0; c < 8; ++c) {
      if (lines >> c & 1) kept |= 1ull << (8 * r + c);
    }
  }
  return kept;
}

// The most the packed coefficients of `info` (its output scale set) can take, read from
// its frame header and the file's size: each block's mask of eight bytes and its DC value
// (three at most), and of the values kept for the output, three bytes each at most, no
// more than the file's scans can make non-zero (each takes at least two bits of them); with
// `split`, the colour components' masks once more in the second decode, and the rows each
// decode keeps expanded. A decode within it never meets its store's limit.
unsigned long long PackedBound(const jpeg_decompress_struct& info, const std::uint64_t* kept,
                               long long fileBytes, bool split) {
  unsigned long long fixed = 0, values = 0, expanded = 0, widest = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& comp = info.comp_info[c];
    const unsigned long long h = comp.h_samp_factor, v = comp.v_samp_factor;
    const unsigned long long across = (comp.width_in_blocks + h - 1) / h * h;
    const unsigned long long rows = (comp.height_in_blocks + v - 1) / v * v;
    const unsigned long long blocks = across * rows;
    fixed += blocks * (8 + 3) + (split && c > 0 ? blocks * 8 : 0);
    values += blocks * 3 * static_cast<unsigned long long>(std::popcount(kept[c]) - 1);
    // The window of libjpeg's widest access (5 x its rows when smoothing may run) and its
    // margins, a zero row and a detail row; per row its pointer, size and slack.
    expanded += (5 * v + 4 + 2) * across * sizeof(JBLOCK) + rows * 32 + 1024;
    widest = std::max(widest, across);
  }
  expanded += widest * (8 + DCTSIZE2 * 3) + 64;
  const unsigned long long scanned = 12ull * static_cast<unsigned long long>(fileBytes);
  return fixed + std::min(values, scanned) + expanded * (split ? 2 : 1);
}

// ---- a progressive picture's colour scans beside its brightness scans ---------------------
//
// A progressive file's scans are decoded one after the other, most of the time in the
// entropy decoding, on one core. The scans of the two colour components' fine detail (AC
// scans of the second and later components) depend on nothing else: another worker decodes
// them from the same file while this one decodes the rest, and their coefficients are then
// put into this decode's before its output pass. The pixels are those of the whole decode;
// a file that does not end with every coefficient complete (cut, or an unusual
// progression) is decoded again whole.

// Pictures below this are decoded faster than a second worker is handed its share.
constexpr long long kSplitPixels = 2'000'000;
// The most scans of a file whose decode is split.
constexpr int kMostSplitScans = 32;

struct Segment {
  long offset;
  long length;
};

// The file's segments for this decode (`main`) and for the colour detail (`side`): both
// keep every table and header; each has its own scans.
struct SplitPlan {
  std::vector<Segment> main, side;
};

// Reads a file byte by byte through a buffer; entropy-coded data is skipped a buffer at a
// time.
class ByteReader {
 public:
  explicit ByteReader(std::FILE* file) : file_(file) {}
  int Get() {
    if (pos_ == len_ && !Fill()) return -1;
    return buffer_[pos_++];
  }
  long Tell() const { return base_ + static_cast<long>(pos_); }
  bool Skip(long n) {
    while (n > 0) {
      if (pos_ == len_ && !Fill()) return false;
      const long step = std::min<long>(n, static_cast<long>(len_ - pos_));
      pos_ += static_cast<std::size_t>(step);
      n -= step;
    }
    return true;
  }
  // Moves to the next 0xFF byte and past it; false at the end of the file.
  bool PastNextFF() {
    for (;;) {
      if (pos_ == len_ && !Fill()) return false;
      const void* ff = std::memchr(buffer_ + pos_, 0xFF, len_ - pos_);
      if (ff) {
        pos_ = static_cast<std::size_t>(static_cast<const unsigned char*>(ff) - buffer_) + 1;
        return true;
      }
      pos_ = len_;
    }
  }

 private:
  bool Fill() {
    base_ += static_cast<long>(len_);
    pos_ = 0;
    len_ = std::fread(buffer_, 1, sizeof buffer_, file_);
    return len_ > 0;
  }
  std::FILE* file_;
  unsigned char buffer_[1 << 16];
  std::size_t pos_ = 0, len_ = 0;
  long base_ = 0;
};

// Plans the split of a progressive file of three or more components and at least
// kSplitPixels; false for any other file or anything unexpected in it.
bool PlanSplit(std::FILE* file, SplitPlan* plan) {
  auto reader = std::make_unique<ByteReader>(file);
  ByteReader& in = *reader;
  if (in.Get() != 0xFF || in.Get() != 0xD8) return false;
  plan->main.push_back({0, 2});
  plan->side.push_back({0, 2});
  std::vector<int> ids;
  bool progressive = false;
  int marker = -1;  // a marker already read (the end of a scan's data)
  long markerAt = 0;
  int scans = 0;
  for (;;) {
    if (marker < 0) {
      if (in.Get() != 0xFF) return false;
      int c = in.Get();
      while (c == 0xFF) c = in.Get();
      if (c < 0) break;
      marker = c;
      markerAt = in.Tell() - 2;
    }
    const int m = std::exchange(marker, -1);
    if (m == 0xD9) {
      plan->main.push_back({markerAt, 2});
      plan->side.push_back({markerAt, 2});
      break;
    }
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) return false;
    const int hi = in.Get(), lo = in.Get();
    if (hi < 0 || lo < 0) break;
    const long length = hi << 8 | lo;
    if (length < 2) return false;
    if (m == 0xC2) {  // progressive, Huffman
      const int precision = in.Get();
      long size = 0;
      for (int i = 0; i < 4; ++i) size = size << 8 | std::max(0, in.Get());
      const int count = in.Get();
      if (precision != 8 || count < 3 || length != 8 + 3 * count) return false;
      const long long pixels = static_cast<long long>(size >> 16) * (size & 0xFFFF);
      if (pixels < kSplitPixels) return false;
      for (int i = 0; i < count; ++i) {
        ids.push_back(in.Get());
        in.Skip(2);
      }
      progressive = true;
      plan->main.push_back({markerAt, length + 2});
      plan->side.push_back({markerAt, length + 2});
      continue;
    }
    if ((m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)) return false;
    if (m != 0xDA) {
      if (!in.Skip(length - 2)) break;
      plan->main.push_back({markerAt, length + 2});
      plan->side.push_back({markerAt, length + 2});
      continue;
    }
    if (!progressive) return false;
    // A picture nobody waits for any more is not read further (its scans are megabytes).
    if (CurrentWorkCancelled()) return false;
    // Usual progressions have about ten scans; a file of many more is decoded whole, where
    // the scan budget refuses it after its first scans.
    if (++scans > kMostSplitScans) return false;
    const int count = in.Get();
    if (count < 1 || count > 4 || length != 6 + 2 * count) return false;
    int component = -1;
    for (int i = 0; i < count; ++i) {
      const int id = in.Get();
      in.Get();
      const auto it = std::find(ids.begin(), ids.end(), id);
      if (it == ids.end()) return false;
      component = static_cast<int>(it - ids.begin());
    }
    const int ss = in.Get();
    in.Skip(2);
    if (ss < 0) break;
    if (ss > 0 && count != 1) return false;
    // The scan's data runs to the next marker that is neither a stuffed byte nor a restart.
    long end = -1;
    while (in.PastNextFF()) {
      int c = in.Get();
      while (c == 0xFF) c = in.Get();
      if (c < 0) break;
      if (c == 0x00 || (c >= 0xD0 && c <= 0xD7)) continue;
      marker = c;
      end = in.Tell() - 2;
      break;
    }
    if (end < 0) end = in.Tell();  // cut inside the scan
    (ss > 0 && component > 0 ? plan->side : plan->main).push_back({markerAt, end - markerAt});
    markerAt = end;
    if (marker < 0) break;
  }
  return progressive && plan->side.size() > 2;
}

// libjpeg's source: the segments of one plan, read from the file in turn.
struct SegmentSource {
  jpeg_source_mgr manager;
  std::FILE* file;
  const std::vector<Segment>* segments;
  std::size_t next;
  long left;
  JOCTET buffer[1 << 16];
};

void SegmentsBegin(j_decompress_ptr) {}
void SegmentsEnd(j_decompress_ptr) {}

boolean SegmentsFill(j_decompress_ptr info) {
  auto* src = reinterpret_cast<SegmentSource*>(info->src);
  while (src->left == 0 && src->next < src->segments->size()) {
    const Segment& s = (*src->segments)[src->next++];
    if (std::fseek(src->file, s.offset, SEEK_SET) != 0) break;
    src->left = s.length;
  }
  std::size_t n = 0;
  if (src->left > 0) {
    n = std::fread(src->buffer, 1,
                   static_cast<std::size_t>(std::min<long>(src->left, sizeof src->buffer)),
                   src->file);
    src->left = n == 0 ? 0 : src->left - static_cast<long>(n);
  }
  if (n == 0) {
    // As libjpeg's own sources do at the end of the data: a made-up end of picture.
    WARNMS(info, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    n = 2;
  }
  src->manager.next_input_byte = src->buffer;
  src->manager.bytes_in_buffer = n;
  return TRUE;
}

void SegmentsSkip(j_decompress_ptr info, long count) {
  auto* src = reinterpret_cast<SegmentSource*>(info->src);
  if (count <= 0) return;
  while (count > static_cast<long>(src->manager.bytes_in_buffer)) {
    count -= static_cast<long>(src->manager.bytes_in_buffer);
    SegmentsFill(info);
  }
  src->manager.next_input_byte += count;
  src->manager.bytes_in_buffer -= static_cast<std::size_t>(count);
}

void UseSegments(j_decompress_ptr info, SegmentSource* src, std::FILE* file,
                 const std::vector<Segment>* segments) {
  src->manager.init_source = SegmentsBegin;
  src->manager.fill_input_buffer = SegmentsFill;
  src->manager.skip_input_data = SegmentsSkip;
  src->manager.resync_to_restart = jpeg_resync_to_restart;
  src->manager.term_source = SegmentsEnd;
  src->manager.bytes_in_buffer = 0;
  src->manager.next_input_byte = nullptr;
  src->file = file;
  src->segments = segments;
  src->next = 0;
  src->left = 0;
  info->src = &src->manager;
}

// Counts the work of the scans of `info` (after its header) against `budget`.
void ArmScanBudget(j_decompress_ptr info, ScanBudget* budget) {
  unsigned long long blocks = 0;
  for (int c = 0; c < info->num_components; ++c) {
    const jpeg_component_info& comp = info->comp_info[c];
    const unsigned long long perBlockW = 8ull * info->max_h_samp_factor / comp.h_samp_factor;
    const unsigned long long perBlockH = 8ull * info->max_v_samp_factor / comp.v_samp_factor;
    blocks += (info->image_width + perBlockW - 1) / perBlockW *
              ((info->image_height + perBlockH - 1) / perBlockH);
  }
  budget->limit = std::max(16 * blocks, 1ull << 20);
  budget->manager.progress_monitor = CountScans;
  info->progress = &budget->manager;
}

// The colour detail's decode, on whichever worker takes it; its coefficients stay in its
// store until this decode takes them.
struct SideDecode {
  std::FILE* file = nullptr;
  const SplitPlan* plan = nullptr;
  jpeg_decompress_struct info;
  JpegFailure failure;
  bool created = false;
  bool ok = false;
  JpegCoefficientStore store;
  ScanBudget budget;
  SegmentSource source;
  std::uint64_t kept[MAX_COMPONENTS] = {};
  std::size_t limit = 0;

  void Run() {
    if (!file) return;
    UseJpegFailure(&info, &failure);
    if (setjmp(failure.jump) != 0) {
      ok = false;
      return;
    }
    jpeg_create_decompress(&info);
    created = true;
    UseSegments(&info, &source, file, &plan->side);
    jpeg_read_header(&info, TRUE);
    store.SetLimit(limit);
    for (int c = 0; c < MAX_COMPONENTS; ++c) store.KeepValues(c, kept[c]);
    store.Attach(&info);
    ArmScanBudget(&info, &budget);
    ok = jpeg_read_coefficients(&info) != nullptr;
  }
  ~SideDecode() {
    if (created) jpeg_destroy_decompress(&info);
    if (file) std::fclose(file);
  }
};

// True when every coefficient of a progressive picture came to its last bit (the colour
// detail's in `side` when it is split): then no block smoothing runs and the two decodes
// together give exactly the whole decode's pixels.
bool Complete(const jpeg_decompress_struct& mine, const jpeg_decompress_struct* side) {
  if (!mine.coef_bits || (side && !side->coef_bits)) return false;
  for (int c = 0; c < mine.num_components; ++c) {
    for (int k = 0; k < DCTSIZE2; ++k) {
      const int bits = side && c > 0 && k > 0 ? side->coef_bits[c][k] : mine.coef_bits[c][k];
      if (bits != 0) return false;
    }
  }
  return true;
}

// Whether a file of several scans gave all of its picture: a progressive one every
// coefficient to its last bit, a sequential one a scan of each component.
bool AllScansCame(const jpeg_decompress_struct& info, const ScanBudget& budget) {
  if (info.progressive_mode) return Complete(info, nullptr);
  for (int c = 0; c < info.num_components; ++c)
    if (c >= 32 || !(budget.scanned >> c & 1)) return false;
  return true;
}

// A file whose data ends before its end marker (a camera or a copy still writing it) is
// cut short unless all of its picture came and libjpeg found nothing else amiss: a scan's
// data that ended before its last block ("premature end of data segment"), bytes that are
// no picture after the data (the zeros of a copy that set the file's length first), or
// (`whole` false) later scans missing. One that lacks only the marker holds every row and
// is shown. With its marker, warnings (bytes between segments, as some cameras write them)
// leave the picture as libjpeg decodes it. A split decode's colour detail (`side`) counts
// with its own.
bool CutShort(const JpegFailure& failure, bool whole, const JpegFailure* side = nullptr) {
  const bool ranOut = failure.ranOut || (side && side->ranOut);
  const bool warned = failure.warned || (side && side->warned);
  return ranOut && (warned || !whole);
}

// Qt's reader's CMYK (YCCK comes from libjpeg as CMYK) to RGB, in place: the levels as
// Adobe's writers store them, 255 for no ink.
void CmykRowToRgb(uchar* row, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, row += 4) {
    const int c = row[0], m = row[1], y = row[2], k = row[3];
    const QRgb rgb = qRgb(k * c / 255, k * m / 255, k * y / 255);
    std::memcpy(row, &rgb, sizeof rgb);
  }
}

// The output pass reads the colour detail from the side decode's store, where it is.
void TakeColourDetail(j_decompress_ptr info, JpegCoefficientStore* mine, SideDecode* side) {
  for (int c = 1; c < info->num_components; ++c) {
    mine->ReadDetailFrom(reinterpret_cast<j_common_ptr>(info), mine->ArrayAt(c), side->store,
                         side->store.ArrayAt(c));
    for (int k = 1; k < DCTSIZE2; ++k) info->coef_bits[c][k] = 0;
  }
}

// libjpeg's errors come back through longjmp: this frame holds nothing with a destructor,
// the picture and the coefficient store live in the caller's.
// The picture's own decode; with `side`, its colour detail comes from the side decode,
// offered to an idle worker through `offer` (which the caller joins in any case).
JpegResult DecodeJpegInto(std::FILE* file, int minWidth, int minHeight, QImage* out,
                          JpegCoefficientStore* store, ScanBudget* budget, SideDecode* side,
                          SegmentSource* source, std::shared_ptr<SharedWork>* offer) {
  jpeg_decompress_struct info;
  JpegFailure failure;
  UseJpegFailure(&info, &failure);
  if (setjmp(failure.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return side ? JpegResult::kDecodeWhole : JpegResult::kRefused;
  }
  jpeg_create_decompress(&info);
  if (side) {
    UseSegments(&info, source, file, &side->plan->main);
  } else {
    jpeg_stdio_src(&info, file);
  }
  jpeg_read_header(&info, TRUE);
  const bool gray = info.jpeg_color_space == JCS_GRAYSCALE;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  if (!gray && !cmyk && info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB) {
    jpeg_destroy_decompress(&info);
    return JpegResult::kNotHandled;  // left to Qt's reader, which refuses them too
  }
  if (!WithinPixelBound(info.image_width, info.image_height, kMaxReducedPixels)) {
    jpeg_destroy_decompress(&info);
    return JpegResult::kRefused;
  }
  // Smallest reduction that still covers the wanted size.
  unsigned eighths = 8;
  for (unsigned m = 1; m < 8; ++m) {
    if ((info.image_width * m + 7) / 8 >= static_cast<unsigned>(minWidth) &&
        (info.image_height * m + 7) / 8 >= static_cast<unsigned>(minHeight)) {
      eighths = m;
      break;
    }
  }
  // A file of several scans (progressive, or one scan per component) keeps all its
  // coefficients until the last scan: packed, they take a fraction of libjpeg's own
  // arrays, and a limit.
  if (jpeg_has_multiple_scans(&info)) {
    int h[MAX_COMPONENTS] = {}, v[MAX_COMPONENTS] = {};
    const int count = std::min(info.num_components, MAX_COMPONENTS);
    for (int c = 0; c < count; ++c) {
      h[c] = info.comp_info[c].h_samp_factor;
      v[c] = info.comp_info[c].v_samp_factor;
    }
    if (JpegFrameBlocks(info.image_width, info.image_height, h, v, count) >
        kMaxMultiScanJpegBlocks) {
      jpeg_destroy_decompress(&info);
      return JpegResult::kRefused;
    }
  }
  info.scale_num = eighths;
  info.scale_denom = 8;
  // BGRA: libjpeg-turbo sets the fourth byte to 0xff, as RGB32 wants it. CMYK has four
  // bytes a pixel too, made RGB32 row by row.
  info.out_color_space = gray ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  if (side && (!jpeg_has_multiple_scans(&info) || gray || cmyk)) {
    jpeg_destroy_decompress(&info);
    return JpegResult::kDecodeWhole;
  }
  if (jpeg_has_multiple_scans(&info)) {
    // Only the coefficients the output reads keep their values, each component's at the
    // size its blocks are output (a subsampled colour's may be larger than the scale).
    jpeg_calc_output_dimensions(&info);
    std::uint64_t kept[MAX_COMPONENTS];
    std::fill(std::begin(kept), std::end(kept), ~0ull);
    for (int c = 0; c < std::min(info.num_components, MAX_COMPONENTS); ++c)
      kept[c] = ReadByInverseDct(info.comp_info[c].DCT_scaled_size);
    struct stat st {};
    const long long fileBytes = fstat(fileno(file), &st) == 0 ? st.st_size : LLONG_MAX / 16;
    // One rule, from the header: what the store could not hold is refused before any scan
    // is read, and the limit of what is admitted is one it cannot meet.
    const unsigned long long bound = PackedBound(info, kept, fileBytes, side != nullptr);
    if (bound > kMaxJpegCoefficientBytes) {
      // Within the limit undivided: decoded by this worker alone, no scan read yet.
      const bool alone =
          side && PackedBound(info, kept, fileBytes, false) <= kMaxJpegCoefficientBytes;
      jpeg_destroy_decompress(&info);
      return alone ? JpegResult::kDecodeWhole : JpegResult::kRefused;
    }
    store->SetLimit(static_cast<std::size_t>(bound));
    for (int c = 0; c < MAX_COMPONENTS; ++c) store->KeepValues(c, kept[c]);
    store->Attach(&info);
    ArmScanBudget(&info, budget);
    if (side) {
      std::copy(std::begin(kept), std::end(kept), side->kept);
      side->limit = static_cast<std::size_t>(bound);
    }
    scanDecodes.fetch_add(1, std::memory_order_relaxed);
  }
  if (side) {
    *offer = OfferWork([side] { side->Run(); });
    // All scans first, then the colour detail, then the output pass.
    info.buffered_image = TRUE;
    jpeg_start_decompress(&info);
    int status;
    do {
      status = jpeg_consume_input(&info);
    } while (status != JPEG_REACHED_EOI && status != JPEG_SUSPENDED && !CurrentWorkCancelled());
    (*offer)->Join();
    const bool complete = side->ok && Complete(info, &side->info);
    if (side->ok && CutShort(failure, complete, &side->failure)) {
      jpeg_destroy_decompress(&info);
      return JpegResult::kRefused;
    }
    if (!complete) {
      jpeg_destroy_decompress(&info);
      return JpegResult::kDecodeWhole;
    }
    TakeColourDetail(&info, store, side);
    store->FreeRowsBehindReads();
    jpeg_start_output(&info, info.input_scan_number);
  } else {
    jpeg_start_decompress(&info);
    // Every scan is in: the output pass reads each row once.
    if (jpeg_has_multiple_scans(&info)) {
      if (CutShort(failure, AllScansCame(info, *budget))) {
        jpeg_destroy_decompress(&info);
        return JpegResult::kRefused;
      }
      store->FreeRowsBehindReads();
    }
  }
  *out = NewLargePicture(
      QSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height)),
      gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  if (out->isNull()) {
    jpeg_destroy_decompress(&info);
    return JpegResult::kRefused;
  }
  // The resolution of the JFIF header, as Qt's reader gives it.
  if (info.density_unit == 1 || info.density_unit == 2) {
    const double perMetre = info.density_unit == 1 ? 100.0 / 2.54 : 100.0;
    if (info.X_density > 0) out->setDotsPerMeterX(qRound(info.X_density * perMetre));
    if (info.Y_density > 0) out->setDotsPerMeterY(qRound(info.Y_density * perMetre));
  }
  while (info.output_scanline < info.output_height) {
    // A single scan is read as its rows are: found cut short, the rest is not decoded.
    if (CurrentWorkCancelled() || CutShort(failure, true)) {
      jpeg_destroy_decompress(&info);
      return JpegResult::kRefused;
    }
    JSAMPROW row = out->scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
    if (cmyk) CmykRowToRgb(row, info.output_width);
  }
  if (side) jpeg_finish_output(&info);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return CutShort(failure, true) ? JpegResult::kRefused : JpegResult::kDecoded;
}

// The progressive picture split between this worker and another, when it is large
// enough and another worker may take a share; kDecodeWhole otherwise.
JpegResult DecodeJpegSplit(const QString& path, std::FILE* file, int minWidth, int minHeight,
                           QImage* out) {
  if (BackgroundWorkers() < 2) return JpegResult::kDecodeWhole;
  SplitPlan plan;
  const bool split = PlanSplit(file, &plan);
  std::rewind(file);
  if (!split) return JpegResult::kDecodeWhole;
  auto side = std::make_unique<SideDecode>();
  side->plan = &plan;
  side->file = OpenStreamForReading(path);
  if (!side->file) return JpegResult::kDecodeWhole;
  auto source = std::make_unique<SegmentSource>();
  JpegCoefficientStore store;
  ScanBudget budget;
  std::shared_ptr<SharedWork> offer;
  const JpegResult result = DecodeJpegInto(file, minWidth, minHeight, out, &store, &budget,
                                           side.get(), source.get(), &offer);
  if (offer) offer->Join();
  std::rewind(file);
  return result;
}

// The picture of `file` (of `path`, for a split decode; empty for data in memory),
// which it closes.
JpegResult DecodeJpegStream(const QString& path, std::FILE* file, int minWidth, int minHeight,
                            QImage* out) {
  JpegResult result = path.isEmpty() ? JpegResult::kDecodeWhole
                                     : DecodeJpegSplit(path, file, minWidth, minHeight, out);
  // A cancelled split is not begun again whole.
  if (result == JpegResult::kDecodeWhole && CurrentWorkCancelled()) result = JpegResult::kRefused;
  if (result == JpegResult::kDecodeWhole) {
    *out = QImage();
    JpegCoefficientStore store;
    ScanBudget budget;
    result =
        DecodeJpegInto(file, minWidth, minHeight, out, &store, &budget, nullptr, nullptr, nullptr);
  }
  std::fclose(file);
  if (result != JpegResult::kDecoded) *out = QImage();
  return result;
}

JpegResult DecodeJpegFile(const QString& path, int minWidth, int minHeight, QImage* out) {
  std::FILE* file = OpenStreamForReading(path);
  if (!file) return JpegResult::kRefused;
  WaitAtReadGate(path);  // held only by a test
  return DecodeJpegStream(path, file, minWidth, minHeight, out);
}

}  // namespace

long long JpegFrameBlocks(long long width, long long height, const int* h, const int* v,
                          int count) {
  int hMax = 1, vMax = 1;
  for (int c = 0; c < count; ++c) {
    if (h[c] < 1 || h[c] > 4 || v[c] < 1 || v[c] > 4) return LLONG_MAX;
    hMax = std::max(hMax, h[c]);
    vMax = std::max(vMax, v[c]);
  }
  long long blocks = 0;
  for (int c = 0; c < count; ++c) {
    // A component's samples cover the picture at h/hMax of its width, v/vMax of its height.
    const long long across = (width * h[c] + 8LL * hMax - 1) / (8LL * hMax);
    const long long down = (height * v[c] + 8LL * vMax - 1) / (8LL * vMax);
    blocks += across * down;
  }
  return blocks;
}

long long MultiScanJpegDecodesBegun() { return scanDecodes.load(std::memory_order_relaxed); }

QImage DecodeJpegReduced(const QByteArray& data, int minWidth, int minHeight) {
  if (!IsJpegData(data)) return {};
  // Read through a stream as a file is, by the same decode.
  std::FILE* file =
      fmemopen(const_cast<char*>(data.constData()), static_cast<std::size_t>(data.size()), "rb");
  if (!file) return {};
  QImage out;
  DecodeJpegStream(QString(), file, minWidth, minHeight, &out);
  return out;
}

QImage DecodeJpegFileReduced(const QString& path, int minWidth, int minHeight, bool* handled) {
  QImage out;
  const JpegResult result = DecodeJpegFile(path, minWidth, minHeight, &out);
  if (handled) *handled = result != JpegResult::kNotHandled;
  return out;
}

}  // namespace platform::imaging_detail
