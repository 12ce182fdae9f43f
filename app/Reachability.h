#pragma once

// The application's network-reachability class; only the status-bar probe is used.
class Reachability {
public:
    // 0 no data network, 1 a network of any other type, 2 type 2, 3 type 1.
    static int dataNetworkTypeFromStatusBar();
};
