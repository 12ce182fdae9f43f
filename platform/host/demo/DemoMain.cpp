#include "platform/host/Host.h"
#include "platform/host/demo/DemoApp.h"

int main(int argc, char** argv)
{
    return qk::runApplication(argc, argv, [] { return std::make_shared<qk::demo::DemoDelegate>(); });
}
