// Where users reach the product's maker.
#pragma once

#include <QString>

/// The product's home page, opened by Help > Homepage.
QString ProductHomePage();
/// The support address: Help > Support Email writes to it, and error messages name it.
QString SupportEmailAddress();
