// The two database sides as the wizard's views see them.
#pragma once

class TDBDictionary;
class TDBObjectFactory;

// The dictionary of the program's source or destination side when that side is connected;
// null otherwise (the views then offer empty lists).
TDBDictionary *ConnectedDictionary(TDBObjectFactory *Side);
TDBDictionary *SourceDictionary();
TDBDictionary *DestDictionary();
