#include "platform/host/WidgetHost.h"

#include "platform/device/Outbox.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/host/Host.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>

extern char** environ;

namespace qk {

namespace {

// The notification centre's backdrop: a dark, slightly blue grey.
const Color kBackdrop = Color::rgb255(38, 40, 46);

constexpr double kWidgetHeight = 100;

// The parent of the widget's view: it only holds the backdrop.
class BackdropController final : public ViewController {
protected:
    void loadView() override
    {
        auto view = std::make_shared<View>(Screen::main().bounds());
        view->setBackgroundColor(kBackdrop);
        setView(std::move(view));
    }
};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Starts the application with the link, as the system opens a widget's containing application;
// the host does not wait for it.
bool handToApplication(const std::string& program, const HostOptions& options, const std::string& url)
{
    std::vector<std::string> words { program, "--open-url", url };
    if (!Sandbox::home().empty())
        words.insert(words.end(), { "--home", Sandbox::home() });
    if (!Sandbox::bundle().empty())
        words.insert(words.end(), { "--bundle", Sandbox::bundle() });
    if (!options.dateTime.empty())
        words.insert(words.end(), { "--date", options.dateTime });
    for (auto& service : ServiceURLs::options())
        words.push_back(std::move(service));
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        logWarning("cannot start " + program);
        return false;
    }
    NSLog("widget host: started " + program + " for " + url);
    return true;
}

} // namespace

WidgetHostDelegate::WidgetHostDelegate(Maker maker, ExtensionContext::URLOpener opener)
    : m_maker(std::move(maker))
    , m_opener(std::move(opener))
{
}

bool WidgetHostDelegate::didFinishLaunching(Application&)
{
    Rect screen = Screen::main().bounds();
    window = std::make_shared<Window>(screen);
    auto backdrop = std::make_shared<BackdropController>();
    window->setRootViewController(backdrop);
    window->makeKeyAndVisible();

    m_widget = m_maker ? m_maker() : nullptr;
    auto* provider = dynamic_cast<NCWidgetProviding*>(m_widget.get());
    if (!provider) {
        logWarning("widget host: the plug-in made no widget screen");
        return false;
    }
    provider->setExtensionContext(std::make_shared<ExtensionContext>(m_opener));
    auto view = m_widget->view(); // loads it: the widget sets its preferred size there
    EdgeInsets margins = provider->widgetMarginInsetsForProposedMarginInsets(kProposedMargins);
    Size preferred = provider->preferredContentSize();
    double width = std::max(0.0, screen.width() - margins.left - margins.right);
    if (preferred.width > 0)
        width = std::min(width, preferred.width);
    double height = preferred.height > 0 ? preferred.height : kWidgetHeight;
    view->setFrame({ margins.left, margins.top, width, height });
    backdrop->view()->addSubview(view);
    provider->widgetPerformUpdateWithCompletionHandler([](NCUpdateResult result) {
        NSLog(std::string("widget host: update ")
            + (result == NCUpdateResult::NewData       ? "new data"
                    : result == NCUpdateResult::NoData ? "no data"
                                                       : "failed"));
    });
    return true;
}

Result<WidgetHostDelegate::Maker> loadWidgetPlugIn(const std::string& path)
{
    if (path.empty())
        return Error { "no plug-in given (--plugin PATH or QK_WIDGET_PLUGIN)" };
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        const char* why = dlerror();
        return Error { "cannot load " + path + ": " + (why ? why : "unknown error") };
    }
    auto entry = reinterpret_cast<WidgetPrincipalEntry>(dlsym(library, kWidgetPrincipalEntryName));
    if (!entry)
        return Error { path + " has no entry " + kWidgetPrincipalEntryName };
    return WidgetHostDelegate::Maker([entry] {
        std::shared_ptr<ViewController> controller;
        entry(&controller);
        return controller;
    });
}

int runWidgetHost(int argc, char** argv)
{
    RunLoop::bindMain();
    std::string urlError;
    auto configured = ServiceURLs::configure(argc, argv, urlError);
    if (!configured) {
        std::cerr << "widget host: " << urlError << " (see --help)\n";
        return 2;
    }
    std::vector<std::string> arguments = std::move(*configured);
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    std::string plugIn = environment("QK_WIDGET_PLUGIN");
    std::string application;
    double width = 0;
    // Take out the host's own options; the rest are the hosts' common ones.
    for (auto it = arguments.begin(); it != arguments.end();) {
        if ((*it == "--plugin" || *it == "--width" || *it == "--app") && it + 1 != arguments.end()) {
            std::string value = *(it + 1);
            if (*it == "--plugin")
                plugIn = value;
            else if (*it == "--app")
                application = value;
            else
                width = std::atof(value.c_str());
            it = arguments.erase(it, it + 2);
            continue;
        }
        ++it;
    }
    std::string error;
    auto options = HostOptions::parse(arguments, error);
    if (!options) {
        std::cerr << "widget host: " << error << " (see --help)\n";
        return 2;
    }
    if (options->help) {
        std::cout << "usage: qkwidgethost --plugin PATH [--width POINTS] [--app PROGRAM] [options]\n"
                     "Shows a today widget plug-in as the notification centre does, in a window or headless.\n\n"
                     "options:\n"
                  << HostOptions::usage() << ServiceURLs::usage();
        return 0;
    }
    if (width < 0 || width > 2048) {
        std::cerr << "widget host: the width must be between 1 and 2048 points\n";
        return 2;
    }
    if (options->home.empty())
        options->home = environment("QK_HOME");
    if (options->bundle.empty())
        options->bundle = HostOptions::defaultBundle();
    if (options->home.empty()) {
        std::cerr << "widget host: no home given (--home DIR or QK_HOME): the widget reads the application's\n";
        return 2;
    }
    if (auto home = Sandbox::prepareHome(options->home); !home) {
        std::cerr << "widget host: " << home.error() << "\n";
        return 2;
    }
    setTerminalLog(options->verbose ? TerminalLog::Everything : TerminalLog::WarningsAndErrors);
    auto maker = loadWidgetPlugIn(plugIn);
    if (!maker) {
        std::cerr << "widget host: " << maker.error() << "\n";
        return 2;
    }
    double screenWidth = width > 0 ? width : Screen::pointSize(options->device).width;
    options->screenSize = Size { screenWidth, kWidgetHeight };

    bool desktop = !options->headless && (!environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty());
    HostOptions given = *options;
    ExtensionContext::URLOpener opener = [desktop, application, given](const std::string& url) {
        bool recorded = Outbox::openURL(url);
        if (desktop && !application.empty())
            return handToApplication(application, given, url) && recorded;
        return recorded;
    };
    DelegateFactory factory = [maker = *maker, opener] { return std::make_shared<WidgetHostDelegate>(maker, opener); };
    if (desktop) {
        std::signal(SIGCHLD, SIG_IGN); // the applications it starts are not waited for
        return runDesktop(*options, factory);
    }

    HeadlessHost host(*options, factory);
    if (options->script.empty()) {
        if (!host.launch())
            return 1;
        if (!options->screenshot.empty() && !host.screenshot(options->screenshot)) {
            std::cerr << "widget host: cannot write " << options->screenshot << "\n";
            return 1;
        }
        return 0;
    }
    return host.runScriptFile(options->script, "widget host");
}

} // namespace qk
