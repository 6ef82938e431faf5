#pragma once

// The 60 Hz glide of the interface's animated values (the knobs' position and hover, the
// scope's lines): each tick moves a value a fixed fraction of the way to its target and snaps
// it onto the target once within snap, so every glide ends after a fixed number of ticks.
namespace glass
{
// The value after one tick.
float easeTowards(float value, float target, float fraction, float snap);

// One tick in place; a value already on its target is left as it is. Returns whether it moved.
bool easeShown(float& shown, float target, float fraction, float snap);
} // namespace glass
