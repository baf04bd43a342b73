// Registration of the wizard's classes that are created by name.
#pragma once

// Registers the framework's and the pages' classes with TRttiUtil: UI packages, controllers and
// pages that the session object factory and the wizard create by qualified name. Safe to call
// again; the wizard calls it before it builds anything.
void RegisterWizardClasses();
