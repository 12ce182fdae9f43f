#include "platform/ui/Application.h"

#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ParagraphsLayout.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/FrontStack.h"
#include "platform/ui/Keyboard.h"

namespace qk {

namespace {

// The input being edited, unless something stands in front of it (an alert, a sheet, a pop-up,
// the lock): only an input in the top of the window's front stack is typed into then.
Responder* typingTarget()
{
    Responder* editing = Responder::firstResponder();
    Window* window = Window::keyWindow();
    if (!window || !window->messageInFront())
        return editing;
    auto* input = dynamic_cast<View*>(editing);
    return input && FrontStack::liesInFront(*window, *input) ? editing : nullptr;
}

// Front to back, as the user sees the pages: the first that asks keeps the program for its answer.
bool askedBeforeEnding(View& view, const std::function<void()>& end)
{
    if (view.isHidden())
        return false;
    auto subviews = view.subviews(); // asking shows a sheet among them
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (askedBeforeEnding(**it, end))
            return true;
    ViewController* page = view.viewController();
    if (!page)
        return false;
    if (page->askBeforeEnding(end))
        return true;
    // A modal screen takes the page that presented it out of the window while it covers it; what
    // that page holds is the user's all the same.
    ViewController* presenting = page->presentingViewController();
    return presenting && presenting->isViewLoaded() && !presenting->view()->window()
        && askedBeforeEnding(*presenting->view(), end);
}

} // namespace

Application& Application::shared()
{
    static Application application;
    return application;
}

bool Application::launch()
{
    if (m_state != State::NotRunning || !m_delegate)
        return false;
    m_state = State::Inactive;
    bool launched = m_delegate->didFinishLaunching(*this);
    becomeActive();
    return launched;
}

void Application::resignActive()
{
    if (m_state != State::Active)
        return;
    m_state = State::Inactive;
    m_delegate->willResignActive(*this);
}

void Application::enterBackground()
{
    resignActive();
    if (m_state != State::Inactive)
        return;
    m_state = State::Background;
    m_delegate->didEnterBackground(*this);
    // The process may be ended without another pass of the loop.
    UserDefaults::flushAll();
}

void Application::enterForeground()
{
    if (m_state != State::Background)
        return;
    m_state = State::Inactive;
    m_delegate->willEnterForeground(*this);
}

void Application::becomeActive()
{
    if (m_state != State::Inactive)
        return;
    m_state = State::Active;
    m_delegate->didBecomeActive(*this);
}

bool Application::openURL(const std::string& url, const std::string& sourceApplication)
{
    if (!m_delegate || m_state == State::NotRunning)
        return false;
    return m_delegate->openURL(*this, url, sourceApplication);
}

void Application::end()
{
    // What is being laid out for the screen is not waited for.
    ParagraphsLayout::stopLayingOutBeside();
    enterBackground();
}

void Application::requestEnd(std::function<void()> ended)
{
    auto end = [ended = std::move(ended)] {
        Application::shared().end();
        if (ended)
            ended();
    };
    Window* window = keyWindow();
    if (m_state != State::NotRunning && window) {
        ActionSheet::AskingBeforeEnding asking;
        if (askedBeforeEnding(*window, end))
            return;
    }
    end();
}

void Application::typeText(const std::string& text)
{
    Responder* responder = typingTarget();
    if (!responder)
        return;
    // Several characters at once (an input method's commit, a script's `type`) are as many keys to
    // an input whose page answers each key: taken whole they would pass its fourth digit unanswered.
    if (responder->answersEachKey() && utf8::length(text) > 1)
        return typeKeys(utf8::characters(text));
    responder->insertText(text);
}

void Application::deleteBackward()
{
    if (Responder* responder = typingTarget())
        responder->deleteBackward();
}

void Application::typeKeys(const std::vector<std::string>& keys)
{
    Responder* responder = typingTarget();
    if (!responder || !responder->answersEachKey()) {
        if (responder)
            responder->typeKeys(keys);
        return;
    }
    // Each key finds its input as it would alone: one key may bring a message to the front, or
    // end the editing, and the next then goes where a single key would.
    for (const std::string& key : keys)
        typeText(key);
}

void Application::repeatBackspace(int times)
{
    Responder* responder = typingTarget();
    if (!responder || !responder->answersEachKey()) {
        if (responder)
            responder->repeatBackspace(times);
        return;
    }
    for (int i = 0; i < times; ++i)
        deleteBackward();
}

void Application::paste(const std::string& text)
{
    if (Responder* responder = typingTarget(); responder && !text.empty())
        responder->paste(text);
}

bool Application::extendSelection(Key key)
{
    Responder* responder = typingTarget();
    return responder && responder->extendSelection(key);
}

void Application::selectAll()
{
    if (Responder* responder = typingTarget())
        responder->selectAll();
}

std::string Application::copy() const
{
    Responder* responder = typingTarget();
    return responder ? responder->selectedText() : std::string();
}

std::string Application::cut()
{
    Responder* responder = typingTarget();
    return responder ? responder->cut() : std::string();
}

void Application::undo()
{
    if (Responder* responder = typingTarget())
        responder->undo();
}

void Application::redo()
{
    if (Responder* responder = typingTarget())
        responder->redo();
}

bool Application::pasteAt(Point location, const std::string& text)
{
    Window* window = keyWindow();
    return window && !text.empty() && window->sendPaste(location, text);
}

bool Application::pressKey(Key key)
{
    Window* window = keyWindow();
    if (window && window->sendKey(key))
        return true;
    if (key != Key::Return || !Responder::firstResponder())
        return false;
    typeText("\n");
    return true;
}

bool Application::scrollWheel(Point location, Point delta)
{
    Window* window = keyWindow();
    return window && window->sendScrollWheel(location, delta);
}

void Application::reset()
{
    if (Responder* responder = Responder::firstResponder())
        responder->resignFirstResponder();
    Keyboard::shared().reset(); // a physical keyboard seen by one run is not the next run's
    m_delegate.reset();
    m_state = State::NotRunning;
    m_badge = 0;
    m_statusBarStyle = StatusBarStyle::Default;
    m_statusBarHidden = false;
}

} // namespace qk
