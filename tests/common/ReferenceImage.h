#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Reference images: a rendering compared with the committed image tests/reference/<name>.png,
// every colour channel of every pixel within a small tolerance, so that any visible change to
// what a view draws fails.
//
// Render what you compare so that it is the same on every machine: over an opaque background
// (a PNG keeps no premultiplied colour), into an image of a fixed scale, with timers stopped and
// animated values set or ticked by hand, from a fixed signal, and with text only in the embedded
// fonts (glass::font).
//
// On a mismatch the failure message says how many pixels differ and by how much, and the actual
// image and a difference image (differing pixels in red over a dim copy of the reference) are
// written to the build tree, beside this kit's other output: <build>/tests/reference-images/
// <name>-actual.png and <name>-difference.png.
//
// After an intended change, scripts/update-reference-images rewrites the references: with the
// environment variable BRIMTONE_UPDATE_REFERENCE_IMAGES set the comparison stores the actual
// image as the reference wherever it differs. Look at every rewritten image before committing.
namespace guitest
{
// Largest difference of any colour channel, 0 to 255, that still counts as the same pixel.
constexpr int referenceImageTolerance = 3;

::testing::AssertionResult matchesReferenceImage(const juce::Image& actual, const juce::String& name,
                                                 int tolerance = referenceImageTolerance);
} // namespace guitest
