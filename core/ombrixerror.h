/*
 * Carries a code, a message and a details text as read-only QML properties that share one change
 * signal, so a change to one re-evaluates the bindings on all three.
 */
#ifndef OMBRIXERROR_H
#define OMBRIXERROR_H

#include <QObject>
#include <QString>

// The error record that asynchronous operations hand to QML. The setters emit on every call.
class OmbrixError : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int code READ code NOTIFY objectChanged)
    Q_PROPERTY(QString message READ message NOTIFY objectChanged)
    Q_PROPERTY(QString details READ details NOTIFY objectChanged)

public:
    explicit OmbrixError(QObject *parent = nullptr);
    OmbrixError(int code, const QString &message, const QString &details, QObject *parent = nullptr);
    OmbrixError(const QString &message, const QString &details, QObject *parent = nullptr);

    int code() const { return m_code; }
    QString message() const { return m_message; }
    QString details() const { return m_details; }

    void clear();
    // Copies the values rather than the object, since a QObject can't be copied; the target keeps
    // its parent and its connections.
    void setError(const OmbrixError &other);
    void setError(int code, const QString &message, const QString &details);

signals:
    void objectChanged();

private:
    int m_code = 0;
    QString m_message;
    QString m_details;
};

#endif
