#include "app/Reachability.h"

#include "platform/net/NetworkProbe.h"

int Reachability::dataNetworkTypeFromStatusBar()
{
    return qk::NetworkProbe::dataNetworkTypeFromStatusBar();
}
