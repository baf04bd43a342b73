// The controls a progress monitor drives, as the window code binds them.
#pragma once

#include <QString>

/// A progress bar and three labels (message, percent, notify). The window code implements it
/// over its own controls; each call is shown at once, because the conversion loop gives the
/// event loop only a turn now and then.
class TProgressView
{
public:
    virtual ~TProgressView() = default;
    virtual void SetBarMaximum(int Maximum) = 0;
    virtual int GetBarMaximum() const = 0;
    virtual void SetBarPosition(int Position) = 0;
    virtual void SetMessageText(const QString &Text) = 0;
    virtual QString GetMessageText() const = 0;
    virtual void SetPercentText(const QString &Text) = 0;
    virtual void SetNotifyText(const QString &Text) = 0;
};
