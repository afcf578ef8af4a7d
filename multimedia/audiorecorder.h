/*
 * Wraps one QAudioRecorder for QML: input, encoder settings, locations and state are properties,
 * and record(), pause() and stop() can be called from script. Qt's enums are mirrored value for
 * value, so the private slots take Qt's types while the public signals carry the types of this
 * class. Besides the recorder's own error, the object keeps one of its own with a text, and a few
 * flags about the current recording. Related properties share a notify signal, so one emission
 * refreshes the whole group.
 */
#ifndef AUDIORECORDER_H
#define AUDIORECORDER_H

#include <QAudioRecorder>
#include <QObject>
#include <QUrl>
#include <QVariantList>

// Records sound from an audio input into a file, with the encoder settings one property at a
// time.
class AudioRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString defaultInput READ defaultInput CONSTANT)
    Q_PROPERTY(QVariantList availableInputs READ availableInputs CONSTANT)
    Q_PROPERTY(QVariantList availableCodecs READ availableCodecs CONSTANT)
    Q_PROPERTY(QVariantList availableContainerFormats READ availableContainerFormats CONSTANT)
    Q_PROPERTY(QList<int> availableSampleRates READ availableSampleRates NOTIFY audioSettingsChanged)
    Q_PROPERTY(bool continuousSampleRates READ continuousSampleRates NOTIFY audioSettingsChanged)
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(QString inputDescription READ inputDescription NOTIFY inputChanged)
    Q_PROPERTY(QString containerFormat READ containerFormat WRITE setContainerFormat NOTIFY containerFormatChanged)
    Q_PROPERTY(QString containerFormatDescription READ containerFormatDescription NOTIFY containerFormatChanged)
    Q_PROPERTY(qreal volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(QUrl actualLocation READ actualLocation NOTIFY actualLocationChanged)
    Q_PROPERTY(QUrl outputLocation READ outputLocation WRITE setOutputLocation NOTIFY outputLocationChanged)
    Q_PROPERTY(Error error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(AvailabilityStatus availability READ availability NOTIFY availabilityChanged)
    Q_PROPERTY(bool available READ isAvailable NOTIFY availableChanged)
    Q_PROPERTY(QString codec READ codec WRITE setCodec NOTIFY audioSettingsChanged)
    Q_PROPERTY(QString codecDescription READ codecDescription NOTIFY audioSettingsChanged)
    Q_PROPERTY(int bitRate READ bitRate WRITE setBitRate NOTIFY audioSettingsChanged)
    Q_PROPERTY(int sampleRate READ sampleRate WRITE setSampleRate NOTIFY audioSettingsChanged)
    Q_PROPERTY(int channelCount READ channelCount WRITE setChannelCount NOTIFY audioSettingsChanged)
    Q_PROPERTY(EncodingMode encodingMode READ encodingMode WRITE setEncodingMode NOTIFY audioSettingsChanged)
    Q_PROPERTY(EncodingQuality quality READ quality WRITE setQuality NOTIFY audioSettingsChanged)

public:
    // Each enumerator takes its value from its Qt counterpart, so a static_cast converts in either
    // direction. A value added here has to come from Qt as well.
    enum State {
        StoppedState = QMediaRecorder::StoppedState,
        RecordingState = QMediaRecorder::RecordingState,
        PausedState = QMediaRecorder::PausedState
    };
    // Puts the names into the meta-object, so that QML can write AudioRecorder.RecordingState
    // instead of a number.
    Q_ENUM(State)

    enum Status {
        UnavailableStatus = QMediaRecorder::UnavailableStatus,
        UnloadedStatus = QMediaRecorder::UnloadedStatus,
        LoadingStatus = QMediaRecorder::LoadingStatus,
        LoadedStatus = QMediaRecorder::LoadedStatus,
        StartingStatus = QMediaRecorder::StartingStatus,
        RecordingStatus = QMediaRecorder::RecordingStatus,
        PausedStatus = QMediaRecorder::PausedStatus,
        // In Qt the state can already be StoppedState while the status is still FinalizingStatus,
        // so the state alone does not tell that the file is complete.
        FinalizingStatus = QMediaRecorder::FinalizingStatus
    };
    Q_ENUM(Status)

    enum Error {
        NoError = QMediaRecorder::NoError,
        ResourceError = QMediaRecorder::ResourceError,
        FormatError = QMediaRecorder::FormatError,
        OutOfSpaceError = QMediaRecorder::OutOfSpaceError
    };
    Q_ENUM(Error)

    enum EncodingQuality {
        // Quality and encoding mode come from QMultimedia, not QMediaRecorder, because those are
        // the types QAudioEncoderSettings works with.
        VeryLowQuality = QMultimedia::VeryLowQuality,
        LowQuality = QMultimedia::LowQuality,
        NormalQuality = QMultimedia::NormalQuality,
        HighQuality = QMultimedia::HighQuality,
        VeryHighQuality = QMultimedia::VeryHighQuality
    };
    Q_ENUM(EncodingQuality)

    enum EncodingMode {
        ConstantQualityEncoding = QMultimedia::ConstantQualityEncoding,
        ConstantBitRateEncoding = QMultimedia::ConstantBitRateEncoding,
        AverageBitRateEncoding = QMultimedia::AverageBitRateEncoding,
        TwoPassEncoding = QMultimedia::TwoPassEncoding
    };
    Q_ENUM(EncodingMode)

    enum AvailabilityStatus {
        Available = QMultimedia::Available,
        Unavailable = QMultimedia::ServiceMissing,
        Busy = QMultimedia::Busy,
        // Not named ResourceError as in Qt: unscoped enumerators share the scope of the class,
        // where Error already defines that name. The two also come from different Qt enums, so a
        // value of one must not be cast to the other.
        ResourceMissing = QMultimedia::ResourceError
    };
    Q_ENUM(AvailabilityStatus)

    explicit AudioRecorder(QObject *parent = nullptr);
    ~AudioRecorder() override;

    QString defaultInput() const;
    QVariantList availableInputs() const;
    QVariantList availableCodecs() const;
    QVariantList availableContainerFormats() const;
    // Notified through audioSettingsChanged, unlike the CONSTANT lists above, because the rates on
    // offer can depend on the chosen codec.
    QList<int> availableSampleRates() const;
    bool continuousSampleRates() const;

    QString input() const;
    void setInput(const QString &input);
    QString inputDescription() const;
    QString containerFormat() const;
    void setContainerFormat(const QString &format);
    QString containerFormatDescription() const;
    qreal volume() const;
    void setVolume(qreal volume);
    qint64 duration() const;
    // Read-only, unlike outputLocation: Qt settles the final file, which can differ from the
    // request, for example when that is empty or a folder.
    QUrl actualLocation() const;
    QUrl outputLocation() const;
    void setOutputLocation(const QUrl &location);

    Error error() const;
    QString errorString() const;
    State state() const;
    Status status() const;
    AvailabilityStatus availability() const;
    bool isAvailable() const;

    QString codec() const;
    void setCodec(const QString &codec);
    QString codecDescription() const;
    int bitRate() const;
    void setBitRate(int bitRate);
    int sampleRate() const;
    void setSampleRate(int sampleRate);
    int channelCount() const;
    void setChannelCount(int channelCount);
    EncodingMode encodingMode() const;
    void setEncodingMode(EncodingMode mode);
    EncodingQuality quality() const;
    void setQuality(EncodingQuality quality);

    Q_INVOKABLE void record();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void stop();

    // Takes a whole settings object, where each setter above takes one value. It is neither a slot
    // nor invokable, so only C++ code can call it.
    void updateAudioSettings(const QAudioEncoderSettings &settings);

signals:
    void inputChanged();
    void volumeChanged(qreal volume);
    void durationChanged(qint64 duration);
    void containerFormatChanged();
    void actualLocationChanged(const QUrl &location);
    void outputLocationChanged(const QUrl &location);
    // The one notify signal for codec, bit rate, sample rate, channel count, mode, quality and the
    // rates on offer. A change to one of them makes QML read them all again.
    void audioSettingsChanged();
    // Notifies both error and errorString, so both must hold their new values before it is
    // emitted. The class name is spelled out because moc records signal argument types as text.
    void errorChanged(AudioRecorder::Error error);
    void stateChanged(AudioRecorder::State state);
    void statusChanged(AudioRecorder::Status status);
    void availabilityChanged(AudioRecorder::AvailabilityStatus status);
    // Bindings on `available` wait for this signal and not for availabilityChanged, so a status
    // change that flips the yes or no has to raise both.
    void availableChanged(bool available);

private slots:
    void onErrorChanged(QMediaRecorder::Error error);
    void onStateChanged(QMediaRecorder::State state);
    void onStatusChanged(QMediaRecorder::Status status);
    void onAvailablityChanged(QMultimedia::AvailabilityStatus status);

private:
    // Plain strings for use inside the class; QML gets its list from availableInputs() as a
    // QVariantList.
    QStringList usableInputs() const;
    // Takes only the text, so a caller has no say in the Error value that goes with it.
    void setOwnError(const QString &text);

    // Held by value, so it lives as long as this object. The members below are destroyed first and
    // are gone by the time the recorder's own destructor runs.
    QAudioRecorder m_recorder;
    // A refusal or an unexpected stop, until the next record() or the recorder's own error.
    Error m_ownError = NoError;
    QString m_ownErrorString;
    // Kept in Qt's type, like the argument of onStateChanged(), so the two compare without a cast.
    QMediaRecorder::State m_lastState = QMediaRecorder::StoppedState;
    bool m_stopRequested = false;
    bool m_recordingStarted = false;
    bool m_errorSinceRecord = false;
    quint64 m_recordCalls = 0;
};

#endif
