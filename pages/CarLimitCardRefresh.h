#pragma once

// What the car-plate restriction settings ask of the information page that opened them, found
// with dynamic_cast on that page: rebuild its restriction card after the city was changed.
class CarLimitCardRefresh {
public:
    virtual ~CarLimitCardRefresh() = default;
    virtual void updateTabTableViewAfterSetCity() = 0;
};
