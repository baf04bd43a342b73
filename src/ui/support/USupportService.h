// Where the maker's services are, and which version this program is.
#pragma once

#include <QString>

/// The settings key of the program ("Software\Marrowby\Quillmoor").
QString SupportRegKey();
/// The base address of the maker's report and version services, ending with "/": the setting
/// `ServiceHost` under SupportRegKey(), "https://www.marrowby.com/" when it is not set.
QString ServiceHost();
/// The program's version text in four dot-separated parts ("0.1.0.0").
QString ProgramVersionText();
/// How long a service request may take before it counts as failed, in milliseconds.
int ServiceTimeoutMs();
