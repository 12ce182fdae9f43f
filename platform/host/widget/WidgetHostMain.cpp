// The widget host program: loads a today-widget plug-in by path and shows it in a window or
// headless (see runWidgetHost).
#include "platform/foundation/Heap.h"
#include "platform/host/WidgetHost.h"

int main(int argc, char** argv)
{
    qk::prepareHeap();
    return qk::runWidgetHost(argc, argv);
}
