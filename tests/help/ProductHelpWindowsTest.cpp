/*
 * Checks all nine product help windows against one table: each Family row names a product, a
 * factory for its window, its help text and the phrases and flags that set that text apart. A
 * value-parameterised suite runs every TEST_P once per row, either building a fresh window through
 * createWindow or reading the text through the fixture's helpers, and each run is named after its
 * product. The plain TESTs after it check facts that only one or two rows have, and relations
 * between texts, such as one text being another with its name replaced.
 */
#include <gtest/gtest.h>

#include "ui/look/TemplateLookAndFeel.h"

#include <functional>
#include <memory>

#include "HelpWindowParts.h"
#include "help/ArvellaHelpWindowClass.h"
#include "help/HobarnHelpWindowClass.h"
#include "help/LunderHelpWindowClass.h"
#include "help/MossecHelpWindowClass.h"
#include "help/OstrelHelpWindowClass.h"
#include "help/PelmoHelpWindowClass.h"
#include "help/QuendalHelpWindowClass.h"
#include "help/SafferHelpWindowClass.h"
#include "help/TivrinHelpWindowClass.h"

namespace
{
    // One row per product; mentionsMac, asksToQuitMidiApplications, hasTroubleShooting and
    // endsWithReleaseNotes are compared with EXPECT_EQ, so a false flag demands that the phrase or
    // section be absent.
    struct Family
    {
        const char* product;
        // Makes a new window on each call; the test owns it through the unique_ptr, and it is
        // destroyed when the test ends.
        std::function<std::unique_ptr<HelpWindowbaseClass>()> createWindow;
        // Points at the product's help string, which the tests read directly and compare with the
        // window's editor.
        const juce::String* text;
        // Compared exactly with the text's first line, trailing blank included.
        const char* firstLine;
        const char* standardInterface;   // the phrase that names the interface
        const char* restartStep;         // how the product comes back after the upload
        bool mentionsMac;
        bool asksToQuitMidiApplications;
        bool hasTroubleShooting;
        bool endsWithReleaseNotes;
        // Picks the rows checked by AnAmplifierIsNamedOnlyInTheFirstLine, which expects exactly
        // two of them.
        bool callsItTheAmplifier;        // named only in the first line
        // Either one blank or empty, compared exactly with the third line; the USB rows use the
        // empty form.
        const char* separatorLine;       // the line between the opening paragraphs
        // 3 for Quendal and 4 for every other row in the table.
        int continuationIndent;          // blanks before a step's second line
    };

    // Turns a window class into a factory that fits createWindow's std::function, so each row
    // builds its own window type.
    template <typename Window>
    std::unique_ptr<HelpWindowbaseClass> create()
    {
        return std::make_unique<Window>();
    }

    // Fields in each row follow Family's order: product, factory, text, first line, interface
    // phrase, restart phrase, then the five flags, the separator line and the indent.
    const Family families[] =
    {
        { "Pelmo", create<PelmoHelpWindowClass>, &PelmoHelpText,
          "Pelmo - Application software load procedure. ", "standard MIDI Interface",
          "reboots by itself", true, true, true, true, false, " ", 4 },
        { "Ostrel", create<OstrelHelpWindowClass>, &OstrelHelpText,
          "Ostrel - Application software load procedure. ", "standard MIDI Interface",
          "wait for the update to finish", true, true, true, true, false, " ", 4 },
        { "Quendal", create<QuendalHelpWindowClass>, &QuendalHelpText,
          "Quendal Software load procedure. ", "standard MIDI Interface",
          "reboots by itself", false, true, true, false, false, " ", 3 },
        { "Tivrin", create<TivrinHelpWindowClass>, &TivrinHelpText,
          "Tivrin - Application software load procedure. ", "standard MIDI Interface",
          "reboots by itself", true, true, false, false, false, " ", 4 },
        { "Arvella", create<ArvellaHelpWindowClass>, &ArvellaHelpText,
          "Arvella - Application software load procedure. ", "standard MIDI Interface",
          "disconnecting the power cable to the Arvella for 10 seconds", true, true, true, true, false, " ", 4 },
        { "Mossec", create<MossecHelpWindowClass>, &MossecHelpText,
          "Mossec - Application software load procedure. ", "standard MIDI Interface",
          "turning it off for 10 seconds, then on again", true, true, true, true, true, " ", 4 },
        { "Lunder", create<LunderHelpWindowClass>, &LunderHelpText,
          "Lunder - Application Software Load Procedure. ", "standard USB Interface",
          "follow the instructions on the Lunder display", true, false, true, true, false, "", 4 },
        { "Saffer", create<SafferHelpWindowClass>, &SafferHelpText,
          "Saffer - Application Software Load Procedure. ", "standard USB Interface",
          "follow the instructions on the Saffer display", true, true, true, true, false, "", 4 },
        { "Hobarn", create<HobarnHelpWindowClass>, &HobarnHelpText,
          "Hobarn - Application software load procedure. ", "standard MIDI Interface",
          "turning it off for 10 seconds, then on again", true, true, true, true, true, " ", 4 },
    };

    class ProductHelpFamily : public ::testing::TestWithParam<Family>
    {
    protected:
        // Each helper reads the current row through GetParam.
        const juce::String& text() const                { return *GetParam().text; }
        // Splits anew on every call, so tests keep the result in a local before indexing it.
        juce::StringArray lines() const                 { return HelpWindowParts::splitLines (text()); }
        juce::String product() const                    { return GetParam().product; }
    };

    // gtest uses this to print a Family in failure messages, printing only the product name.
    void PrintTo (const Family& family, std::ostream* out)
    {
        *out << family.product;
    }

    // Names each run after its product, e.g.
    // AllNine/ProductHelpFamily.ShowsItsOwnTextReadOnly/Pelmo, so product names must be unique and
    // valid in gtest names.
    std::string familyName (const ::testing::TestParamInfo<Family>& info)
    {
        return info.param.product;
    }
}

TEST_P (ProductHelpFamily, ConstructsHiddenOnTheDesktopWithTheSharedFrame)
{
    const auto window = GetParam().createWindow();

    // The title is one blank, the product name, then ' update help ' with its trailing blank.
    EXPECT_EQ (window->getName(), " " + product() + " update help ");
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_FALSE (window->isVisible());

    // Fixed colours every product window must have; the second is looked up by
    // TemplateLookAndFeel's colour id.
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xffeff2f3));
    EXPECT_EQ (window->findColour (TemplateLookAndFeel::secondWindowColourId), juce::Colour (0xff3273a1));

    EXPECT_NE (window->getMinimiseButton(), nullptr);
    EXPECT_NE (window->getMaximiseButton(), nullptr);
    EXPECT_NE (window->getCloseButton(), nullptr);

    // Resizing must go through a border: the border component must exist and the corner resizer
    // must not.
    EXPECT_TRUE (window->isResizable());
    EXPECT_NE (ComponentFinder::findChild<juce::ResizableBorderComponent> (*window), nullptr);
    EXPECT_EQ (ComponentFinder::findChild<juce::ResizableCornerComponent> (*window), nullptr);
}

TEST_P (ProductHelpFamily, ShowsItsOwnTextReadOnly)
{
    const auto window = GetParam().createWindow();
    auto* editor = HelpWindowParts::findEditor (*window);
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getText(), text());
    EXPECT_TRUE (editor->isReadOnly());
    EXPECT_TRUE (editor->isMultiLine());
}

TEST_P (ProductHelpFamily, TextIsAsciiWithLineFeedsOnly)
{
    // Walks the raw UTF-8 bytes, so any non-ASCII character shows up as a byte of 0x80 or more and
    // fails.
    const auto* bytes = text().toRawUTF8();
    const auto numBytes = text().getNumBytesAsUTF8();

    for (size_t i = 0; i < numBytes; ++i)
    {
        const auto c = (unsigned char) bytes[i];
        // Only line feed and printable ASCII 0x20 to 0x7e pass; tab and carriage return fail.
        EXPECT_TRUE (c == '\n' || (c >= 0x20 && c < 0x7f)) << "byte " << (int) c << " at " << i;
    }

    EXPECT_FALSE (text().containsChar ('\r'));
    EXPECT_TRUE (text().endsWithChar ('\n')) << "every line ends with a line feed";
}

TEST_P (ProductHelpFamily, TextFollowsTheActivePattern)
{
    const auto& family = GetParam();
    const auto allLines = lines();

    EXPECT_TRUE (text().startsWith (product())) << "names its product first";
    // Indexes 0 to 2 are read with no size check; juce::StringArray gives an empty string for an
    // index out of range, so a short text fails the comparisons instead of crashing.
    EXPECT_EQ (allLines[0], juce::String (family.firstLine));
    EXPECT_TRUE (allLines[1].contains (family.standardInterface)) << allLines[1];
    EXPECT_TRUE (text().contains ("user presets"));
    EXPECT_EQ (allLines[2], juce::String (family.separatorLine));
    // Each step number must follow a line feed, so it has to open a line.
    EXPECT_TRUE (text().contains ("\n1. ") && text().contains ("\n2. ") && text().contains ("\n3. "))
        << "numbered steps";
    EXPECT_TRUE (text().contains (family.restartStep)) << family.restartStep;

    EXPECT_EQ (text().contains ("Mac"), family.mentionsMac);
    EXPECT_EQ (text().contains ("quit any MIDI related application"), family.asksToQuitMidiApplications);
    // The heading must be a whole line on its own, not part of one.
    EXPECT_EQ (allLines.contains ("TROUBLE SHOOTING:"), family.hasTroubleShooting);
}

TEST_P (ProductHelpFamily, ContinuationLinesKeepTheirIndent)
{
    // Built from the row's count, e.g. 4 gives four blanks.
    const auto indent = juce::String::repeatedString (" ", GetParam().continuationIndent);

    for (const auto& line : lines())
    {
        // Empty lines and lines of blanks only, such as the one-blank separator, are skipped.
        if (line.startsWithChar (' ') && line.trim().isNotEmpty())
        {
            EXPECT_TRUE (line.startsWith (indent)) << line;
            // The character after the indent must not be a blank, so a deeper indent fails too:
            // with indent 4, five blanks before the text fail.
            EXPECT_NE (line[indent.length()], ' ') << line;
        }
    }
}

TEST_P (ProductHelpFamily, LastLinePointsToReleaseNotesWhenItHasOne)
{
    const auto& family = GetParam();
    const auto allLines = lines();
    // For an empty split the index is -1, which StringArray answers with an empty string.
    const auto lastLine = allLines[allLines.size() - 1];

    // Compared both ways: a row without release notes must not mention them in its last line.
    EXPECT_EQ (lastLine.contains ("release notes"), family.endsWithReleaseNotes) << lastLine;

    if (family.endsWithReleaseNotes)
    {
        // The host runs from after the scheme to the first slash; with no scheme in the line it is
        // empty, and the check fails.
        const auto host = lastLine.fromFirstOccurrenceOf ("https://", false, false)
                                  .upToFirstOccurrenceOf ("/", false, false);
        EXPECT_TRUE (host.endsWith (".example")) << "no real site is named: " << lastLine;
    }
}

// Runs every TEST_P once per row of families, labelled by familyName.
INSTANTIATE_TEST_SUITE_P (AllNine, ProductHelpFamily, ::testing::ValuesIn (families), familyName);

//==============================================================================
// What sets single rows apart from the active text.

TEST (ProductHelpRows, PelmoEntersUpdateModeOnTheProductInsteadOfSelectingTheInterface)
{
    // Pelmo has no interface-selection step; it describes entering update mode on the product,
    // with its running light and a wait.
    EXPECT_FALSE (PelmoHelpText.contains ("Select the midi interface"));
    EXPECT_TRUE (PelmoHelpText.contains ("while powering up the Pelmo"));
    EXPECT_TRUE (PelmoHelpText.contains ("running light"));
    EXPECT_TRUE (PelmoHelpText.contains ("up to 1 minute"));
    EXPECT_TRUE (PelmoHelpText.contains ("\n- The MIDI LED does not turn on"));
}

TEST (ProductHelpRows, OstrelTroubleShootingIsOnlyThePersistentErrorsLine)
{
    // The text after the heading and its empty line; empty when the heading is missing, which then
    // fails the startsWith.
    const auto afterHeading = OstrelHelpText.fromFirstOccurrenceOf ("TROUBLE SHOOTING:\n\n", false, false);

    EXPECT_TRUE (afterHeading.startsWith ("In case of persistent errors"));
    EXPECT_FALSE (afterHeading.contains ("\n- "));
    EXPECT_FALSE (OstrelHelpText.contains ("reboot"));
    // .strings.getLast() reads the final line from the array behind the split.
    EXPECT_TRUE (HelpWindowParts::splitLines (OstrelHelpText).strings.getLast().contains ("support"));
}

TEST (ProductHelpRows, QuendalIsLoadedFromAPcAndEndsWithThePersistentErrorsLine)
{
    const auto lines = HelpWindowParts::splitLines (QuendalHelpText);

    EXPECT_TRUE (QuendalHelpText.startsWith ("Quendal Software load procedure. "));
    // Quendal's first line lacks the ' - Application' form used by the other rows.
    EXPECT_FALSE (QuendalHelpText.contains (" - Application"));
    EXPECT_TRUE (QuendalHelpText.contains ("\n1. Connect the PC "));
    EXPECT_TRUE (QuendalHelpText.contains ("up to 1 minute"));

    // Guards the two indexes counted from the end below.
    ASSERT_GE (lines.size(), 2);
    EXPECT_EQ (lines[lines.size() - 1], "");
    EXPECT_TRUE (lines[lines.size() - 2].startsWith ("In case of persistent errors"));
}

TEST (ProductHelpRows, TivrinEndsAfterTheSuccessLineWithoutBackupAdvice)
{
    const auto lines = HelpWindowParts::splitLines (TivrinHelpText);

    EXPECT_TRUE (TivrinHelpText.contains ("MIDI socket"));
    EXPECT_TRUE (TivrinHelpText.contains ("not affected"));
    // containsIgnoreCase catches 'Backup' and 'BACKUP' as well.
    EXPECT_FALSE (TivrinHelpText.containsIgnoreCase ("backup"));
    EXPECT_TRUE (lines[lines.size() - 1].contains ("successfully uploaded"));
}

TEST (ProductHelpRows, UsbProductsUseARegularUsbCableAndEmptySeparatorLines)
{
    // Runs the same checks for both USB products, text pointing at each help string in turn.
    for (const auto* text : { &LunderHelpText, &SafferHelpText })
    {
        const auto lines = HelpWindowParts::splitLines (*text);

        EXPECT_TRUE (text->contains ("regular USB cable"));
        EXPECT_FALSE (text->contains ("MIDI-Out"));
        EXPECT_TRUE (text->contains ("global settings and user presets"));
        EXPECT_TRUE (text->contains ("UPDATE button in the window of the software update utility"));
        EXPECT_FALSE (lines.contains (" ")) << "empty lines instead of one-blank lines";
        EXPECT_TRUE (lines[lines.size() - 1].contains ("product page"));
        // The expected ending is built from the first word of the first line, lower-cased, e.g.
        // 'lunder' from 'Lunder - ...', followed by exactly two blanks.
        EXPECT_TRUE (lines[lines.size() - 1].endsWith (".example/products/" + lines[0].upToFirstOccurrenceOf (" ", false, false).toLowerCase() + "  "))
            << "ends with two blanks: [" << lines[lines.size() - 1] << "]";
    }
}

TEST (ProductHelpRows, AnAmplifierIsNamedOnlyInTheFirstLine)
{
    // Counting the flagged rows catches the table losing or gaining one; exactly two are expected.
    int numAmplifiers = 0;

    for (const auto& family : families)
    {
        if (! family.callsItTheAmplifier)
            continue;

        SCOPED_TRACE (family.product);
        ++numAmplifiers;

        const auto& text = *family.text;
        const auto lines = HelpWindowParts::splitLines (text);
        EXPECT_TRUE (text.contains ("the amplifier"));

        // The rest of the persistent-errors line after its opening phrase, up to the next line
        // feed; empty when the phrase is missing.
        const auto persistentErrors = text.fromFirstOccurrenceOf ("\nIn case of persistent errors", false, false)
                                          .upToFirstOccurrenceOf ("\n", false, false);
        EXPECT_TRUE (persistentErrors.contains ("turn the amplifier off for 10 seconds")) << persistentErrors;

        // Starts at index 1: only the first line may name the product.
        for (int i = 1; i < lines.size(); ++i)
            EXPECT_FALSE (lines[i].contains (family.product)) << "line " << (i + 1) << ": " << lines[i];
    }

    EXPECT_EQ (numAmplifiers, 2);
}

TEST (ProductHelpRows, HobarnIsTheMossecTextWithItsOwnName)
{
    // replace returns a new string, leaving MossecHelpText as it is; with every 'Mossec' replaced
    // by 'Hobarn', it must equal HobarnHelpText exactly.
    EXPECT_EQ (HobarnHelpText, MossecHelpText.replace ("Mossec", "Hobarn"));
    EXPECT_FALSE (HobarnHelpText.contains ("Mossec"));
}

TEST (ProductHelpRows, SafferIsTheLunderTextWithTheRequestToQuitMidiApplications)
{
    // Includes both line feeds, so removing it also drops the empty line that follows.
    const auto quitLine = juce::String ("IMPORTANT: Before starting the load procedure, please quit any MIDI related application on your PC or Mac. \n\n");
    const auto withoutQuitLine = SafferHelpText.replace (quitLine, "");

    EXPECT_TRUE (SafferHelpText.contains (quitLine));
    // Both the capitalised and the lower-case name are swapped, since the lower-case one appears
    // in the product-page path.
    EXPECT_EQ (withoutQuitLine.replace ("Saffer", "Lunder").replace ("saffer", "lunder"), LunderHelpText);
}
