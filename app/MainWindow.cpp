#include "MainWindow.h"

#include "app/native/WindowSizeHints.h"

#include "firmware/FirmwareDescription.h"
#include "protocol/ProtocolBaseClass.h"
#include "ui/look/ProgramIcon.h"
#include "ui/look/TemplateLookAndFeel.h"
#include "ui/panel/ContentComp.h"

MainWindow::MainWindow (juce::String commandLine)
    : DocumentWindow ({}, juce::Colour (Palette::windowBackground), DocumentWindow::allButtons, true)
{
    TemplateLookAndFeel::setSecondWindowColour (*this, juce::Colour (Palette::secondWindow));
    ProgramIcon::applyTo (*this);

    contentComp = new ContentComp (this, commandLine);

    // The keys go to the panel's first control, never to the frame, which has no use for them.
    setWantsKeyboardFocus (false);

    setResizable (true, false);
    setContentOwned (contentComp, false);
    setName (FirmwareDescription::describe (*contentComp->getFirmwareImage()));

    // A refused auto-update has said why in its box and only quits: no window to flash up.
    setVisible (contentComp->getUnattendedRefusal().isEmpty());
}

MainWindow::~MainWindow()
{
    // The panel hands JUCE's own look back as it goes, and a window still on
    // the desktop would build a new native window for it, only to destroy it a
    // moment later: seconds of the exit under Wine.
    removeFromDesktop();
}

void MainWindow::lockSize (int width, int height)
{
    setResizeLimits (width, height, width, height);
    WindowSizeHints::apply (*this);
}

// JUCE writes the window manager's hints afresh whenever it moves the window.
void MainWindow::moved()
{
    DocumentWindow::moved();
    WindowSizeHints::apply (*this);
}

void MainWindow::resized()
{
    DocumentWindow::resized();
    WindowSizeHints::apply (*this);
}

void MainWindow::paint (juce::Graphics& g)
{
    DocumentWindow::paint (g);

    // JUCE also writes them afresh, without the limits, when it makes its image
    // of the window anew: for the first paint, and for one after seconds at rest.
    const auto now = juce::Time::getMillisecondCounter();

    if (now - lastPaint > 1000)
        WindowSizeHints::apply (*this);

    lastPaint = now;
}

void MainWindow::activeWindowStatusChanged()
{
    DocumentWindow::activeWindowStatusChanged();

    if (contentComp == nullptr)
        return;

    if (isActiveWindow())
        contentComp->restoreKeyboardFocus();
    else
        contentComp->rememberKeyboardFocus();
}

void MainWindow::closeButtonPressed()
{
    if (contentComp != nullptr)
    {
        if (auto* protocol = contentComp->getProtocol())
        {
            protocol->signalThreadShouldExit();
            protocol->waitForThreadToExit (ProtocolBaseClass::exitWaitMs);
        }
    }

    // A window built outside the application (a test's) has nobody to ask.
    if (auto* application = juce::JUCEApplication::getInstance())
        application->systemRequestedQuit();
}
