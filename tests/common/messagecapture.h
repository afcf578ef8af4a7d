/*
 * Collects Qt log output in a list that a test can query. The constructor installs a static
 * handler and publishes the object through one shared pointer, since a plain function pointer
 * carries no object of its own. For each message the handler looks up that pointer, appends under
 * the mutex and may then pass the message on to the handler found at construction. The queries
 * build on one another: count() and contains() filter through texts(), which works on the copy
 * made by messages().
 */
#ifndef MESSAGECAPTURE_H
#define MESSAGECAPTURE_H

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Records every message while alive (thread-safe) and restores the previous handler afterwards.
class MessageCapture
{
public:
    struct Message
    {
        QtMsgType type;
        QString category;
        QString text;
    };

    MessageCapture()
    {
        // Set before the handler goes in, because handler() drops messages while the pointer is
        // null.
        instance() = this;
        m_previous = qInstallMessageHandler(&MessageCapture::handler);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }

    QList<Message> messages() const
    {
        QMutexLocker locker(&m_mutex);
        return m_messages;
    }

    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_messages.clear();
    }

    // Texts of the messages of one category (all categories when empty), optionally of one type.
    QStringList texts(const QString &category = QString(), int type = -1) const
    {
        QStringList result;
        const auto all = messages();
        for (const Message &m : all) {
            if ((category.isEmpty() || m.category == category) && (type < 0 || m.type == type))
                result << m.text;
        }
        return result;
    }

    // Counts whole texts that are equal to the argument, whereas contains() accepts a fragment.
    int count(const QString &text, const QString &category = QString()) const
    {
        return texts(category).count(text);
    }

    bool contains(const QString &fragment, const QString &category = QString()) const
    {
        const QStringList all = texts(category);
        for (const QString &t : all) {
            if (t.contains(fragment))
                return true;
        }
        return false;
    }

    void setForward(bool forward) { m_forward = forward; }

private:
    static MessageCapture *&instance()
    {
        static MessageCapture *current = nullptr;
        return current;
    }

    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        MessageCapture *self = instance();
        if (!self)
            return;
        {
            // The inner scope releases the lock before forwarding, so a previous handler that
            // reads this capture does not block on the non-recursive mutex.
            QMutexLocker locker(&self->m_mutex);
            self->m_messages.append({type, QString::fromUtf8(context.category ? context.category : ""), text});
        }
        if (self->m_forward && self->m_previous)
            self->m_previous(type, context, text);
    }

    mutable QMutex m_mutex;
    QList<Message> m_messages;
    QtMessageHandler m_previous = nullptr;
    bool m_forward = true;
};

#endif
