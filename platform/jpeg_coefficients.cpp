#include "platform/jpeg_coefficients.h"

#include <jerror.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define JPEG_COEFFICIENTS_SHUFFLE 1
#endif

// libjpeg's errors leave through longjmp (the caller's error_exit), also from inside the
// methods below: nothing in them has a destructor, and every block they allocate is on the
// store's lists, so the destroy path or the store's destructor frees it.

namespace platform::imaging_detail {

static_assert(DCTSIZE2 == 64 && sizeof(JCOEF) == 2, "a block is 64 two-byte coefficients");

// One whole-image coefficient array. Each block row is kept packed on its own: per block a
// 64-bit mask of the non-zero coefficients, then those coefficients in natural order, one
// byte each where they fit. A null row is all zeros, and a row of zeros is kept so: a cut
// file leaves most rows without a single coefficient. The rows libjpeg last asked for are kept
// expanded in `slots`.
struct JpegCoefficientStore::Array {
  Array* next;
  JDIMENSION blocksPerRow;
  JDIMENSION rows;
  JDIMENSION maxAccess;
  bool realized;
  unsigned char** packed;    // rows entries
  std::size_t* packedBytes;  // rows entries
  JDIMENSION slotCount;      // maxAccess + 2 * kSmoothingReach
  JBLOCKROW* slots;          // slotCount expanded rows
  JBLOCKROW zeroRow;         // stands in for rows outside the window
  JBLOCKROW* window;         // what Access hands out, kSmoothingReach rows of margin each side
  unsigned* windowSlot;      // slot of each window row
  bool* windowDirty;         // written since it was unpacked
  unsigned* nextSlot;        // scratch for the next window
  bool* nextDirty;
  bool* slotTaken;
  JDIMENSION windowStart;
  JDIMENSION windowCount;
  JDIMENSION freedRows;          // rows before this were freed behind the output pass
  Array* detail;                 // coefficients 1..63 come from there (ReadDetailFrom)
  JpegCoefficientStore* holder;  // the detail's store
  JBLOCKROW detailRow;           // one of its rows, expanded
  std::uint64_t kept;            // the coefficients whose values are kept (KeepValues)
};

namespace {

// libjpeg 2.1's block smoothing reads up to two block rows beyond those it asks for (around
// the second iMCU row of a component with one block row per iMCU row); its own manager
// keeps the whole array in memory, where such reads find the coefficients. Reads keep
// that many rows expanded on each side.
constexpr JDIMENSION kSmoothingReach = 2;

// Rows freed behind the output pass are given back to the system every so many bytes.
constexpr std::size_t kTrimEvery = std::size_t{16} << 20;

// Most coefficients fit a signed byte; the rest follow this byte as two.
constexpr unsigned char kWideValue = 0x80;
constexpr std::size_t kWorstPackedBlock = sizeof(std::uint64_t) + DCTSIZE2 * (1 + sizeof(JCOEF));

std::uint64_t NonZeroMask(const JCOEF* c) {
#ifdef JPEG_COEFFICIENTS_SHUFFLE
  const __m128i zero = _mm_setzero_si128();
  std::uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16 * i + 8));
    const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
    const unsigned bits = ~static_cast<unsigned>(_mm_movemask_epi8(zeros)) & 0xFFFFu;
    mask |= static_cast<std::uint64_t>(bits) << (16 * i);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (int k = 0; k < DCTSIZE2; ++k) mask |= static_cast<std::uint64_t>(c[k] != 0) << k;
  return mask;
#endif
}

// Coefficients not kept read back as 1: non-zero, as a later scan must find them.
inline void MarkDropped(std::uint64_t dropped, JCOEF* c) {
  for (; dropped; dropped &= dropped - 1) c[__builtin_ctzll(dropped)] = 1;
}

// Each packed row ends with this many spare bytes: the shuffled copy reads eight bytes at
// a time.
constexpr std::size_t kRowSlack = 8;

// The values of the set bits of `bits` (lanes of `c`), in order: a byte each, or the escape
// byte and two bytes.
template <class Bits>
unsigned char* PackValues(const JCOEF* c, Bits bits, unsigned char* out) {
  while (bits) {
    const JCOEF v = c[__builtin_ctzll(bits)];
    if (v >= -127 && v <= 127) {
      *out++ = static_cast<unsigned char>(static_cast<signed char>(v));
    } else {
      *out++ = kWideValue;
      std::memcpy(out, &v, sizeof(v));
      out += sizeof(v);
    }
    bits &= bits - 1;
  }
  return out;
}

// The values PackValues wrote, back into the lanes of `c` set in `bits` (the others untouched).
template <class Bits>
const unsigned char* UnpackValues(const unsigned char* in, Bits bits, JCOEF* c) {
  while (bits) {
    JCOEF v = static_cast<signed char>(*in++);
    if (v == -128) {
      std::memcpy(&v, in, sizeof(v));
      in += sizeof(v);
    }
    c[__builtin_ctzll(bits)] = v;
    bits &= bits - 1;
  }
  return in;
}

#ifdef JPEG_COEFFICIENTS_SHUFFLE
// The packing moves eight coefficients at a time with a byte shuffle (SSSE3) where the
// processor has one: the copying of rows in and out of the store is most of the store's
// cost.
struct ShuffleTables {
  alignas(16) unsigned char gather[256][16];   // the set lanes of a mask, to the front
  alignas(16) unsigned char scatter[256][16];  // the front bytes, back to the set lanes
  unsigned char count[256];                    // the set lanes of a mask
  ShuffleTables() {
    for (int m = 0; m < 256; ++m) {
      int n = 0;
      for (int lane = 0; lane < 16; ++lane) gather[m][lane] = scatter[m][lane] = 0x80;
      for (int lane = 0; lane < 8; ++lane) {
        if (!(m >> lane & 1)) continue;
        gather[m][n] = static_cast<unsigned char>(lane);
        scatter[m][lane] = static_cast<unsigned char>(n);
        ++n;
      }
      count[m] = static_cast<unsigned char>(n);
    }
  }
};
// Made before any decode: read per block, where a guarded local would be checked each time
// (and the count is a table, as the processor may have no population count instruction).
const ShuffleTables kTables;
const bool kHasShuffle = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();

// Rows are packed and unpacked a group of eight coefficients at a time, a group with a value
// beyond a byte (most often a block's first) value by value: either way the same bytes.
__attribute__((target("ssse3"))) unsigned char* PackBlocksShuffled(JBLOCKROW blocks,
                                                                   JDIMENSION count,
                                                                   std::uint64_t kept,
                                                                   unsigned char* out,
                                                                   std::uint64_t* any) {
  const ShuffleTables& t = kTables;
  const __m128i high = _mm_set1_epi16(127);
  const __m128i low = _mm_set1_epi16(-127);
  std::uint64_t all = 0;
  for (JDIMENSION b = 0; b < count; ++b) {
    const JCOEF* c = blocks[b];
    const std::uint64_t mask = NonZeroMask(c);
    all |= mask;
    std::memcpy(out, &mask, sizeof(mask));
    out += sizeof(mask);
    // Only the groups with values (a block's fine detail is mostly without).
    for (std::uint64_t rest = mask & kept; rest != 0;) {
      const int g = __builtin_ctzll(rest) / 8;
      const unsigned m = static_cast<unsigned>(rest >> (8 * g)) & 0xFFu;
      rest &= ~(std::uint64_t{0xFF} << (8 * g));
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 8 * g));
      if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi16(v, high), _mm_cmplt_epi16(v, low)))) {
        out = PackValues(c + 8 * g, m, out);
        continue;
      }
      const __m128i front = _mm_shuffle_epi8(
          _mm_packs_epi16(v, v), _mm_load_si128(reinterpret_cast<const __m128i*>(t.gather[m])));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), front);
      out += t.count[m];
    }
  }
  *any = all;
  return out;
}

// Reads up to eight bytes past a row's end (its slack).
__attribute__((target("ssse3"))) void UnpackBlocksShuffled(const unsigned char* in,
                                                           JDIMENSION count, std::uint64_t kept,
                                                           JBLOCKROW blocks) {
  const ShuffleTables& t = kTables;
  const __m128i zero = _mm_setzero_si128();
  const __m128i wide = _mm_set1_epi8(static_cast<char>(0x80));
  for (JDIMENSION b = 0; b < count; ++b) {
    JCOEF* c = blocks[b];
    std::uint64_t mask;
    std::memcpy(&mask, in, sizeof(mask));
    in += sizeof(mask);
    const std::uint64_t values = mask & kept;
    for (int g = 0; g < 8; ++g) {
      const unsigned m = static_cast<unsigned>(values >> (8 * g)) & 0xFFu;
      __m128i* to = reinterpret_cast<__m128i*>(c + 8 * g);
      if (!m) {
        _mm_storeu_si128(to, zero);
        continue;
      }
      const __m128i bytes =
          _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)),
                           _mm_load_si128(reinterpret_cast<const __m128i*>(t.scatter[m])));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wide)) & 0xFF) {
        _mm_storeu_si128(to, zero);
        in = UnpackValues(in, m, c + 8 * g);
        continue;
      }
      _mm_storeu_si128(to, _mm_unpacklo_epi8(bytes, _mm_cmpgt_epi8(zero, bytes)));
      in += t.count[m];
    }
    MarkDropped(mask & ~kept, c);
  }
}

#endif

}  // namespace

JpegCoefficientStore::~JpegCoefficientStore() { ReleaseAll(); }

void JpegCoefficientStore::Attach(j_decompress_ptr info) {
  info->client_data = this;
  jpeg_memory_mgr* mem = info->mem;
  realize_ = mem->realize_virt_arrays;
  freePool_ = mem->free_pool;
  selfDestruct_ = mem->self_destruct;
  mem->request_virt_barray = Request;
  mem->realize_virt_arrays = Realize;
  mem->access_virt_barray = Access;
  mem->free_pool = FreePool;
  mem->self_destruct = SelfDestruct;
}

void JpegCoefficientStore::KeepValues(int index, std::uint64_t kept) {
  // The DC coefficient is always read.
  if (index >= 0 && index < kMostArrays) kept_[index] = kept | 1u;
}

JpegCoefficientStore* JpegCoefficientStore::Of(j_common_ptr info) {
  return static_cast<JpegCoefficientStore*>(info->client_data);
}

void* JpegCoefficientStore::Allocate(j_common_ptr info, std::size_t bytes) {
  if (bytes > limit_ || held_ > limit_ - bytes) ERREXIT1(info, JERR_OUT_OF_MEMORY, 1);
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (!block) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
  held_ += bytes;
  if (held_ > peak_) peak_ = held_;
  return block;
}

void JpegCoefficientStore::Release(void* block, std::size_t bytes) {
  if (!block) return;
  std::free(block);
  held_ -= bytes;
}

void JpegCoefficientStore::ReleaseAll() {
  while (arrays_) {
    Array* a = arrays_;
    arrays_ = a->next;
    // Every pointer starts null, so a realisation that failed half-way is freed too.
    if (a->packed && a->packedBytes) {
      for (JDIMENSION r = 0; r < a->rows; ++r) Release(a->packed[r], a->packedBytes[r]);
    }
    Release(a->packed, a->rows * sizeof(*a->packed));
    Release(a->packedBytes, a->rows * sizeof(*a->packedBytes));
    const std::size_t n = a->slotCount;
    if (a->slots) {
      for (std::size_t s = 0; s < n; ++s) Release(a->slots[s], a->blocksPerRow * sizeof(JBLOCK));
    }
    Release(a->slots, n * sizeof(*a->slots));
    Release(a->zeroRow, a->blocksPerRow * sizeof(JBLOCK));
    Release(a->detailRow, a->blocksPerRow * sizeof(JBLOCK));
    Release(a->window, (n + 2 * kSmoothingReach) * sizeof(*a->window));
    Release(a->windowSlot, n * sizeof(unsigned));
    Release(a->windowDirty, n * sizeof(bool));
    Release(a->nextSlot, n * sizeof(unsigned));
    Release(a->nextDirty, n * sizeof(bool));
    Release(a->slotTaken, n * sizeof(bool));
    Release(a, sizeof(Array));
  }
  Release(scratch_, scratchBytes_);
  scratch_ = nullptr;
  scratchBytes_ = 0;
}

jvirt_barray_ptr JpegCoefficientStore::Request(j_common_ptr info, int pool, boolean,
                                               JDIMENSION blocksPerRow, JDIMENSION rows,
                                               JDIMENSION maxAccess) {
  // Whole-image arrays live in the image pool only, as in libjpeg's own manager.
  if (pool != JPOOL_IMAGE) ERREXIT1(info, JERR_BAD_POOL_ID, pool);
  JpegCoefficientStore* store = Of(info);
  auto* a = static_cast<Array*>(store->Allocate(info, sizeof(Array)));
  std::memset(static_cast<void*>(a), 0, sizeof(Array));
  a->blocksPerRow = blocksPerRow;
  a->rows = rows;
  a->maxAccess = maxAccess;
  a->kept = store->requested_ < kMostArrays ? store->kept_[store->requested_] : ~0ull;
  ++store->requested_;
  a->next = store->arrays_;
  store->arrays_ = a;
  store->full_ += static_cast<std::size_t>(blocksPerRow) * rows * sizeof(JBLOCK);
  return reinterpret_cast<jvirt_barray_ptr>(a);
}

void JpegCoefficientStore::Realize(j_common_ptr info) {
  JpegCoefficientStore* store = Of(info);
  store->realize_(info);  // any sample arrays stay libjpeg's
  for (Array* a = store->arrays_; a; a = a->next) {
    if (a->realized) continue;
    const std::size_t n = a->maxAccess + 2 * kSmoothingReach;
    a->slotCount = static_cast<JDIMENSION>(n);
    a->packed = static_cast<unsigned char**>(store->Allocate(info, a->rows * sizeof(*a->packed)));
    std::memset(static_cast<void*>(a->packed), 0, a->rows * sizeof(*a->packed));
    a->packedBytes =
        static_cast<std::size_t*>(store->Allocate(info, a->rows * sizeof(*a->packedBytes)));
    std::memset(a->packedBytes, 0, a->rows * sizeof(*a->packedBytes));
    a->slots = static_cast<JBLOCKROW*>(store->Allocate(info, n * sizeof(*a->slots)));
    std::memset(static_cast<void*>(a->slots), 0, n * sizeof(*a->slots));
    for (std::size_t s = 0; s < n; ++s) {
      a->slots[s] = static_cast<JBLOCKROW>(store->Allocate(info, a->blocksPerRow * sizeof(JBLOCK)));
    }
    a->zeroRow = static_cast<JBLOCKROW>(store->Allocate(info, a->blocksPerRow * sizeof(JBLOCK)));
    std::memset(static_cast<void*>(a->zeroRow), 0, a->blocksPerRow * sizeof(JBLOCK));
    a->window = static_cast<JBLOCKROW*>(
        store->Allocate(info, (n + 2 * kSmoothingReach) * sizeof(*a->window)));
    a->windowSlot = static_cast<unsigned*>(store->Allocate(info, n * sizeof(unsigned)));
    a->windowDirty = static_cast<bool*>(store->Allocate(info, n * sizeof(bool)));
    a->nextSlot = static_cast<unsigned*>(store->Allocate(info, n * sizeof(unsigned)));
    a->nextDirty = static_cast<bool*>(store->Allocate(info, n * sizeof(bool)));
    a->slotTaken = static_cast<bool*>(store->Allocate(info, n * sizeof(bool)));
    a->windowStart = 0;
    a->windowCount = 0;
    a->realized = true;
    const std::size_t worst = a->blocksPerRow * kWorstPackedBlock + kRowSlack;
    if (worst > store->scratchBytes_) {
      store->Release(store->scratch_, store->scratchBytes_);
      store->scratch_ = nullptr;
      store->scratchBytes_ = 0;
      store->scratch_ = static_cast<unsigned char*>(store->Allocate(info, worst));
      store->scratchBytes_ = worst;
    }
  }
}

void JpegCoefficientStore::PackRow(j_common_ptr info, Array* a, JDIMENSION row, JBLOCKROW blocks) {
  unsigned char* out = scratch_;
  std::uint64_t any = 0;
#ifdef JPEG_COEFFICIENTS_SHUFFLE
  if (kHasShuffle) {
    out = PackBlocksShuffled(blocks, a->blocksPerRow, a->kept, out, &any);
  } else
#endif
  {
    for (JDIMENSION b = 0; b < a->blocksPerRow; ++b) {
      const std::uint64_t mask = NonZeroMask(blocks[b]);
      any |= mask;
      std::memcpy(out, &mask, sizeof(mask));
      out = PackValues(blocks[b], mask & a->kept, out + sizeof(mask));
    }
  }
  if (any == 0) {
    Release(a->packed[row], a->packedBytes[row]);
    a->packed[row] = nullptr;
    a->packedBytes[row] = 0;
    return;
  }
  const std::size_t bytes = static_cast<std::size_t>(out - scratch_) + kRowSlack;
  if (bytes != a->packedBytes[row] || !a->packed[row]) {
    Release(a->packed[row], a->packedBytes[row]);
    a->packed[row] = nullptr;
    a->packedBytes[row] = 0;
    a->packed[row] = static_cast<unsigned char*>(Allocate(info, bytes));
    a->packedBytes[row] = bytes;
  }
  std::memcpy(a->packed[row], scratch_, bytes - kRowSlack);
}

namespace {

// One packed row (or none: all zeros) expanded into `blocks`.
void UnpackPacked(const unsigned char* in, JDIMENSION blocksPerRow, std::uint64_t kept,
                  JBLOCKROW blocks) {
  if (!in) {
    std::memset(static_cast<void*>(blocks), 0, blocksPerRow * sizeof(JBLOCK));
    return;
  }
#ifdef JPEG_COEFFICIENTS_SHUFFLE
  if (kHasShuffle) {
    UnpackBlocksShuffled(in, blocksPerRow, kept, blocks);
    return;
  }
#endif
  for (JDIMENSION b = 0; b < blocksPerRow; ++b) {
    std::uint64_t mask;
    std::memcpy(&mask, in, sizeof(mask));
    std::memset(blocks[b], 0, sizeof(JBLOCK));
    in = UnpackValues(in + sizeof(mask), mask & kept, blocks[b]);
    MarkDropped(mask & ~kept, blocks[b]);
  }
}

}  // namespace

void JpegCoefficientStore::UnpackRow(const Array* a, JDIMENSION row, JBLOCKROW blocks) const {
  UnpackPacked(a->packed[row], a->blocksPerRow, a->kept, blocks);
  if (!a->detail) return;
  ReadRow(a->detail, row, a->detailRow);
  for (JDIMENSION b = 0; b < a->blocksPerRow; ++b)
    std::memcpy(&blocks[b][1], &a->detailRow[b][1], (DCTSIZE2 - 1) * sizeof(JCOEF));
}

JBLOCKARRAY JpegCoefficientStore::Access(j_common_ptr info, jvirt_barray_ptr array,
                                         JDIMENSION startRow, JDIMENSION rows, boolean writable) {
  JpegCoefficientStore* store = Of(info);
  auto* a = reinterpret_cast<Array*>(array);
  if (!a->realized || rows > a->maxAccess || startRow > a->rows || rows > a->rows - startRow) {
    ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
  }
  JDIMENSION first = startRow;
  JDIMENSION last = startRow + rows;
  if (!writable) {
    first = startRow > kSmoothingReach ? startRow - kSmoothingReach : 0;
    last = a->rows - last > kSmoothingReach ? last + kSmoothingReach : a->rows;
  }
  const JDIMENSION count = last - first;
  if (!writable && store->freeBehind_) store->FreeRowsBefore(a, first);
  // Rows that stay in the window keep their expanded copy; rows that leave it are packed
  // back if they were handed out writable.
  const JDIMENSION none = a->slotCount;
  std::memset(a->slotTaken, 0, none * sizeof(bool));
  for (JDIMENSION j = 0; j < count; ++j) a->nextSlot[j] = none;
  for (JDIMENSION i = 0; i < a->windowCount; ++i) {
    const JDIMENSION row = a->windowStart + i;
    const unsigned slot = a->windowSlot[i];
    if (row >= first && row < last) {
      a->nextSlot[row - first] = slot;
      a->nextDirty[row - first] = a->windowDirty[i];
      a->slotTaken[slot] = true;
    } else if (a->windowDirty[i]) {
      store->PackRow(info, a, row, a->slots[slot]);
    }
  }
  unsigned free = 0;
  for (JDIMENSION j = 0; j < count; ++j) {
    if (a->nextSlot[j] != none) continue;
    while (a->slotTaken[free]) ++free;
    a->slotTaken[free] = true;
    a->nextSlot[j] = free;
    a->nextDirty[j] = false;
    store->UnpackRow(a, first + j, a->slots[free]);
  }
  const JDIMENSION entries = a->slotCount + 2 * kSmoothingReach;
  for (JDIMENSION k = 0; k < entries; ++k) a->window[k] = a->zeroRow;
  for (JDIMENSION j = 0; j < count; ++j) {
    a->windowSlot[j] = a->nextSlot[j];
    a->windowDirty[j] = a->nextDirty[j] || writable;
    a->window[kSmoothingReach + j] = a->slots[a->nextSlot[j]];
  }
  a->windowStart = first;
  a->windowCount = count;
  return a->window + kSmoothingReach + (startRow - first);
}

jvirt_barray_ptr JpegCoefficientStore::ArrayAt(int index) const {
  int count = 0;
  for (const Array* a = arrays_; a; a = a->next) ++count;
  // The list holds the latest request first.
  int skip = count - 1 - index;
  if (index < 0 || skip < 0) return nullptr;
  const Array* a = arrays_;
  while (skip-- > 0) a = a->next;
  return reinterpret_cast<jvirt_barray_ptr>(const_cast<Array*>(a));
}

JDIMENSION JpegCoefficientStore::RowsOf(jvirt_barray_ptr array) {
  return reinterpret_cast<const Array*>(array)->rows;
}

void JpegCoefficientStore::ReadRow(const Array* a, JDIMENSION row, JBLOCKROW blocks) const {
  if (!a->realized || row >= a->rows) {
    std::memset(static_cast<void*>(blocks), 0, a->blocksPerRow * sizeof(JBLOCK));
    return;
  }
  if (row >= a->windowStart && row - a->windowStart < a->windowCount) {
    std::memcpy(static_cast<void*>(blocks), a->slots[a->windowSlot[row - a->windowStart]],
                a->blocksPerRow * sizeof(JBLOCK));
  } else {
    UnpackRow(a, row, blocks);
  }
}

void JpegCoefficientStore::ReadDetailFrom(j_common_ptr info, jvirt_barray_ptr to,
                                          JpegCoefficientStore& holder, jvirt_barray_ptr from) {
  auto* a = reinterpret_cast<Array*>(to);
  auto* d = reinterpret_cast<Array*>(from);
  if (!a || !d || !a->realized || !d->realized || a->blocksPerRow != d->blocksPerRow ||
      a->rows != d->rows || d->detail) {
    ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
  }
  // Rows still handed out may be newer than their packed copy: packed now, so that every
  // later read unpacks and takes the detail.
  for (JDIMENSION i = 0; i < a->windowCount; ++i) {
    if (a->windowDirty[i]) PackRow(info, a, a->windowStart + i, a->slots[a->windowSlot[i]]);
  }
  a->windowCount = 0;
  if (!a->detailRow) {
    a->detailRow = static_cast<JBLOCKROW>(Allocate(info, a->blocksPerRow * sizeof(JBLOCK)));
  }
  a->detail = d;
  a->holder = &holder;
}

void JpegCoefficientStore::FreeRowsBefore(Array* a, JDIMENSION first) {
  for (JDIMENSION r = a->freedRows; r < first && r < a->rows; ++r) {
    freedBehind_ += a->packedBytes[r];
    Release(a->packed[r], a->packedBytes[r]);
    a->packed[r] = nullptr;
    a->packedBytes[r] = 0;
    if (Array* d = a->detail; d && r < d->rows && d->packed[r]) {
      // Read from the window when there, so never freed from under it.
      const bool inWindow = r >= d->windowStart && r - d->windowStart < d->windowCount;
      if (!inWindow) {
        freedBehind_ += d->packedBytes[r];
        a->holder->Release(d->packed[r], d->packedBytes[r]);
        d->packed[r] = nullptr;
        d->packedBytes[r] = 0;
      }
    }
  }
  a->freedRows = std::max(a->freedRows, first);
  // The rows are small blocks of this thread's heap: their pages go back to the system only
  // when it is trimmed.
  if (freedBehind_ >= kTrimEvery) {
    freedBehind_ = 0;
#ifndef SLIDESHOW_SANITIZED
    malloc_trim(0);
#endif
  }
}

void JpegCoefficientStore::FreePool(j_common_ptr info, int pool) {
  JpegCoefficientStore* store = Of(info);
  if (pool == JPOOL_IMAGE) store->ReleaseAll();
  store->freePool_(info, pool);
}

void JpegCoefficientStore::SelfDestruct(j_common_ptr info) {
  JpegCoefficientStore* store = Of(info);
  store->ReleaseAll();
  store->selfDestruct_(info);
}

}  // namespace platform::imaging_detail
