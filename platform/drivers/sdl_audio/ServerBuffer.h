// How much sound the sound server holds for one of our streams, and so how much
// silence a fresh stream leads in with.
//
// SDL asks the server to buffer exactly one of the device buffers it hands to our
// callback, so the device buffer is sized for the server: 20 ms keeps tones whole on a
// busy machine (a smaller server buffer runs dry, and a receiver hears one key twice),
// and the cut of a tone still lands within one buffer. The sound system's own setting
// PULSE_LATENCY_MSEC belongs to the person and to its client library, which applies it
// to every stream it opens: the driver neither sets nor reads it.
#pragma once

constexpr unsigned DEVICE_BUFFER_MS = 20;

// The frames of one device buffer at nSamplesPerSec: DEVICE_BUFFER_MS of sound, at least
// one frame and at most what SDL can ask for.
unsigned DeviceBufferFrames(unsigned nSamplesPerSec);

// The silence a fresh stream begins with, in frames: half a device buffer. A server
// skips the first few milliseconds a new stream sends while it catches up with it
// (measured: up to 4 ms), and a tone written at once must wait in the server about as
// long as every later one does, or it is cut early or late. The first tone meets the
// device buffers at any phase; measured with 20 ms buffers, half a buffer of lead-in
// makes first tones sound within 10 ms of their interval, where no lead-in made them up
// to 20 ms long and a whole buffer up to 20 ms short. A server buffer the person has set
// larger leaves that about as it is.
unsigned LeadInFrames(unsigned nSamplesPerSec);
