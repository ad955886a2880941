#include "HelpWindowbaseClass.h"

#include "ui/look/ProgramIcon.h"
#include "ui/look/TemplateLookAndFeel.h"

HelpWindowbaseClass::HelpWindowbaseClass()
    : juce::DocumentWindow ("Help",
                            juce::Colour (Palette::windowBackground),   // framed like the main window
                            juce::DocumentWindow::allButtons,
                            true)
{
    TemplateLookAndFeel::setSecondWindowColour (*this, juce::Colour (Palette::secondWindow));
    ProgramIcon::applyTo (*this);
}

HelpWindowbaseClass::~HelpWindowbaseClass() = default;

void HelpWindowbaseClass::closeButtonPressed()
{
    const auto hadTheKeys = isActiveWindow() || hasKeyboardFocus (true);

    setVisible (false);

    // Hidden, it takes the keyboard with it; a person without a mouse would be
    // left with no window to type into.
    if (hadTheKeys)
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        {
            auto* other = juce::TopLevelWindow::getTopLevelWindow (i);

            if (other != this && other->isShowing() && dynamic_cast<juce::DocumentWindow*> (other) != nullptr)
            {
                // Only the native window is asked for the keys: it then gives them back to
                // the control that last had them (the Help button), where grabbing the
                // keyboard focus for the whole window would start again at its first one.
                other->toFront (false);

                if (auto* peer = other->getPeer())
                    peer->grabFocus();

                break;
            }
        }
    }
}

bool HelpWindowbaseClass::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress (juce::KeyPress::escapeKey)
         || key == juce::KeyPress ('w', juce::ModifierKeys::commandModifier, 0))
    {
        closeButtonPressed();
        return true;
    }

    if (auto* content = getContentComponent())
        return content->keyPressed (key);

    return false;
}
