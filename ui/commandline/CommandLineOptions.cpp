#include "CommandLineOptions.h"

#include "CaseFold.h"
#include "OptionTable.h"
#include "ui/report/ConsoleLine.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <limits>
#include <map>
#include <vector>

namespace
{
    const char* const strFileKey       = "--file";
    const char* const strAutoUpdateKey = "--autoupdate";
    const char* const strLogKey        = "--log";
    const char* const strOutputNameKey = "--outputname";
    const char* const strPauseKey      = "--pause";
    const char* const strLoopbackKey   = "--loopback-test";

    bool isAlnum (juce::juce_wchar c)
    {
        return std::iswalnum ((wint_t) c) != 0;
    }

    /** A string's characters one per element, as typed and folded to lower
        case: indexing a juce::String walks its UTF-8 from the start, which
        made a long command line take seconds. */
    struct Characters
    {
        explicit Characters (const juce::String& text)
        {
            const auto count = (size_t) text.length();
            original.reserve (count + 1);
            folded.reserve (count);

            for (auto p = text.getCharPointer(); ! p.isEmpty();)
            {
                const auto c = p.getAndAdvance();
                original.push_back (c);
                folded.push_back (CaseFold::fold (c));
            }

            original.push_back (0);   // a terminated copy, for handing a tail back as a juce::String
        }

        size_t size() const noexcept   { return folded.size(); }

        bool matchesAt (size_t position, const Characters& key) const noexcept
        {
            return std::equal (key.folded.begin(), key.folded.end(), folded.begin() + (std::ptrdiff_t) position);
        }

        /** The first case-blind occurrence of key at or after startAt, or npos. */
        size_t find (const Characters& key, size_t startAt) const noexcept
        {
            if (key.size() > size())
                return npos;

            for (auto i = startAt; i + key.size() <= size(); ++i)
                if (matchesAt (i, key))
                    return i;

            return npos;
        }

        juce::String from (size_t position) const
        {
            return juce::String (juce::CharPointer_UTF32 (original.data() + position));
        }

        static constexpr size_t npos = std::numeric_limits<size_t>::max();

        std::vector<juce::juce_wchar> original, folded;
    };

    size_t findWholeWord (const Characters& line, const Characters& word)
    {
        if (word.size() == 0)
            return Characters::npos;

        for (auto i = line.find (word, 0); i != Characters::npos; i = line.find (word, i + 1))
        {
            const auto end = i + word.size();
            const bool freeBefore = i == 0 || ! isAlnum (line.original[i - 1]);
            const bool freeAfter  = end >= line.size() || ! isAlnum (line.original[end]);

            if (freeBefore && freeAfter)
                return i;
        }

        return Characters::npos;
    }

    bool containsWholeWord (const Characters& line, const Characters& word)
    {
        return findWholeWord (line, word) != Characters::npos;
    }

    /** The first few characters of a value, for a reason the user reads. */
    juce::String quoteStartOf (const juce::String& value)
    {
        const auto word = value.trimStart().upToFirstOccurrenceOf (" ", false, false);
        return word.isEmpty() ? juce::String ("nothing")
                              : "\"" + (word.length() > 20 ? word.substring (0, 20) + "..." : word) + "\"";
    }

    /** A rest the Arvella can live with: plain digits, from the product's own
        300 ms up to 10 s. Anything else is refused rather than rounded. */
    juce::String checkPause (const juce::String& value, int& pauseMs)
    {
        if (value.isEmpty() || ! value.containsOnly ("0123456789"))
            return juce::String (strPauseKey) + " needs a whole number of milliseconds from "
                     + juce::String (MidiWireTime::defaultRestMs) + " to " + juce::String (MidiWireTime::longestRestMs)
                     + ", not " + (value.isEmpty() ? juce::String ("nothing")
                                                   : "\"" + (value.length() > 20 ? value.substring (0, 20) + "..." : value) + "\"");

        // Leading zeros are part of a number, not of its size.
        const auto digits = value.trimCharactersAtStart ("0");
        const auto ms = digits.length() > 9 ? std::numeric_limits<int>::max() : digits.getIntValue();

        if (ms < MidiWireTime::defaultRestMs)
            return juce::String (strPauseKey) + " " + value + " is too short: the Arvella needs at least "
                     + juce::String (MidiWireTime::defaultRestMs) + " ms after each message";

        if (ms > MidiWireTime::longestRestMs)
            return juce::String (strPauseKey) + " " + value + " is too long: at most "
                     + juce::String (MidiWireTime::longestRestMs) + " ms";

        pauseMs = ms;
        return {};
    }

    juce::String fromFirstOccurrence (const Characters& line, const Characters& word)
    {
        const auto i = line.find (word, 0);
        return i == Characters::npos ? juce::String() : line.from (i + word.size());
    }

    juce::String valueUpToNextOption (const Characters& line, const Characters& key)
    {
        const auto at = findWholeWord (line, key);

        if (at == Characters::npos)
            return {};

        const auto start = at + key.size();
        auto end = start;

        for (; end < line.size(); ++end)
            if (std::iswspace ((wint_t) line.original[end]) && end + 2 < line.size()
                 && line.original[end + 1] == '-' && line.original[end + 2] == '-')
                break;

        return juce::String (juce::CharPointer_UTF32 (line.original.data() + start),
                             juce::CharPointer_UTF32 (line.original.data() + end)).trim();
    }
}

namespace CommandLineRules
{
    bool containsWholeWordIgnoreCase (const juce::String& text, const juce::String& key)
    {
        return containsWholeWord (Characters (text), Characters (key));
    }

    int findWholeWordIgnoreCase (const juce::String& text, const juce::String& key)
    {
        const auto i = findWholeWord (Characters (text), Characters (key));
        return i == Characters::npos ? -1 : (int) i;
    }

    juce::String fromFirstOccurrenceIgnoreCase (const juce::String& text, const juce::String& key)
    {
        return fromFirstOccurrence (Characters (text), Characters (key));
    }

    juce::String valueUpToNextOption (const juce::String& text, const juce::String& key)
    {
        return ::valueUpToNextOption (Characters (text), Characters (key));
    }

    int readInteger (const juce::String& text)
    {
        auto p = text.getCharPointer();

        while (! p.isEmpty() && std::iswspace ((wint_t) *p))
            ++p;

        bool negative = false;

        if (*p == '+' || *p == '-')
        {
            negative = (*p == '-');
            ++p;
        }

        // Accumulate towards the sign's own limit so that INT_MIN reads exactly.
        constexpr long long limit = std::numeric_limits<int>::max();
        const long long bound = negative ? limit + 1 : limit;
        long long value = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
        {
            value = juce::jmin (bound, value * 10 + (*p - '0'));
        }

        return (int) (negative ? -value : value);
    }
}

namespace
{
    using OptionTable::Option;
    using OptionTable::Value;

    bool isBlank (juce::juce_wchar c)   { return c == ' '; }

    bool is (const OptionTable::Option* option, const char* key)   { return std::strcmp (option->key, key) == 0; }
    bool isSpace (juce::juce_wchar c)   { return std::iswspace ((wint_t) c) != 0; }

    struct Occurrence
    {
        const Option* option;
        size_t at, valueStart, spanEnd;   // the key, and what follows it up to the next key
    };

    /** The keys of the table as they stand in the text before the path, left
        to right. A key stands where the matching rules find it: a whole
        word, letters in any case ("-h" only as a word of its own). --check's
        path runs up to the next option that counts with it, so a key inside
        it is part of the path. */
    std::vector<Occurrence> walk (const Characters& line, size_t headEnd)
    {
        struct Key { const Option* option; Characters text; };
        std::vector<Key> keys;

        for (int k = 0; k < OptionTable::numOptions; ++k)
            if (OptionTable::options[k].value != Value::restOfLine)
                keys.push_back ({ &OptionTable::options[k], Characters (OptionTable::options[k].key) });

        auto keyAt = [&] (size_t i, bool insideCheckPath) -> const Key*
        {
            const Key* found = nullptr;

            for (const auto& key : keys)
            {
                const auto end = i + key.text.size();

                if (end > headEnd || ! line.matchesAt (i, key.text))
                    continue;

                if (insideCheckPath && ! ((key.option->modes & OptionTable::information) != 0
                                            && key.option->value == Value::wholeNumber))
                    continue;

                const bool word = key.text.size() == 2;   // "-h" stands alone
                const bool freeBefore = i == 0 || (word ? isSpace (line.original[i - 1]) : ! isAlnum (line.original[i - 1]));
                const bool freeAfter  = end >= line.size() || (word ? isSpace (line.original[end]) : ! isAlnum (line.original[end]));

                if (freeBefore && freeAfter && (found == nullptr || key.text.size() > found->text.size()))
                    found = &key;
            }

            return found;
        };

        std::vector<Occurrence> found;
        bool insideCheckPath = false;

        for (size_t i = 0; i < headEnd;)
        {
            const Key* key = line.original[i] == '-' ? keyAt (i, insideCheckPath) : nullptr;

            if (key == nullptr)
            {
                ++i;
                continue;
            }

            found.push_back ({ key->option, i, i + key->text.size(), headEnd });
            insideCheckPath = key->option->value == Value::optionalPath;
            i += key->text.size();
        }

        for (size_t k = 0; k + 1 < found.size(); ++k)
            found[k].spanEnd = found[k + 1].at;

        return found;
    }

    juce::String text (const Characters& line, size_t start, size_t end)
    {
        return juce::String (juce::CharPointer_UTF32 (line.original.data() + start),
                             juce::CharPointer_UTF32 (line.original.data() + end));
    }

    /** The first word of the text from start, for a reason the user reads. */
    juce::String wordAt (const Characters& line, size_t start, size_t end)
    {
        while (start < end && isSpace (line.original[start]))
            ++start;

        auto stop = start;

        while (stop < end && ! isSpace (line.original[stop]))
            ++stop;

        return text (line, start, stop);
    }

    juce::String quoted (const juce::String& word)
    {
        return "\"" + ConsoleLine::escape (word.length() > 40 ? word.substring (0, 40) + "..." : word) + "\"";
    }

    juce::String strayReason (const juce::String& word)
    {
        const auto suggestion = OptionTable::nearest (word);
        auto reason = quoted (word) + " is not an option of brevane";

        if (suggestion.isNotEmpty())
            return reason + " (did you mean " + suggestion + "?)";

        if (! word.startsWith ("-"))
            return reason + " (a path goes after --file, at the end of the line)";

        return reason + " (see --help)";
    }

    /** Where a name's value ends: at a blank followed by "--", or the span's end. */
    size_t nameEnd (const Characters& line, size_t start, size_t spanEnd)
    {
        for (auto i = start; i < spanEnd; ++i)
            if (isSpace (line.original[i]) && i + 2 < line.size()
                 && line.original[i + 1] == '-' && line.original[i + 2] == '-')
                return i;

        return spanEnd;
    }

    bool holdsOtherWhiteSpace (const Characters& line, size_t start, size_t end)
    {
        // Leading and trailing white space of a value's span is trimmed; only
        // what parts the key from the value, and the value itself, must be blanks.
        while (end > start && isSpace (line.original[end - 1]))
            --end;

        for (auto i = start; i < end; ++i)
            if (isSpace (line.original[i]) && ! isBlank (line.original[i]))
                return true;

        return false;
    }

    juce::String otherWhiteSpaceReason (const char* key)
    {
        return juce::String (key) + " is parted from its value by white space other than blanks "
                                    "(a tab or a line break): only blanks part the words of a line";
    }
}

CommandLineOptions CommandLineOptions::read (const juce::String& commandLine)
{
    using CommandLineRules::readInteger;
    CommandLineOptions options;

    // Converted once: every rule below then looks at characters by position.
    const Characters line (commandLine);
    const Characters fileKey (strFileKey);

    // The path first: every word after --file is the path, so the options
    // are looked for only in the text before it.
    const auto fileWord = findWholeWord (line, fileKey);
    options.fileRequested = fileWord != Characters::npos;
    auto headEnd = line.size();

    if (options.fileRequested)
    {
        headEnd = line.find (fileKey, 0);
        options.strFile = line.from (headEnd + fileKey.size()).trim();
    }

    const auto found = walk (line, headEnd);

    for (const auto& o : found)
    {

        if (o.option->modes == OptionTable::information && options.information.isEmpty())
        {
            options.information = is (o.option, "-h") ? juce::String ("--help") : juce::String (o.option->key);

            if (o.option->value == Value::optionalPath)
                options.checkPath = text (line, o.valueStart, o.spanEnd).trim();
        }

        options.autoUpdate   = options.autoUpdate   || is (o.option, strAutoUpdateKey);
        options.loopbackTest = options.loopbackTest || is (o.option, strLoopbackKey);
    }

    // Both send without a person choosing in the window: a word that is not
    // plainly an option or its value is never guessed at.
    const bool strict = options.autoUpdate || options.loopbackTest;

    auto stray = [&] (const juce::String& word)
    {
        const auto folded = CaseFold::fold (word);

        for (const auto* idKey : { "--inputid", "--outputid" })
        {
            // The device keys have no word test of their own: glued to its digits, the key is still meant.
            if (folded.startsWith (idKey))
            {
                (juce::String (idKey) == "--inputid" ? options.inputIdGiven : options.outputIdGiven) = true;

                if (options.deviceNumberProblem.isEmpty())
                    options.deviceNumberProblem = juce::String (idKey) + " needs a device number from 1 up, not "
                                                    + quoteStartOf (word.substring ((int) std::strlen (idKey)));
                return;
            }
        }

        if (options.strayProblem.isEmpty())
            options.strayProblem = strayReason (word);
    };

    auto strayAfter = [&] (size_t start, size_t end)
    {
        if (strict && text (line, start, end).trim().isNotEmpty())
            stray (wordAt (line, start, end));
    };

    if (strict)
    {
        // A longer word that starts as --file holds the path's start: it is no option.
        if (options.fileRequested && headEnd != fileWord)
            stray (wordAt (line, headEnd, line.size()));

        strayAfter (0, found.empty() ? headEnd : found.front().at);
    }

    // Never taken for a blank: a value read past a tab is not the value the line shows.
    auto otherWhiteSpace = [&] (const char* key)
    {
        const auto reason = otherWhiteSpaceReason (key);

        if (strict && options.strayProblem.isEmpty())
            options.strayProblem = reason;

        return reason;
    };

    // Counted once: a line may repeat a key many times.
    std::map<const Option*, int> counts;

    for (const auto& o : found)
        ++counts[o.option];

    auto countOf = [&counts] (const Option* option)
    {
        return counts[option];
    };

    std::map<const Option*, int> seen;

    for (const auto& o : found)
    {
        const bool glued = o.valueStart < o.spanEnd && ! isSpace (line.original[o.valueStart]);
        const bool first = seen[o.option]++ == 0;

        switch (o.option->value)
        {
            case Value::none:
                if (glued)
                    strayAfter (o.at, o.spanEnd);
                else
                    strayAfter (o.valueStart, o.spanEnd);
                break;

            case Value::optionalPath:
            case Value::restOfLine:
                break;

            case Value::wholeNumber:
            {
                if (is (o.option, strPauseKey))
                {
                    const auto end = nameEnd (line, o.valueStart, o.spanEnd);

                    if (first)
                    {
                        if (countOf (o.option) > 1)
                            options.pauseProblem = juce::String (strPauseKey) + " is given more than once";
                        else if (strict && holdsOtherWhiteSpace (line, o.valueStart, end))
                            options.pauseProblem = otherWhiteSpace (strPauseKey);
                        else
                            options.pauseProblem = checkPause (text (line, o.valueStart, end).trim(), options.pauseMs);
                    }

                    strayAfter (end, o.spanEnd);
                    break;
                }

                if (! strict)
                    break;

                const juce::String key (o.option->key);
                const bool input = is (o.option, "--inputid");
                (input ? options.inputIdGiven : options.outputIdGiven) = true;

                if (! first)
                {
                    if (options.deviceNumberProblem.isEmpty())
                        options.deviceNumberProblem = key + " is given more than once";
                    break;
                }

                // The number is read exactly where it is checked.
                (input ? options.nInputid : options.nOutputid) = juce::jmax (1, readInteger (text (line, o.valueStart, o.spanEnd)));

                auto i = o.valueStart;
                bool otherSpace = false;

                while (i < o.spanEnd && isSpace (line.original[i]))
                    otherSpace = otherSpace || ! isBlank (line.original[i++]);

                auto wordEnd = i;

                while (wordEnd < o.spanEnd && ! isSpace (line.original[wordEnd]))
                    ++wordEnd;

                juce::String problem;

                if (countOf (o.option) > 1)
                    problem = key + " is given more than once";
                else if (otherSpace)
                    problem = otherWhiteSpace (o.option->key);
                else if (glued || i == wordEnd || ! text (line, i, wordEnd).containsOnly ("0123456789"))
                    problem = key + " needs a device number from 1 up, not " + quoteStartOf (line.from (o.valueStart));
                else
                {
                    auto digits = text (line, i, wordEnd).trimCharactersAtStart ("0");
                    const auto value = digits.length() > 10 ? std::numeric_limits<long long>::max() : digits.getLargeIntValue();

                    if (value < 1 || value > std::numeric_limits<int>::max())
                        problem = key + " needs a device number from 1 up, not " + quoteStartOf (line.from (o.valueStart));
                    else
                        (input ? options.nInputid : options.nOutputid) = (int) value;
                }

                if (problem.isNotEmpty() && options.deviceNumberProblem.isEmpty())
                    options.deviceNumberProblem = problem;

                strayAfter (wordEnd, o.spanEnd);
                break;
            }

            case Value::nameToNextOption:
            {
                const juce::String key (o.option->key);
                const bool log = is (o.option, strLogKey);
                const bool output = is (o.option, strOutputNameKey);
                auto& given = log ? options.logRequested : (output ? options.outputNameGiven : options.inputNameGiven);
                auto& value = log ? options.strLog : (output ? options.outputName : options.inputName);
                auto& problem = log ? options.logProblem : (output ? options.outputNameProblem : options.inputNameProblem);
                const auto end = nameEnd (line, o.valueStart, o.spanEnd);

                strayAfter (end, o.spanEnd);

                if (! first)
                    break;

                given = true;
                value = text (line, o.valueStart, end).trim();

                if (countOf (o.option) > 1)
                    problem = key + " is given more than once";
                else if (glued)
                    problem = key + " needs its value as a word of its own, not " + quoted (value);
                else if ((strict || log) && holdsOtherWhiteSpace (line, o.valueStart, end))
                    problem = otherWhiteSpace (o.option->key);
                else if (value.isEmpty() && ! log)
                    problem = key + " needs a device name";

                break;
            }
        }
    }

    // What a line that acts on its own cannot account for is refused before
    // anything else happens, a --log that names no one file included.
    if (strict && options.strayProblem.isEmpty())
        options.strayProblem = options.logProblem;

    return options;
}

juce::String CommandLineOptions::joinArguments (const juce::StringArray& arguments)
{
    return arguments.joinIntoString (" ").trim();
}
