// How a logon page is used by the window that shows it.
#pragma once

enum TFormUseMode {
    // Testing a logon for a stored setting: the connect button reads "Test Connection".
    fumConfig = 0,
    // The page is the whole logon window and closes once connected.
    fumSingleLogon = 1,
    // One page of the two-page logon window.
    fumMultiLogon = 2,
    // Embedded where another control connects: no connect button, help or status.
    fumSwitchLogon = 3,
};
