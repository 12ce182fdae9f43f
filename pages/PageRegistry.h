#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace qk {
class ViewController;
}

// The program's pages by class name. A screen opens another subsystem's page through here, so no
// screen library links another to open its pages; the registry makes the page and the opener
// shows it its own way (push, slide-in, a view added over its own).
//
// For page authors:
//
// - Arguments. A page declares the values its setters take in one struct,
//   `<Class>Arguments` in `pages/arguments/<Class>Arguments.h`, fields named after the setters
//   (`setCurrentDate:` → `currentDate`). The header holds only that struct and includes nothing
//   from a screen folder, so openers in other folders include it without linking the page's
//   library. A page that takes nothing uses `NoArguments`. A page that is not built yet has its
//   struct there too; whoever builds the page adds the setters' further values to it.
//
// - Registration. Each subsystem has one function that registers all of its pages (and its calls
//   of `SubsystemCalls`), declared in `pages/Subsystems.h`, for example
//   `void registerAlmanacPages()`:
//
//       PageRegistry::registerPage<QKShowYJViewControllerArguments>("QKShowYJViewController",
//           [](qk::ViewController& opener, const QKShowYJViewControllerArguments& arguments) {
//               auto page = std::make_shared<QKShowYJViewController>();
//               page->setCurrentDate(arguments.currentDate);
//               page->setZrKey(arguments.zrKey);
//               return page;
//           });
//
//   The program calls every subsystem's function once at start-up, in `registerSubsystems()` of
//   `app/main.cpp`, before the application launches; tests register stand-ins instead.
//
// - Opening. From any page:
//
//       QKShowYJViewControllerArguments arguments;
//       arguments.currentDate = day;
//       auto page = PageRegistry::make("QKShowYJViewController", *this, arguments);
//       if (page)
//           navigationController()->pushViewController(page, qk::Animated::Yes);
//
//   A page that is not registered is not built yet: make() logs "<class> is not built yet" and
//   gives null, and the opener then does nothing.
//
// - The opener. Factories get the opening page for the back pointers the setters take
//   (`setQkrootviewController:`); a page keeps it non-owning (weak_from_this(), empty while the
//   opener is still being constructed). A page that calls back into its opener reaches it through
//   an interface declared below the screens, found with dynamic_cast, never through the opener's
//   own class.
//
// Registration and opening happen on the main thread.
namespace PageRegistry {

// The arguments of a page whose setters take none.
struct NoArguments { };

template <typename Arguments>
using Factory = std::function<std::shared_ptr<qk::ViewController>(qk::ViewController& opener, const Arguments&)>;

namespace detail {

using ErasedFactory = std::function<std::shared_ptr<qk::ViewController>(qk::ViewController&, const void*)>;

void registerErased(std::string className, std::type_index arguments, ErasedFactory factory);
std::shared_ptr<qk::ViewController> makeErased(
    std::string_view className, qk::ViewController& opener, std::type_index arguments, const void* values);

} // namespace detail

// Registering a class again replaces its factory; an empty factory forgets the class (tests).
template <typename Arguments> void registerPage(std::string className, Factory<Arguments> factory)
{
    detail::ErasedFactory erased;
    if (factory) {
        erased = [factory = std::move(factory)](qk::ViewController& opener, const void* values) {
            return factory(opener, *static_cast<const Arguments*>(values));
        };
    }
    detail::registerErased(std::move(className), typeid(Arguments), std::move(erased));
}

// The page made by the class's factory; null when the class is not registered or its factory
// made nothing (logged "<class> is not built yet"), and when `arguments` is not the struct the
// class was registered with (logged too: the opener and the page disagree).
template <typename Arguments>
std::shared_ptr<qk::ViewController> make(
    std::string_view className, qk::ViewController& opener, const Arguments& arguments)
{
    return detail::makeErased(className, opener, typeid(Arguments), &arguments);
}

inline std::shared_ptr<qk::ViewController> make(std::string_view className, qk::ViewController& opener)
{
    return make(className, opener, NoArguments {});
}

void forgetAll();

} // namespace PageRegistry
