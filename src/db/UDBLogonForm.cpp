/*
 * Drives a logon page without owning any widget. The window passes callbacks through SetEvents,
 * and the form reports status, focus, busy cursor and state changes back only through them; any
 * callback may be missing. SetLogonOption must come before SetConnection, because SetConnection
 * runs InitPage, which reads the recent logons from the option and copies the chosen one into
 * Fields through the derived LoadFromOption. Connect validates the input, copies Fields into the
 * option, applies it to the connection and SSH tunnel, and connects. On success it stores the
 * logon under the connection's name, along with the side's last server.
 */
#include "db/UDBLogonForm.h"

#include "app/UDBConvertApp.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"
#include "platform/dbc/Connection.h"
#include "util/Exception.h"

namespace {

// A missing factory gives null, which GetSide and IsTargetSide treat as an absent side.
dbc::Connection *ConnectionOf(const TDBObjectFactory *factory)
{
    return factory != nullptr ? factory->GetConnection() : nullptr;
}

// Resets the hourglass however the connect ends.
class TBusyScope
{
public:
    // The constructor sets the busy state and the destructor clears it, so the hourglass goes off
    // after a throwing connect as well as after a normal one.
    explicit TBusyScope(const std::function<void(bool)> &setBusy) : SetBusy(setBusy)
    {
        if (SetBusy)
            SetBusy(true);
    }
    ~TBusyScope()
    {
        if (SetBusy)
            SetBusy(false);
    }
    TBusyScope(const TBusyScope &) = delete;
    TBusyScope &operator=(const TBusyScope &) = delete;

private:
    // Held by reference, so the scope must not outlive the events it was built from;
    // ConnectValidated keeps it local.
    const std::function<void(bool)> &SetBusy;
};

} // namespace

void TDBLogonForm::SetEvents(TDBLogonFormEvents events)
{
    Events = std::move(events);
}

void TDBLogonForm::SetConnection(dbc::Connection *connection)
{
    Connection = connection;
    InitPage();
}

void TDBLogonForm::SetFormUseMode(TFormUseMode mode)
{
    FormUseMode = mode;
    // Config mode widens the connect button by 16 pixels and names it "Test Connection". The
    // caption is replaced only in single-logon mode; other modes keep the caption already set.
    const bool config = mode == fumConfig;
    Look.ConnectExtraWidth = config ? 16 : 0;
    if (mode == fumSingleLogon)
        Look.FormCaption = QStringLiteral("Logon - Quillmoor");
    const bool switching = mode == fumSwitchLogon;
    Look.ConnectVisible = !switching;
    Look.HelpVisible = !switching;
    Look.StatusVisible = !switching;
    Look.ConnectCaption = config ? QStringLiteral("Test Connection") : QStringLiteral("Connect");
    NotifyStateChanged();
    RefreshStatus();
}

void TDBLogonForm::RefreshStatus()
{
    // The green connected text appears only when a connection exists and is connected. Otherwise
    // config mode shows an empty status instead of "Not Connected.".
    if (Connection != nullptr && Connection->connected())
        ShowStatus(ConnectedText(), TLogonStatusColour::Green);
    else
        ShowStatus(FormUseMode == fumConfig ? QString() : QStringLiteral("Not Connected."),
                   TLogonStatusColour::WindowText);
}

QString TDBLogonForm::ConnectedText() const
{
    return FormUseMode == fumConfig ? QStringLiteral("Successful!") : QStringLiteral("Connected.");
}

QString TDBLogonForm::GetSide() const
{
    const dbc::Connection *source = ConnectionOf(SourceDBObjectFactory);
    const dbc::Connection *dest = ConnectionOf(DestDBObjectFactory);
    // Missing sides, or both sides sharing one connection object, give no side name, so the
    // last-server lookup then uses the empty side.
    if (source == nullptr || dest == nullptr || source == dest)
        return QString();
    return Connection == source ? QStringLiteral("Source") : QStringLiteral("Dest");
}

bool TDBLogonForm::IsTargetSide() const
{
    return Connection != nullptr && Connection == ConnectionOf(DestDBObjectFactory);
}

void TDBLogonForm::InitPage()
{
    Look.RecentDatabases = LogonOption->ListRecentLogons();
    Look.RecentIndex = -1;
    if (!Look.RecentDatabases.isEmpty()) {
        // A last server absent from the list gives -1 from indexOf and falls back to the first
        // entry; e.g. list {a, b} with last server "c" selects a.
        const int last = static_cast<int>(Look.RecentDatabases.indexOf(LogonOption->ReadLastServer(GetSide())));
        SelectRecent(last < 0 ? 0 : last);
    }
    Look.NewVisible = IsTargetSide();
    NotifyStateChanged();
}

void TDBLogonForm::SelectRecent(int index)
{
    // Out-of-range indexes, including -1 from an empty combo box, are ignored and leave Fields
    // unchanged.
    if (index < 0 || index >= Look.RecentDatabases.size())
        return;
    Look.RecentIndex = index;
    LogonOption->LoadFromRegistry(Look.RecentDatabases.at(index));
    LoadFromOption(*LogonOption);
}

void TDBLogonForm::NewDatabase()
{
    // Without a ChooseNewFile callback the name is empty, which is treated like a cancelled
    // dialog.
    const QString fileName = Events.ChooseNewFile ? Events.ChooseNewFile(NewFileDialog()) : QString();
    if (fileName.isEmpty())
        return;
    Fields.FileName = fileName;
    NotifyStateChanged();
    TakeNewFile(fileName);
}

void TDBLogonForm::TakeNewFile(const QString &)
{
}

bool TDBLogonForm::Connect()
{
    // Refused input returns false without touching the connection or the status.
    if (!ValidateInput())
        return false;
    try {
        ConnectValidated();
    } catch (const Exception &e) {
        // Both handlers show the red status before rethrowing as Exception, so the caller gets one
        // exception type with GetConnectHint appended. RememberLogon is reached only when nothing
        // was thrown.
        ShowStatus(QStringLiteral("Cannot Connect."), TLogonStatusColour::Red);
        throw Exception(e.message() + GetConnectHint());
    } catch (const std::exception &e) {
        ShowStatus(QStringLiteral("Cannot Connect."), TLogonStatusColour::Red);
        throw Exception(QString::fromUtf8(e.what()) + GetConnectHint());
    }
    RememberLogon();
    ShowStatus(ConnectedText(), TLogonStatusColour::Green);
    return true;
}

void TDBLogonForm::ConnectValidated()
{
    ShowStatus(QStringLiteral("Connecting ..."), TLogonStatusColour::WindowText);
    const TBusyScope busy(Events.SetBusy);
    // The connection layer keeps an open session when its settings change, so a new logon
    // closes the current one before anything else touches the connection.
    Connection->disconnect();
    // BeforeConnect runs before SaveToOption, so whatever it prepares is in place before the
    // fields are copied into the option and applied.
    BeforeConnect();
    SaveToOption(*LogonOption);
    LogonOption->ApplyToConnections(*Connection, *SSHConnection);
    DoConnect();
}

void TDBLogonForm::RememberLogon() const
{
    // The name is taken from the connection after the connect, so it reflects the parameters that
    // were actually applied.
    const QString name = LogonOption->GetConnectionName(*Connection);
    LogonOption->SaveToRegistry(name);
    LogonOption->WriteLastServer(name, GetSide());
    TLog::Global()->Info(LogonOption->GetDescription());
}

void TDBLogonForm::DoConnect()
{
    // The tunnel is opened before the database connect, and only when the option's UseSSH is set.
    if (LogonOption->UseSSH)
        TDBLogon::OpenSSHTunnel(*Connection, *SSHConnection);
    Connection->connect();
}

void TDBLogonForm::BeforeConnect()
{
}

QString TDBLogonForm::GetConnectHint() const
{
    return QString();
}

bool TDBLogonForm::Refuse(const QString &message, const QString &controlName) const
{
    if (Events.ShowMessage)
        Events.ShowMessage(message);
    if (Events.FocusControl)
        Events.FocusControl(controlName);
    // Always false, so ValidateInput can return this call directly.
    return false;
}

void TDBLogonForm::ShowStatus(const QString &text, TLogonStatusColour colour) const
{
    if (Events.ShowStatus)
        Events.ShowStatus(text, colour);
}

void TDBLogonForm::NotifyStateChanged() const
{
    if (Events.StateChanged)
        Events.StateChanged();
}
