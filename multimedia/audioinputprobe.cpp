/*
 * Keeps the audio inputs that have a capture source, judging each by its name prefix against two
 * system checks: a capture node under /dev/snd and a connection to the local PulseAudio socket.
 */
#include "audioinputprobe.h"

#include <QDir>
#include <QLocalSocket>

namespace {

const int pulseConnectTimeoutMs = 250;

} // namespace

QStringList AudioInputProbe::usableInputs(const QStringList &inputs)
{
    if (inputs.isEmpty())
        return inputs;
    const bool alsa = hasAlsaCapture();
    const bool pulse = pulseServerAnswers();
    QStringList usable;
    for (const QString &input : inputs) {
        // A name with neither prefix is kept when at least one of the two checks succeeds;
        // alsa:null is dropped even if a capture device exists.
        bool keep;
        if (input.startsWith(QLatin1String("alsa:")))
            keep = alsa && input != QLatin1String("alsa:null");
        else if (input.startsWith(QLatin1String("pulseaudio:")))
            keep = pulse;
        else
            keep = alsa || pulse;
        if (keep)
            usable.append(input);
    }
    return usable;
}

bool AudioInputProbe::hasAlsaCapture()
{
    const QDir snd(QStringLiteral("/dev/snd"));
    // Capture nodes end in c, as in pcmC0D0c, and playback nodes in p. QDir::System is needed
    // because device nodes are not ordinary files and would otherwise be left out.
    return !snd.entryList({QStringLiteral("pcmC*D*c")}, QDir::AllEntries | QDir::System).isEmpty();
}

bool AudioInputProbe::pulseServerAnswers()
{
    const QString server = qEnvironmentVariable("PULSE_SERVER");
    QString path;
    if (server.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + QLatin1String("/pulse/native");
    } else if (server.startsWith(QLatin1String("unix:"))) {
        path = server.mid(5);
    } else if (server.startsWith(QLatin1Char('/'))) {
        path = server;
    } else {
        // A network server cannot be checked without speaking its protocol.
        return true;
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    const bool answered = socket.waitForConnected(pulseConnectTimeoutMs);
    socket.abort();
    return answered;
}
