#pragma once
// Packed coefficient storage for progressive JPEG decoding. libjpeg keeps every DCT
// coefficient of a progressive picture until its last scan (128 bytes per 8 x 8 block,
// about 72 MB for 24 megapixels) whatever the output scale; most quantised coefficients
// are zero, so rows kept as "which are non-zero" plus those values take a fraction of it.
// Only jpegscale.cpp and its tests include this.
#include <cstddef>
#include <cstdint>
#include <cstdio>

// After <cstdio>: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

namespace platform::imaging_detail {

class JpegCoefficientStore {
 public:
  JpegCoefficientStore() = default;
  // Frees whatever libjpeg's destroy path left (it normally frees everything itself).
  ~JpegCoefficientStore();
  JpegCoefficientStore(const JpegCoefficientStore&) = delete;
  JpegCoefficientStore& operator=(const JpegCoefficientStore&) = delete;

  // Takes over the whole-image coefficient arrays of `info`: call after jpeg_read_header
  // and before jpeg_start_decompress, once per decompression object. Uses info->client_data.
  // The store must outlive the object or its jpeg_destroy_decompress.
  void Attach(j_decompress_ptr info);

  // The most the store may hold at once; an allocation beyond it fails the decode as libjpeg
  // fails when out of memory. Unlimited until set.
  void SetLimit(std::size_t bytes) { limit_ = bytes; }

  // The coefficients (bits 0..63, natural order) whose values the output pass reads, for
  // the `index`-th array requested (its component): the others keep only whether they are
  // non-zero, which is all a later scan needs, and read back as 1. Call before the arrays
  // are requested; every value is kept until set.
  void KeepValues(int index, std::uint64_t kept);

  // The whole-image array libjpeg requested `index`-th (one per component, in component
  // order, for a decompression), or null.
  jvirt_barray_ptr ArrayAt(int index) const;
  // Its number of block rows.
  static JDIMENSION RowsOf(jvirt_barray_ptr array);

  // From now on reads of `to` (an array of this store, of `info`) take the coefficients 1..63 of
  // each block from `from`, an array of the same size in `holder`, whose decode has read all
  // its scans: the two decodes' coefficients meet as the output pass reads them, not copied
  // and packed a second time. `holder` must outlive this store's reads.
  void ReadDetailFrom(j_common_ptr info, jvirt_barray_ptr to, JpegCoefficientStore& holder,
                      jvirt_barray_ptr from);

  // The output pass that follows reads each row once, in order (every scan has been read):
  // rows it has passed are freed, so that the store shrinks as the picture grows.
  void FreeRowsBehindReads() { freeBehind_ = true; }

  // Bytes held now, and the most held at once (packed rows plus expanded windows).
  std::size_t HeldBytes() const { return held_; }
  std::size_t PeakBytes() const { return peak_; }
  // What libjpeg's own arrays would have taken.
  std::size_t FullBytes() const { return full_; }

 private:
  struct Array;

  static jvirt_barray_ptr Request(j_common_ptr info, int pool, boolean preZero,
                                  JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION maxAccess);
  static void Realize(j_common_ptr info);
  static JBLOCKARRAY Access(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION startRow,
                            JDIMENSION rows, boolean writable);
  static void FreePool(j_common_ptr info, int pool);
  static void SelfDestruct(j_common_ptr info);

  static JpegCoefficientStore* Of(j_common_ptr info);
  void* Allocate(j_common_ptr info, std::size_t bytes);
  void Release(void* block, std::size_t bytes);
  void ReleaseAll();
  void PackRow(j_common_ptr info, Array* array, JDIMENSION row, JBLOCKROW blocks);
  void UnpackRow(const Array* array, JDIMENSION row, JBLOCKROW blocks) const;
  void FreeRowsBefore(Array* array, JDIMENSION first);
  // Row `row` as last written: from the window when it is there, else unpacked.
  void ReadRow(const Array* array, JDIMENSION row, JBLOCKROW blocks) const;

  static constexpr int kMostArrays = 10;  // libjpeg's MAX_COMPONENTS
  Array* arrays_ = nullptr;               // a list through Array::next
  int requested_ = 0;
  std::uint64_t kept_[kMostArrays] = {~0ull, ~0ull, ~0ull, ~0ull, ~0ull,
                                      ~0ull, ~0ull, ~0ull, ~0ull, ~0ull};
  std::size_t held_ = 0;
  std::size_t peak_ = 0;
  std::size_t full_ = 0;
  std::size_t limit_ = static_cast<std::size_t>(-1);
  bool freeBehind_ = false;
  std::size_t freedBehind_ = 0;       // since the heap was last trimmed
  unsigned char* scratch_ = nullptr;  // one packed row's worst case
  std::size_t scratchBytes_ = 0;
  void (*realize_)(j_common_ptr) = nullptr;
  void (*freePool_)(j_common_ptr, int) = nullptr;
  void (*selfDestruct_)(j_common_ptr) = nullptr;
};

}  // namespace platform::imaging_detail
