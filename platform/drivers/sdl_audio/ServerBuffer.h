// How much sound the sound server holds for one of our streams, and so how much
// silence a fresh stream leads in with.
//
// SDL asks the server to buffer exactly one of the device buffers it hands to our
// callback, so the device buffer is sized for the server: 20 ms keeps tones whole on a
// busy machine (a smaller server buffer runs dry, and a receiver hears one key twice),
// and the cut of a tone still lands within one buffer. The sound system's own setting
// PULSE_LATENCY_MSEC, when a person has set it, makes its client library ask the server
// for that much instead; the lead-in follows it, read strictly: whole milliseconds in
// decimal digits, 1 to MAX_SERVER_LATENCY_MS. Any other value changes nothing here.
#pragma once

#include <optional>

constexpr unsigned DEVICE_BUFFER_MS = 20;
constexpr unsigned MAX_SERVER_LATENCY_MS = 1000;

// The frames of one device buffer at nSamplesPerSec: DEVICE_BUFFER_MS of sound, at least
// one frame and at most what SDL can ask for.
unsigned DeviceBufferFrames(unsigned nSamplesPerSec);

// The milliseconds a PULSE_LATENCY_MSEC value asks for, or nothing when it is unset,
// malformed or out of range.
std::optional<unsigned> ParseServerLatencyMs(const char* pszValue);

// The silence a fresh stream begins with, in frames. A server skips the first few
// milliseconds a new stream sends while it catches up with it (measured: up to 4 ms),
// and a tone written at once must wait in the server about as long as every later one
// does, or it is cut early or late. The first tone meets the device buffers at any
// phase, so the lead-in is the server's buffer (pszServerLatency, or one device buffer)
// less half a device buffer: measured with 20 ms buffers, first tones then sound within
// 10 ms of their interval, where no lead-in made them up to 20 ms long and a whole
// buffer up to 20 ms short.
unsigned LeadInFrames(const char* pszServerLatency, unsigned nSamplesPerSec);
