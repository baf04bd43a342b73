// The logic of a database side's logon page, apart from the window that shows it.
#pragma once

#include "db/UFormUseMode.h"
#include "util/UObject.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace dbc {
class Connection;
}
class TDBLogonOption;
class TSSHConnection;

// What the page's controls hold: the file edit, the user name edit (Access only), the password
// edit and the two check boxes.
struct TDBLogonFields
{
    QString FileName;
    QString Username;
    QString Password;
    bool SavePassword = false;
    bool UseUnicode = true;
};

// How the page looks in its use mode, and the recent-logon combo box's entries.
struct TDBLogonLook
{
    QString FormCaption;
    QString ConnectCaption = QStringLiteral("Connect");
    // Pixels added to the connect button's design width.
    int ConnectExtraWidth = 0;
    bool ConnectVisible = true;
    bool HelpVisible = true;
    bool StatusVisible = true;
    bool NewVisible = false;
    QStringList RecentDatabases;
    // The selected recent logon; -1 for none.
    int RecentIndex = -1;
};

enum class TLogonStatusColour { WindowText, Green, Red };

// The save dialog the "New " button opens.
struct TNewFileDialog
{
    QString Title;
    QString DefaultExt;
    QString Filter;
};

// What the page asks of the window that shows it. Every callback may be left empty.
struct TDBLogonFormEvents
{
    std::function<void(const QString &text, TLogonStatusColour colour)> ShowStatus;
    // A message box for input the page refuses.
    std::function<void(const QString &message)> ShowMessage;
    // The control (by component name) that should take the focus.
    std::function<void(const QString &controlName)> FocusControl;
    // The hourglass cursor while connecting.
    std::function<void(bool busy)> SetBusy;
    // Fields or look changed; the controls are refilled from them.
    std::function<void()> StateChanged;
    // The chosen file name, or empty when the dialog was cancelled.
    std::function<QString(const TNewFileDialog &dialog)> ChooseNewFile;
};

// Copies the page's fields into the side's logon option, applies it to the side's connection,
// connects, and remembers the logon among the recent logons of the kind. Each kind derives a page
// with its own file checks, connect step and file creation.
class TDBLogonForm : public TObject
{
public:
    TDBLogonFields Fields;

    void SetEvents(TDBLogonFormEvents events);
    void SetSSHConnection(TSSHConnection *ssh) { SSHConnection = ssh; }
    void SetLogonOption(TDBLogonOption *option) { LogonOption = option; }
    // Stores the side's connection and fills the page from the recent logons, so the logon
    // option is given first.
    void SetConnection(dbc::Connection *connection);
    dbc::Connection *GetConnection() const { return Connection; }
    TDBLogonOption *GetLogonOption() const { return LogonOption; }
    const TDBLogonLook &GetLook() const { return Look; }
    TFormUseMode GetFormUseMode() const { return FormUseMode; }

    // Sets the look of mode and shows the status of the connection.
    void SetFormUseMode(TFormUseMode mode);
    // Logs on with the fields; true when connected. Refused input is shown and gives false; a
    // failed connect shows "Cannot Connect." and raises the failure's message followed by
    // GetConnectHint.
    bool Connect();
    // Shows whether the connection is connected.
    void RefreshStatus();
    // "Source" or "Dest" when both sides the application publishes exist and are different
    // objects, else empty.
    QString GetSide() const;
    // The recent logon at index becomes the fields (the combo box's change).
    void SelectRecent(int index);
    // The "New " button: asks for a new file name and takes it.
    void NewDatabase();

    // Fills the recent logons and selects the side's last one; shows "New " on the target side.
    virtual void InitPage();
    // The options that stand for the fields' values.
    virtual void LoadFromOption(TDBLogonOption &option) = 0;
    virtual void SaveToOption(TDBLogonOption &option) const = 0;
    // Why a failed connect may have failed, added to its message; empty here.
    virtual QString GetConnectHint() const;

protected:
    // Opens the SSH tunnel when the option asks for one, then connects.
    virtual void DoConnect();
    // Refuses input that cannot be logged on with: shows why and focuses the control.
    virtual bool ValidateInput() = 0;
    // Prepares what the connect needs, such as a missing file; nothing here.
    virtual void BeforeConnect();
    // The save dialog of the "New " button, and what the kind does with the chosen file.
    virtual TNewFileDialog NewFileDialog() const = 0;
    virtual void TakeNewFile(const QString &fileName);

    // True when the page's connection is the target side's.
    bool IsTargetSide() const;
    // Refuses input with message, focusing controlName; returns false.
    bool Refuse(const QString &message, const QString &controlName) const;
    void ShowStatus(const QString &text, TLogonStatusColour colour) const;
    void NotifyStateChanged() const;

    dbc::Connection *Connection = nullptr;
    TSSHConnection *SSHConnection = nullptr;
    TDBLogonOption *LogonOption = nullptr;
    TFormUseMode FormUseMode = fumMultiLogon;
    TDBLogonLook Look;
    TDBLogonFormEvents Events;

private:
    // Steps after validation; raises the connect's failure as it came.
    void ConnectValidated();
    void RememberLogon() const;
    QString ConnectedText() const;
};
