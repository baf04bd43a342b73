#include "Exception.h"

Exception::Exception(const QString &message)
{
    setMessage(message);
}

void Exception::setMessage(const QString &message)
{
    m_message = message;
    m_utf8 = message.toUtf8();
}
