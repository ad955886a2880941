/*
 * Builds the text names of a firmware image: a version with one decimal, a short title form, and a
 * longer record that adds the size, the SysEx message count and the SHA-256 fingerprint.
 */
#include "FirmwareDescription.h"

#include "ImageFingerprint.h"
#include "SysexFraming.h"

#include <cmath>

namespace FirmwareDescription
{
    juce::String formatVersion (double version)
    {
        // Rounds the magnitude to whole tenths, so the sign is added once by hand: -0.25 becomes 3
        // tenths and prints as "-0.3".
        const auto tenths = (juce::int64) std::floor (std::abs (version) * 10.0 + 0.5);

        return (version < 0 ? "-" : "")
                 + juce::String (tenths / 10) + "." + juce::String (tenths % 10);
    }

    juce::String describe (const FirmwareImage& image)
    {
        auto text = image.getProductName() + " version " + formatVersion (image.getVersion());

        if (image.getRevision() != 0)
            text << " - R" << image.getRevision();

        return text;
    }

    juce::String describeImage (const FirmwareImage& image)
    {
        const auto scan = SysexFraming::scan (image.getData(), image.getSize());

        return "image: " + image.getProductName()
             + " version " + formatVersion (image.getVersion())
             + ", " + juce::String (image.getSize()) + " bytes, "
             + juce::String (scan.messageLengths.size()) + " messages"
             + ", sha256 " + ImageFingerprint::sha256 (image);
    }
}
