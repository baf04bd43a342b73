// Registration of the session options classes for creation by name.
#pragma once

// Makes every options class that the session object factory names creatable through TRttiUtil.
void RegisterSessionOptionsClasses();
