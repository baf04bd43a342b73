// Registers the wizard's mapping, summary and run units for creation by name.
#pragma once

/// The column and item maps, the rows selection, options and preview of the summary pages, the
/// run pages and their execute controllers; repeated calls change nothing.
void RegisterMapRunClasses();
