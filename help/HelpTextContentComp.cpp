#include "HelpTextContentComp.h"

HelpTextContentComp::HelpTextContentComp (const juce::String& helpText)
    : textEditor (std::make_unique<juce::TextEditor> (juce::String(), 0))
{
    addAndMakeVisible (*textEditor);

    // Wrapped at the editor's width: the text only ever scrolls vertically.
    textEditor->setMultiLine (true, true);
    textEditor->setReadOnly (true);

    // A read-only editor in JUCE 7 still takes the focus; the help text should not.
    textEditor->setWantsKeyboardFocus (false);

    textEditor->setText (helpText);
}

HelpTextContentComp::~HelpTextContentComp() = default;

void HelpTextContentComp::resized()
{
    textEditor->setBounds (getLocalBounds());
}

bool HelpTextContentComp::keyPressed (const juce::KeyPress& key)
{
    // The editor's own keys move a caret that a read-only text does not show;
    // its viewport's scroll the text as the wheel does.
    for (auto* child : textEditor->getChildren())
        if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
            return viewport->keyPressed (key);

    return false;
}
