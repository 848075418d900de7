// The recording input of the media module: the default audio input of the desktop.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <memory>

#include "platform/waverecorder.h"

namespace platform {

namespace {

// The default audio input of the desktop through Qt Multimedia.
class DeviceWaveInput : public WaveInput {
 public:
  bool Start(WaveFormat& format, QString* error) override {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
      *error = QStringLiteral("no audio input device");
      return false;
    }
    QAudioFormat wanted;
    wanted.setSampleRate(format.samplesPerSec);
    wanted.setChannelCount(format.channels);
    wanted.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!device.isFormatSupported(wanted)) {
      // The device's own format, recorded as it is: the file header says what it holds.
      const QAudioFormat own = device.preferredFormat();
      if (own.sampleFormat() != QAudioFormat::Int16 && own.sampleFormat() != QAudioFormat::UInt8) {
        *error = QStringLiteral("the audio input offers no PCM format");
        return false;
      }
      wanted = own;
      format.samplesPerSec = own.sampleRate();
      format.channels = own.channelCount();
      format.bitsPerSample = own.sampleFormat() == QAudioFormat::UInt8 ? 8 : 16;
    }
    source_ = std::make_unique<QAudioSource>(device, wanted);
    io_ = source_->start();
    if (!io_ || source_->error() != QAudio::NoError) {
      *error = QStringLiteral("the audio input cannot be opened");
      source_.reset();
      io_ = nullptr;
      return false;
    }
    QObject::connect(io_, &QIODevice::readyRead, io_, [this] { buffer_ += io_->readAll(); });
    return true;
  }
  QByteArray Take() override {
    if (io_) buffer_ += io_->readAll();
    QByteArray out;
    out.swap(buffer_);
    return out;
  }
  void Stop() override {
    if (!source_) return;
    if (io_) buffer_ += io_->readAll();
    source_->stop();
    source_.reset();
    io_ = nullptr;
  }
  ~DeviceWaveInput() override { Stop(); }

 private:
  std::unique_ptr<QAudioSource> source_;
  QIODevice* io_ = nullptr;
  QByteArray buffer_;
};

}  // namespace

namespace media_detail {

// In the media module (media_module.h).
std::unique_ptr<WaveInput> MakeDeviceWaveInput() { return std::make_unique<DeviceWaveInput>(); }

}  // namespace media_detail

}  // namespace platform
