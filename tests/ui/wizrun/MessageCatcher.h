// Answers the message boxes a test provokes and keeps their texts.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

/// While it lives, every message box that opens is read and closed (a modal box would otherwise
/// wait for a person).
class MessageCatcher
{
public:
    MessageCatcher()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box != nullptr && box->isVisible()) {
                    Texts.append(box->text());
                    box->done(QMessageBox::Ok);
                }
            }
        });
        FTimer.start(20);
    }

    QStringList Texts;

private:
    QTimer FTimer;
};
