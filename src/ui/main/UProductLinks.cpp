/*
 * Returns the product's fixed home page link and support mail address as plain strings.
 */
#include "ui/main/UProductLinks.h"

QString ProductHomePage()
{
    return QStringLiteral("https://www.marrowby.com/quillmoor/");
}

QString SupportEmailAddress()
{
    return QStringLiteral("support@marrowby.com");
}
