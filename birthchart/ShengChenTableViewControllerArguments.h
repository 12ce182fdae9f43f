#pragma once

// The saved birth records page. 1: a tapped record opens a new chart; 0: it is loaded into the
// chart page that opened the list, which the list then returns to.
struct ShengChenTableViewControllerArguments {
    int shengChenFlag = 1;
};
