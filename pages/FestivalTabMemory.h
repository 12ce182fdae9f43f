#pragma once

// What the festival list tells the main screen that opened it, found with dynamic_cast on its
// opener: the region tab chosen last, handed back when the list opens again.
class FestivalTabMemory {
public:
    virtual ~FestivalTabMemory() = default;
    virtual void setJieriIndex(unsigned index) = 0;
};
