/*
 * Records wave audio and writes it as a RIFF/WAVE file. MakeInput picks the input: a maker set by
 * a test, else the media module's input, else NoWaveInput, which refuses to start.
 * WaveRecorder::Open fixes the format, Record creates and starts an input, and Samples or Stop
 * drain its Take() into samples_. Save stops a running recording, wraps the samples in WavBytes'
 * 44-byte header and writes them through SaveFileAtomically. Close drops the input and the
 * samples.
 */
#include "platform/waverecorder.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/media_module.h"
#include "platform/mediaplayer.h"
#include "platform/readguard.h"
#include "platform/textfile.h"

namespace platform {

namespace {

// An empty maker means no test override, so MakeInput falls through to the media module.
WaveInputMaker& InputMaker() {
  static WaveInputMaker maker;
  return maker;
}

std::unique_ptr<WaveInput> MakeInput() {
  if (InputMaker()) return InputMaker()();
  InitMediaBackend();
  if (const media_detail::MediaModule* module = media_detail::LoadMediaModule())
    return module->makeWaveInput();
  return std::make_unique<NoWaveInput>();
}

}  // namespace

void SetWaveInputForTests(WaveInputMaker maker) { InputMaker() = std::move(maker); }

// ---- stand-ins -------------------------------------------------------------------------

short ToneWaveInput::SampleAt(int hz, int samplesPerSec, long long n) {
  const double t = static_cast<double>(n) / samplesPerSec;
  // The amplitude 8191 keeps the tone well inside the 16-bit range. With hz 440, 44100 samples a
  // second and n 25: t = 25/44100, and sin(2π·440·t) ≈ sin(1.567) ≈ 1, giving 8191.
  return static_cast<short>(std::lround(8191.0 * std::sin(2 * std::numbers::pi * hz * t)));
}

bool ToneWaveInput::Start(WaveFormat& format, QString* error) {
  if (format.bitsPerSample != 16) {
    *error = QStringLiteral("the tone input gives 16-bit samples only");
    return false;
  }
  format_ = format;
  started_ = true;
  return true;
}

QByteArray ToneWaveInput::Take() {
  if (!started_) return {};
  // One chunk of chunkMs_ milliseconds: 44100 samples a second at 100 ms gives 4410 frames, each
  // BlockAlign() bytes.
  const long long frames = static_cast<long long>(format_.samplesPerSec) * chunkMs_ / 1000;
  QByteArray out(static_cast<qsizetype>(frames * format_.BlockAlign()), '\0');
  char* p = out.data();
  // frame_ is not reset between calls, so successive chunks continue one unbroken wave. Every
  // channel of a frame gets the same little-endian sample.
  for (long long i = 0; i < frames; ++i, ++frame_) {
    const short s = SampleAt(hz_, format_.samplesPerSec, frame_);
    for (int c = 0; c < format_.channels; ++c, p += 2) qToLittleEndian<qint16>(s, p);
  }
  return out;
}

bool NoWaveInput::Start(WaveFormat&, QString* error) {
  *error = QStringLiteral("no audio input device");
  return false;
}

// ---- recorder ----------------------------------------------------------------------------

WaveRecorder::WaveRecorder() = default;

WaveRecorder::~WaveRecorder() { Close(); }

void WaveRecorder::Open(const WaveFormat& format) {
  Close();
  format_ = format;
  open_ = true;
  error_.clear();
}

// Each Record on an open recorder that is not running makes a new input. Samples from earlier
// Record/Stop rounds stay in samples_ until Open or Close.
bool WaveRecorder::Record() {
  error_.clear();
  if (!open_) {
    error_ = QStringLiteral("no recording is open");
    return false;
  }
  if (recording_) return true;
  input_ = MakeInput();
  // Start takes format_ by reference, so the input may change the format that Save later writes
  // into the header.
  if (!input_->Start(format_, &error_)) {
    input_.reset();
    // An error text set by the input is kept; the general text is only a fallback.
    if (error_.isEmpty()) error_ = QStringLiteral("the audio input cannot be opened");
    return false;
  }
  recording_ = true;
  return true;
}

QByteArray WaveRecorder::Samples() {
  if (input_) samples_ += input_->Take();
  return samples_;
}

void WaveRecorder::Stop() {
  if (!input_) return;
  // Take comes before Stop so the last chunk the input holds is kept.
  samples_ += input_->Take();
  input_->Stop();
  input_.reset();
  recording_ = false;
}

bool WaveRecorder::Save(const QString& path) {
  error_.clear();
  if (recording_) Stop();
  if (!open_ || samples_.isEmpty()) {
    error_ = QStringLiteral("nothing was recorded");
    return false;
  }
  // On failure the file at `path` keeps its old contents.
  if (!SaveFileAtomically(path, WavBytes(format_, samples_))) {
    error_ = QStringLiteral("the file cannot be written: ") + path;
    return false;
  }
  return true;
}

void WaveRecorder::Close() {
  if (input_) {
    input_->Stop();
    input_.reset();
  }
  recording_ = false;
  open_ = false;
  samples_.clear();
}

// For 1001 data bytes: pad is 1, the RIFF size is 36 + 1001 + 1 = 1038, and the result is 44 +
// 1001 + 1 = 1046 bytes, which is 8 + 1038.
QByteArray WaveRecorder::WavBytes(const WaveFormat& format, const QByteArray& samples) {
  // A data chunk of odd length is padded to an even one.
  const quint32 data = static_cast<quint32>(samples.size());
  const quint32 pad = data & 1;
  QByteArray out(44, '\0');
  char* b = out.data();
  std::memcpy(b, "RIFF", 4);
  qToLittleEndian<quint32>(36 + data + pad, b + 4);
  std::memcpy(b + 8, "WAVEfmt ", 8);
  // The fmt chunk body is 16 bytes long, with format tag 1.
  qToLittleEndian<quint32>(16, b + 16);
  qToLittleEndian<quint16>(1, b + 20);
  qToLittleEndian<quint16>(static_cast<quint16>(format.channels), b + 22);
  qToLittleEndian<quint32>(static_cast<quint32>(format.samplesPerSec), b + 24);
  qToLittleEndian<quint32>(static_cast<quint32>(format.BytesPerSec()), b + 28);
  qToLittleEndian<quint16>(static_cast<quint16>(format.BlockAlign()), b + 32);
  qToLittleEndian<quint16>(static_cast<quint16>(format.bitsPerSample), b + 34);
  std::memcpy(b + 36, "data", 4);
  qToLittleEndian<quint32>(data, b + 40);
  out += samples;
  if (pad) out += '\0';
  return out;
}

// Only the 12-byte RIFF/WAVE head is checked; the chunks after it are not read.
bool IsWavFile(const QString& path) {
  QFile file(path);
  if (!OpenForReading(file)) return false;
  const QByteArray head = file.read(12);
  return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

}  // namespace platform
