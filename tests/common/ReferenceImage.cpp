/*
 * Compares a rendering pixel by pixel with a PNG reference, within a per-channel tolerance.
 * matchesReferenceImage first requires an opaque rendering and deletes the output files of any
 * earlier failure. It then loads the reference and compares it only when both images have the same
 * size. On a mismatch it either rewrites the reference, when the update variable is set, or builds
 * a failure message and writes the rendering and, for a pixel mismatch, a difference image into
 * the output folder.
 */
#include "ReferenceImage.h"

#include "GuiTestKit.h"

#include <cstdlib>
#include <iostream>

namespace guitest
{
namespace
{
juce::File referenceFile(const juce::String& name)
{
    // The folder comes from a build definition.
    return juce::File(BRIMTONE_REFERENCE_IMAGE_DIR).getChildFile(name + ".png");
}

juce::File outputFile(const juce::String& name, const char* kind)
{
    return juce::File(BRIMTONE_REFERENCE_IMAGE_OUTPUT_DIR).getChildFile(name + "-" + kind + ".png");
}

bool updating()
{
    // Any non-empty value turns updating on.
    const char* update = std::getenv("BRIMTONE_UPDATE_REFERENCE_IMAGES");
    return update != nullptr && *update != '\0';
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    // An existing file is deleted first, because FileOutputStream would otherwise write from the
    // end of the old file. createDirectory also succeeds when the folder already exists.
    if (!file.getParentDirectory().createDirectory() || (file.exists() && !file.deleteFile()))
        return false;
    juce::FileOutputStream stream(file);
    // Opaque images are stored without alpha.
    return stream.openedOk() &&
           juce::PNGImageFormat().writeImageToStream(image.convertedToFormat(juce::Image::RGB), stream);
}

juce::String written(const juce::Image& image, const juce::File& file)
{
    // Gives the path to put in a failure message, or says that the image could not be written
    // there.
    return writePng(image, file) ? file.getFullPathName() : "not written to " + file.getFullPathName();
}

bool isOpaque(const juce::Image& image)
{
    // A single pixel with any transparency makes the image unusable as a reference.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (!image.getPixelAt(x, y).isOpaque())
                return false;
    return true;
}

struct Comparison
{
    // The number of pixels over the tolerance, the largest difference seen, the first pixel over
    // it in row order, and the image that marks them.
    int pixelsBeyond = 0;
    int largest = 0;
    juce::Point<int> firstBeyond;
    juce::Image difference;
};

Comparison compare(const juce::Image& actual, const juce::Image& reference, int tolerance)
{
    Comparison result;
    // Sized to the rendering; the caller compares only images of equal size.
    result.difference = juce::Image(juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);
    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto expected = reference.getPixelAt(x, y);
            const int difference = colourDistance(actual.getPixelAt(x, y), expected);
            result.largest = std::max(result.largest, difference);
            // A grey at most a quarter bright: perceived brightness 1.0 gives 64.
            const auto dim = static_cast<juce::uint8>(expected.getPerceivedBrightness() * 64.0f);
            auto shown = juce::Colour(dim, dim, dim);
            if (difference > tolerance)
            {
                // The post-increment sees 0 only for the first differing pixel.
                if (result.pixelsBeyond++ == 0)
                    result.firstBeyond = {x, y};
                // Brighter red for larger differences: 4 gives 132, and 255 gives 255.
                shown = juce::Colour(static_cast<juce::uint8>(128 + difference / 2), 0, 0);
            }
            result.difference.setPixelAt(x, y, shown);
        }
    return result;
}

::testing::AssertionResult updateReference(const juce::Image& actual, const juce::String& name)
{
    const auto file = referenceFile(name);
    if (!writePng(actual, file))
        return ::testing::AssertionFailure() << "cannot write " << file.getFullPathName();
    std::cout << "updated reference image " << file.getFullPathName() << std::endl;
    return ::testing::AssertionSuccess();
}
} // namespace

::testing::AssertionResult matchesReferenceImage(const juce::Image& actual, const juce::String& name,
                                                 int tolerance)
{
    // A PNG keeps no premultiplied colour, so a transparent pixel would not compare reliably.
    if (!isOpaque(actual))
        return ::testing::AssertionFailure() << name << ": render reference images over an opaque background";

    // What a failure wrote before would only mislead.
    const auto actualFile = outputFile(name, "actual");
    const auto differenceFile = outputFile(name, "difference");
    // Deleted before comparing, so stale output from an earlier run never appears beside a pass.
    actualFile.deleteFile();
    differenceFile.deleteFile();

    const auto file = referenceFile(name);
    const auto reference = juce::ImageFileFormat::loadFrom(file);
    // An unreadable or differently sized reference skips the pixel comparison and counts as a
    // mismatch.
    const bool sameSize = reference.isValid() && reference.getBounds() == actual.getBounds();
    const auto comparison = sameSize ? compare(actual, reference, tolerance) : Comparison{};
    if (sameSize && comparison.pixelsBeyond == 0)
        return ::testing::AssertionSuccess();
    // Checked only after a mismatch, so references that match are never rewritten.
    if (updating())
        return updateReference(actual, name);

    auto failure = ::testing::AssertionFailure() << name << ": ";
    if (!reference.isValid())
        failure << "no reference image " << file.getFullPathName()
                << " (scripts/update-reference-images writes it)";
    else if (!sameSize)
        failure << "the reference image is " << reference.getWidth() << " x " << reference.getHeight()
                << ", the rendering " << actual.getWidth() << " x " << actual.getHeight();
    else
        failure << comparison.pixelsBeyond << " pixels differ by more than " << tolerance << " (at most "
                << comparison.largest << ", the first at " << comparison.firstBeyond.x << ", "
                << comparison.firstBeyond.y << "); difference image "
                << written(comparison.difference, differenceFile);
    // The rendering is written for every failure, including a missing or differently sized
    // reference.
    return failure << "; rendering " << written(actual, actualFile);
}
} // namespace guitest
