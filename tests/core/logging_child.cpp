// A second process for the logging tests:
//   logging_child fsize <path>                 writes far more than a 64 KiB file-size limit allows
//   logging_child append <path> <tag> <count>  appends <count> numbered records to <path>
//   logging_child interrupted <path> <count>   writes <count> long records while a signal
//                                              without SA_RESTART keeps interrupting its writes
#include "logging.h"

#include <QCoreApplication>
#include <QUrl>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include <pthread.h>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
static void interrupt(int) {}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("child"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    qInstallMessageHandler(quiet);

    Logging *logging = Logging::instance();
    logging->setOutputLocation(QUrl::fromLocalFile(args.at(2)));
    const bool fsize = args.at(1) == QLatin1String("fsize");
    logging->setAppend(!fsize);
    logging->setEnabled(true);
    if (!logging->enabled())
        return 3;
    if (fsize) {
        const QString padding(80, QLatin1Char('x'));
        for (int i = 0; i < 4000; ++i)
            qInfo("record %d %s", i, qPrintable(padding));
    } else if (args.at(1) == QLatin1String("interrupted") && args.size() == 4) {
        struct sigaction action = {};
        action.sa_handler = interrupt;
        sigaction(SIGUSR1, &action, nullptr);
        const pthread_t writer = pthread_self();
        std::atomic<bool> done{false};
        std::thread interrupter([&] {
            while (!done.load()) {
                pthread_kill(writer, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        const QString padding(200000, QLatin1Char('x'));
        const int count = args.at(3).toInt();
        for (int i = 0; i < count; ++i)
            qInfo("long %d %s", i, qPrintable(padding));
        done.store(true);
        interrupter.join();
    } else if (args.size() == 5) {
        const QByteArray tag = args.at(3).toUtf8();
        const int count = args.at(4).toInt();
        for (int i = 0; i < count; ++i)
            qInfo("%s %d", tag.constData(), i);
    }
    logging->setEnabled(false);
    std::puts("done");
    return 0;
}
