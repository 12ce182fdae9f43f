#pragma once

// The car-plate restriction entry page: from the tools page with nothing set; from the
// information page with infomationFlag 10, the opener then being the page told when the city
// changes.
struct QKSetXXViewControllerArguments {
    // setInfomationFlag: 10 when opened from the information page, else 0.
    int infomationFlag = 0;
};
