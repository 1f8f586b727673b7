// The one message loop. Every modal run turns it until its dialog ends.
//
// One step: close a window whose close was asked for while a handler slept; queue the
// timers that are due; handle the oldest queued message if there is one; otherwise paint
// what is invalid, then route the oldest input kept while a handler slept, or else ask
// the driver for the next input, waiting no longer than the next timer. Input is routed
// only here, so while a handler runs (a replay sleeping through its tones) taps are kept
// (BusySleep.h) and come in order after.
#pragma once

// Runs one step of the loop, waiting for input or the next timer if nothing is queued.
void PumpMessage();
