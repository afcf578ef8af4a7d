/*
 * Fills an error record at construction or through setters that overwrite all three values before
 * emitting a single objectChanged(), so a slot does not read a new code beside an old message.
 */
#include "ombrixerror.h"

OmbrixError::OmbrixError(QObject *parent)
    : QObject(parent)
{
}

OmbrixError::OmbrixError(int code, const QString &message, const QString &details, QObject *parent)
    : QObject(parent)
    , m_code(code)
    , m_message(message)
    , m_details(details)
{
}

// Leaves m_code at its in-class default, so an error built this way reports code 0 despite its
// message.
OmbrixError::OmbrixError(const QString &message, const QString &details, QObject *parent)
    : QObject(parent)
    , m_message(message)
    , m_details(details)
{
}

void OmbrixError::clear()
{
    m_code = 0;
    m_message = QString();
    m_details = QString();
    emit objectChanged();
}

void OmbrixError::setError(const OmbrixError &other)
{
    m_code = other.m_code;
    m_message = other.m_message;
    m_details = other.m_details;
    emit objectChanged();
}

void OmbrixError::setError(int code, const QString &message, const QString &details)
{
    m_code = code;
    m_message = message;
    m_details = details;
    emit objectChanged();
}
