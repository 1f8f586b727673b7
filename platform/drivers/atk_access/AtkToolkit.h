// What ATK asks of the toolkit, answered for our objects: the root of the tree, the
// toolkit's name, the event listeners the bridge hangs on our objects' signals, and the
// key listeners every key goes through first.
#pragma once

#include <atk/atk.h>

// Installs the answers in ATK's toolkit class; pRoot is the application's object.
void InstallAtkToolkit(AtkObject* pRoot);
// Offers the key to the key listeners: true when one of them took it.
bool OfferKeyToListeners(AtkKeyEventStruct& event);
