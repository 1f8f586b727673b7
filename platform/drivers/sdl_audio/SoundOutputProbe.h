// Whether the desktop's sound output answers, asked through SDL the way the SDL audio
// driver reaches it.
//
// The audio driver plays silence while there is no sound server, so that the keypad
// keeps going; a command that exists to make a sound asks first. SDL tries its backends
// in order and takes the first that starts: its PulseAudio and PipeWire backends start
// only when they reach their server, and when neither does SDL falls back to one that
// may start with nothing behind it (ALSA with no sound card). So the answer is yes when
// SDL starts on a sound server's backend, or on another real backend that lists at least
// one output device; no for SDL's dummy and disk backends, or when audio does not start.
#pragma once

bool SoundOutputAnswers();
