#ifndef QMLMESSAGES_H
#define QMLMESSAGES_H

#include "../common/messagecapture.h"

#include <QObject>
#include <QScopedPointer>

// The messages of the test process, for QML tests that check their own console lines whatever
// their level (Qt Quick Test can only ignore warnings). Recording starts at the first clear(): the
// test framework installs its own message handler only once the engine exists.
class QmlMessages : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // How many messages begin with `prefix`.
    Q_INVOKABLE int count(const QString &prefix) const
    {
        int n = 0;
        const QStringList texts = m_capture ? m_capture->texts() : QStringList();
        for (const QString &text : texts)
            n += text.startsWith(prefix) ? 1 : 0;
        return n;
    }

    Q_INVOKABLE void clear()
    {
        if (m_capture)
            m_capture->clear();
        else
            m_capture.reset(new MessageCapture);
    }

private:
    QScopedPointer<MessageCapture> m_capture;
};

#endif
