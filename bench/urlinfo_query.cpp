// 1,000 query parameters written and read back through UrlInfo, against Python's urllib.parse
// doing the same on the same parameters in the same run.
#include "urlinfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

// The script times only its loop, so interpreter start-up and building the parameters stay out of
// the figure it prints.
static const char peerScript[] = R"(
import sys, time, urllib.parse
params = {"key%04d" % i: "value %d & more/%d" % (i, i) for i in range(1000)}
rounds = int(sys.argv[1])
start = time.perf_counter()
total = 0
for _ in range(rounds):
    query = urllib.parse.urlencode(sorted(params.items()))
    url = "http://example.org/path?" + query
    back = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(url).query))
    total += len(back)
print(time.perf_counter() - start)
)";

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = 300;

    QVariantMap parameters;
    // Both %1 marks take the same number, so 7 gives key0007 = "value 7 & more/7", as in the
    // script. The space and ampersand force escaping in every value.
    for (int i = 0; i < 1000; ++i)
        parameters.insert(QString::asprintf("key%04d", i), QStringLiteral("value %1 & more/%1").arg(i));

    UrlInfo info(QUrl(QStringLiteral("http://example.org/path")));
    QElapsedTimer timer;
    timer.start();
    int total = 0;
    for (int r = 0; r < rounds; ++r) {
        info.setQueryParameters(parameters);
        total += info.queryParameters().size();
    }
    const double ours = timer.nsecsElapsed() / 1e9;
    // A full round trip returns 1000 entries per round, 300,000 in all; with fewer, the time would
    // describe less work.
    if (total != rounds * 1000) {
        std::fprintf(stderr, "lost parameters: %d\n", total);
        return 1;
    }

    QProcess peer;
    // After -c, Python puts the next argument in sys.argv[1], so both sides run the same number of
    // rounds.
    peer.start(qEnvironmentVariable("OMBRIX_PYTHON", QStringLiteral("python3")),
               {QStringLiteral("-c"), QString::fromLatin1(peerScript), QString::number(rounds)});
    // Waits up to ten minutes. The exit code is read only once the process has finished.
    if (!peer.waitForFinished(600000) || peer.exitCode() != 0) {
        std::fprintf(stderr, "peer failed: %s\n", peer.readAllStandardError().constData());
        return 1;
    }
    const double theirs = peer.readAllStandardOutput().trimmed().toDouble();
    std::printf("urlinfo_query: %d rounds of 1000 parameters: ours %.3f s, urllib.parse %.3f s, ratio %.2f (goal <= 3)\n",
                rounds, ours, theirs, ours / theirs);
    return 0;
}
