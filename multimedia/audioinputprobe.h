#ifndef AUDIOINPUTPROBE_H
#define AUDIOINPUTPROBE_H

#include <QStringList>

// Qt's GStreamer back-end lists audio inputs whether or not anything can be captured through
// them; this keeps those with a capture source behind them.
class AudioInputProbe
{
public:
    AudioInputProbe() = delete;

    static QStringList usableInputs(const QStringList &inputs);

    // An ALSA capture device node exists.
    static bool hasAlsaCapture();
    // The PulseAudio server the clients would use accepts a connection.
    static bool pulseServerAnswers();
};

#endif
