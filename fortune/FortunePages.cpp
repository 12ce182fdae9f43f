#include "fortune/FortunePages.h"

#include "fortune/QKHaoyunViewController.h"
#include "pages/PageRegistry.h"

void registerFortunePages()
{
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKHaoyunViewController", [](qk::ViewController&, const PageRegistry::NoArguments&) {
            return std::make_shared<QKHaoyunViewController>();
        });
}
