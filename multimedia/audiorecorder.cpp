/*
 * Wraps QMediaRecorder for audio: getters read from it, setters write to it, and its signals are
 * passed on with their enums converted. On top of that it filters the input list through
 * AudioInputProbe and keeps an error of its own, which hides the recorder's error while set. An
 * accepted record() resets three flags; stop(), the status handler and the error handler set them,
 * and the state handler reads them to decide whether a stop was unexpected.
 */
#include "audiorecorder.h"

#include "audioinputprobe.h"
#include "loggingcategories.h"

#include <QPointer>

namespace {

QVariantMap entry(const QString &name, const QString &description)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("description"), description}};
}

} // namespace

AudioRecorder::AudioRecorder(QObject *parent)
    : QObject(parent)
{
    connect(&m_recorder, &QMediaRecorder::volumeChanged, this, &AudioRecorder::volumeChanged);
    connect(&m_recorder, &QMediaRecorder::durationChanged, this, &AudioRecorder::durationChanged);
    connect(&m_recorder, &QMediaRecorder::actualLocationChanged, this, [this](const QUrl &location) {
        // A handler of the first signal may delete this object, so the pointer is checked before
        // the second is emitted.
        QPointer<AudioRecorder> self(this);
        emit actualLocationChanged(location);
        if (self)
            emit outputLocationChanged(location);
    });
    connect(&m_recorder, QOverload<QMediaRecorder::Error>::of(&QMediaRecorder::error),
            this, &AudioRecorder::onErrorChanged);
    connect(&m_recorder, &QMediaRecorder::stateChanged, this, &AudioRecorder::onStateChanged);
    connect(&m_recorder, &QMediaRecorder::statusChanged, this, &AudioRecorder::onStatusChanged);
    connect(&m_recorder, QOverload<QMultimedia::AvailabilityStatus>::of(&QMediaRecorder::availabilityChanged),
            this, &AudioRecorder::onAvailablityChanged);
    connect(&m_recorder, QOverload<bool>::of(&QMediaRecorder::availabilityChanged),
            this, &AudioRecorder::availableChanged);
}

AudioRecorder::~AudioRecorder()
{
    // The recorder may still signal from its own destructor, when the other members are gone.
    m_recorder.disconnect(this);
}

// Nothing is cached: each call probes the system again, so the answer can change between calls,
// and a call may wait for the PulseAudio connection.
QStringList AudioRecorder::usableInputs() const
{
    return AudioInputProbe::usableInputs(m_recorder.audioInputs());
}

QString AudioRecorder::defaultInput() const
{
    const QString input = m_recorder.defaultAudioInput();
    // Empty when the recorder's default has no capture source; no other input is substituted.
    return usableInputs().contains(input) ? input : QString();
}

QVariantList AudioRecorder::availableInputs() const
{
    QVariantList list;
    const QStringList inputs = usableInputs();
    for (const QString &input : inputs)
        list.append(entry(input, m_recorder.audioInputDescription(input)));
    return list;
}

QVariantList AudioRecorder::availableCodecs() const
{
    QVariantList list;
    const QStringList codecs = m_recorder.supportedAudioCodecs();
    for (const QString &codec : codecs)
        list.append(entry(codec, m_recorder.audioCodecDescription(codec)));
    return list;
}

QVariantList AudioRecorder::availableContainerFormats() const
{
    QVariantList list;
    const QStringList formats = m_recorder.supportedContainers();
    for (const QString &format : formats)
        list.append(entry(format, m_recorder.containerDescription(format)));
    return list;
}

QList<int> AudioRecorder::availableSampleRates() const
{
    return m_recorder.supportedAudioSampleRates(m_recorder.audioSettings());
}

bool AudioRecorder::continuousSampleRates() const
{
    bool continuous = false;
    m_recorder.supportedAudioSampleRates(m_recorder.audioSettings(), &continuous);
    return continuous;
}

QString AudioRecorder::input() const
{
    return m_recorder.audioInput();
}

// The name is not checked here; record() does that, so an unusable input can be set and is refused
// later.
void AudioRecorder::setInput(const QString &input)
{
    qCDebug(FRAMEWORK_MULTIMEDIA) << Q_FUNC_INFO << input;
    if (input == m_recorder.audioInput())
        return;
    m_recorder.setAudioInput(input);
    emit inputChanged();
}

QString AudioRecorder::inputDescription() const
{
    return m_recorder.audioInputDescription(m_recorder.audioInput());
}

QString AudioRecorder::containerFormat() const
{
    return m_recorder.containerFormat();
}

void AudioRecorder::setContainerFormat(const QString &format)
{
    qCDebug(FRAMEWORK_MULTIMEDIA) << Q_FUNC_INFO << format;
    if (format == m_recorder.containerFormat())
        return;
    m_recorder.setContainerFormat(format);
    emit containerFormatChanged();
}

QString AudioRecorder::containerFormatDescription() const
{
    return m_recorder.containerDescription(m_recorder.containerFormat());
}

qreal AudioRecorder::volume() const
{
    return m_recorder.volume();
}

// No signal is emitted here, since the recorder's own volumeChanged is already connected to ours.
void AudioRecorder::setVolume(qreal volume)
{
    m_recorder.setVolume(volume);
}

qint64 AudioRecorder::duration() const
{
    return m_recorder.duration();
}

QUrl AudioRecorder::actualLocation() const
{
    return m_recorder.actualLocation();
}

QUrl AudioRecorder::outputLocation() const
{
    return m_recorder.outputLocation();
}

void AudioRecorder::setOutputLocation(const QUrl &location)
{
    qCDebug(FRAMEWORK_MULTIMEDIA) << Q_FUNC_INFO << location;
    if (location == m_recorder.outputLocation())
        return;
    m_recorder.setOutputLocation(location);
    // Reports the requested location; the same signal comes again when the recorder announces the
    // actual one.
    emit outputLocationChanged(location);
}

AudioRecorder::Error AudioRecorder::error() const
{
    // The cast keeps the number, so the enumerators of Error must equal those of QMediaRecorder;
    // the same holds for the other enums converted in this class.
    return m_ownError != NoError ? m_ownError : Error(m_recorder.error());
}

QString AudioRecorder::errorString() const
{
    return m_ownError != NoError ? m_ownErrorString : m_recorder.errorString();
}

AudioRecorder::State AudioRecorder::state() const
{
    return State(m_recorder.state());
}

AudioRecorder::Status AudioRecorder::status() const
{
    return Status(m_recorder.status());
}

AudioRecorder::AvailabilityStatus AudioRecorder::availability() const
{
    return AvailabilityStatus(m_recorder.availability());
}

bool AudioRecorder::isAvailable() const
{
    return m_recorder.isAvailable();
}

QString AudioRecorder::codec() const
{
    return m_recorder.audioSettings().codec();
}

void AudioRecorder::setCodec(const QString &codec)
{
    // Changes one field in a copy of the current settings, so that the others survive; an equal
    // value returns early without a signal. The other encoder setters work alike.
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.codec() == codec)
        return;
    settings.setCodec(codec);
    updateAudioSettings(settings);
}

QString AudioRecorder::codecDescription() const
{
    return m_recorder.audioCodecDescription(m_recorder.audioSettings().codec());
}

int AudioRecorder::bitRate() const
{
    return m_recorder.audioSettings().bitRate();
}

void AudioRecorder::setBitRate(int bitRate)
{
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.bitRate() == bitRate)
        return;
    settings.setBitRate(bitRate);
    updateAudioSettings(settings);
}

int AudioRecorder::sampleRate() const
{
    return m_recorder.audioSettings().sampleRate();
}

void AudioRecorder::setSampleRate(int sampleRate)
{
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.sampleRate() == sampleRate)
        return;
    settings.setSampleRate(sampleRate);
    updateAudioSettings(settings);
}

int AudioRecorder::channelCount() const
{
    return m_recorder.audioSettings().channelCount();
}

void AudioRecorder::setChannelCount(int channelCount)
{
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.channelCount() == channelCount)
        return;
    settings.setChannelCount(channelCount);
    updateAudioSettings(settings);
}

AudioRecorder::EncodingMode AudioRecorder::encodingMode() const
{
    return EncodingMode(m_recorder.audioSettings().encodingMode());
}

void AudioRecorder::setEncodingMode(EncodingMode mode)
{
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.encodingMode() == QMultimedia::EncodingMode(mode))
        return;
    settings.setEncodingMode(QMultimedia::EncodingMode(mode));
    updateAudioSettings(settings);
}

AudioRecorder::EncodingQuality AudioRecorder::quality() const
{
    return EncodingQuality(m_recorder.audioSettings().quality());
}

void AudioRecorder::setQuality(EncodingQuality quality)
{
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.quality() == QMultimedia::EncodingQuality(quality))
        return;
    settings.setQuality(QMultimedia::EncodingQuality(quality));
    updateAudioSettings(settings);
}

void AudioRecorder::updateAudioSettings(const QAudioEncoderSettings &settings)
{
    qCDebug(FRAMEWORK_MULTIMEDIA) << Q_FUNC_INFO;
    m_recorder.setAudioSettings(settings);
    // One signal covers codec, bit rate, sample rate, channel count, encoding mode and quality.
    emit audioSettingsChanged();
}

// An input with no capture source behind it would record silence as a success, or never start
// and then hang stop(); without the media service the recorder's record() is silent.
void AudioRecorder::record()
{
    // Counted even for a rejected call, so that onStateChanged() can tell that a handler called
    // record() in between.
    ++m_recordCalls;
    m_ownError = NoError;
    m_ownErrorString.clear();
    if (!m_recorder.isAvailable() || !usableInputs().contains(m_recorder.audioInput())) {
        // The error is stored before the signal, so a handler that calls error() reads it. The
        // early return leaves the three flags as they were.
        setOwnError(QStringLiteral("Audio input not available: ") + m_recorder.audioInput());
        emit errorChanged(ResourceError);
        return;
    }
    // Reset before the recorder starts, because it may signal during the call and the handlers
    // read and set these flags.
    m_stopRequested = false;
    m_recordingStarted = false;
    m_errorSinceRecord = false;
    m_recorder.record();
}

void AudioRecorder::pause()
{
    m_recorder.pause();
}

void AudioRecorder::stop()
{
    // Set first, because the recorder may change state inside its stop(), and onStateChanged()
    // would then take this for an unexpected stop.
    m_stopRequested = true;
    m_recorder.stop();
}

// Emits nothing, so that each caller decides when errorChanged goes out: record() at once,
// onStateChanged() after stateChanged.
void AudioRecorder::setOwnError(const QString &text)
{
    m_ownError = ResourceError;
    m_ownErrorString = text;
}

void AudioRecorder::onErrorChanged(QMediaRecorder::Error error)
{
    // The recorder's report replaces our own error, even when it is NoError; but only a real error
    // sets the flag that keeps onStateChanged() from adding a second one.
    m_ownError = NoError;
    m_ownErrorString.clear();
    if (error != QMediaRecorder::NoError)
        m_errorSinceRecord = true;
    emit errorChanged(Error(error));
}

// Some inputs stop at once, or stay starting until stop(), with an empty file and no error of
// their own.
void AudioRecorder::onStateChanged(QMediaRecorder::State state)
{
    // Going from recording to stopped without stop() counts as unexpected, and so does a stop()
    // made before RecordingStatus arrived. A stop() after that status is normal, as is a stop from
    // the paused state, and an error already reported since record() suppresses this one.
    const bool unexpected = m_lastState == QMediaRecorder::RecordingState && state == QMediaRecorder::StoppedState
                            && (!m_stopRequested || !m_recordingStarted) && !m_errorSinceRecord;
    // Stored before signals go out, so that a handler that starts or stops again is judged against
    // the right previous state.
    m_lastState = state;
    if (unexpected)
        setOwnError(QStringLiteral("Recording stopped unexpectedly"));
    // Handlers of stateChanged may delete this object or call record(). If the count was 4 and a
    // handler makes it 5, the error is not announced.
    QPointer<AudioRecorder> self(this);
    const quint64 recordCalls = m_recordCalls;
    emit stateChanged(State(state));
    // A handler that recorded again has replaced this error.
    if (self && unexpected && m_recordCalls == recordCalls)
        emit errorChanged(ResourceError);
}

void AudioRecorder::onStatusChanged(QMediaRecorder::Status status)
{
    // The state alone cannot show this: the recorder can be in RecordingState while its status is
    // still starting.
    if (status == QMediaRecorder::RecordingStatus)
        m_recordingStarted = true;
    emit statusChanged(Status(status));
}

void AudioRecorder::onAvailablityChanged(QMultimedia::AvailabilityStatus status)
{
    emit availabilityChanged(AvailabilityStatus(status));
}
