/*
 * Tests the text FirmwareDescription makes for a firmware image: the version to one decimal place,
 * a revision suffix only when the image has one, and the image line with name, version, size,
 * message count and SHA-256 digest.
 */
#include <gtest/gtest.h>

#include "firmware/FirmwareDescription.h"

TEST (FirmwareDescription, FormatsTheVersionWithOneDigitAfterThePoint)
{
    const std::pair<double, const char*> cases[] =
    {
        { 1.2, "1.2" }, { 0.0, "0.0" }, { 10.0, "10.0" }, { 1.25, "1.3" }, { 1.24, "1.2" },
        { 0.96, "1.0" }, { -0.25, "-0.3" }, { -2.0, "-2.0" }, { 123.45, "123.5" },
    };

    for (const auto& [version, text] : cases)
        EXPECT_EQ (FirmwareDescription::formatVersion (version), text) << version;
}

TEST (FirmwareDescription, NamesTheRevisionOnlyWhenThereIsOne)
{
    EXPECT_EQ (FirmwareDescription::describe (BuiltInFirmwareImage()), "Arvella version 1.2 - R688");

    FirmwareImage fromFile ("my update", 0.0, 0);
    // With 0 as its last argument, nothing follows the version.
    EXPECT_EQ (FirmwareDescription::describe (fromFile), "my update version 0.0");
}

TEST (FirmwareDescription, TheImageLineNamesTheBuiltInFirmwareAndItsDigest)
{
    BuiltInFirmwareImage image;
    // The image line uses the name set here.
    image.setProductName ("Arvella");

    EXPECT_EQ (FirmwareDescription::describeImage (image), "image: Arvella version 1.2, 270959 bytes, 544 messages, "
                                                                   "sha256 873758150ad9be5ce29dc34b6a550e58c3046a80500e16cc16e2145902171ac4");
}
